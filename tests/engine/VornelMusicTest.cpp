// Music modules streamed through the headless mixer, with the real refill thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/VornelMusic.h"
#include "engine/VornelSound3D.h"
#include "platform/AudioFixtures.h"

namespace {

using namespace engine;
using audio_fixtures::MakeXm;
using audio_fixtures::PeakLevel;
using audio_fixtures::ScratchDir;

constexpr std::size_t kOutputRate = platform::kOutputRate;

// Waits (bounded, never part of a check) until the refill thread has served every
// notification point the play cursor has passed.
void WaitForRefills(const TModListItem& module) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (module.Playing() && module.Stream() &&
         module.RefillCount() < module.Stream()->SignalCount() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class MusicTest : public testing::Test {
 protected:
  void SetUp() override {
    sound.LoadFormSettings();
    sound.CreateAudioPaths();
    menu = sound.ModList().Find("menumusic");
    // 16 rows: 1.92 s of a square wave, about 2 s with the player's release tail.
    menu->FileName = dir.Write("1.xm", MakeXm(16));
  }

  // Pulls `seconds` of output in 50 ms slices, as the device would, letting the refill
  // thread keep up.
  std::vector<std::int16_t> Listen(double seconds) {
    std::vector<std::int16_t> all;
    const int slices = static_cast<int>(seconds * 20 + 0.5);
    for (int i = 0; i < slices; ++i) {
      const std::vector<std::int16_t> chunk = sound.Output().Pull(kOutputRate / 20);
      all.insert(all.end(), chunk.begin(), chunk.end());
      WaitForRefills(*menu);
    }
    return all;
  }

  static std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(seconds * kOutputRate);
  }

  ScratchDir dir;
  TVornelSound3D sound;
  TModListItem* menu = nullptr;
};

TEST_F(MusicTest, MusicBusLevelScalesThePlayingModule) {
  sound.PlayModule("menumusic");
  const int mastered = PeakLevel(Listen(4.0), Frames(2.5));
  sound.SetBusLevels(0, 0);
  const int asRecorded = PeakLevel(Listen(1.0));
  ASSERT_GT(asRecorded, 1000);
  EXPECT_NEAR(mastered, asRecorded * std::pow(10.0, TVornelSound3D::kMusicLevel / 2000.0),
              asRecorded * 0.02);
}

TEST_F(MusicTest, LoopingModuleStartsSilentAndNeverEnds) {
  sound.PlayModule("menumusic");
  EXPECT_TRUE(menu->Loaded());
  EXPECT_TRUE(menu->HasThread());
  const std::vector<std::int16_t> pcm = Listen(9.0);
  // The buffer starts silent; the first rendered half is heard once the cursor comes round.
  EXPECT_EQ(PeakLevel(pcm, 0, Frames(1.95)), 0);
  EXPECT_GT(PeakLevel(pcm, Frames(2.05), Frames(3.0)), 1000);
  // Four passes of the module later it is still playing.
  EXPECT_GT(PeakLevel(pcm, Frames(8.0), Frames(9.0)), 1000);
  EXPECT_TRUE(menu->Playing());
}

TEST_F(MusicTest, NonLoopingModuleStopsItselfAndPlayRestartsWhereThePlayerStands) {
  menu->Loop = false;
  sound.PlayModule("menumusic");
  const std::vector<std::int16_t> pcm = Listen(7.0);
  EXPECT_GT(PeakLevel(pcm, Frames(2.05), Frames(3.0)), 1000);
  EXPECT_FALSE(menu->Playing()) << "the player produced nothing more and the module stopped";
  EXPECT_EQ(PeakLevel(pcm, Frames(5.0), Frames(7.0)), 0);
  EXPECT_TRUE(menu->Loaded());

  // The player is at its end: playing again gives silence and stops again.
  sound.PlayModule("menumusic");
  EXPECT_TRUE(menu->Playing());
  const std::vector<std::int16_t> again = Listen(4.0);
  EXPECT_EQ(PeakLevel(again), 0);
  EXPECT_FALSE(menu->Playing());
}

TEST_F(MusicTest, StopHoldsAndPlayAgainStartsFromASilentBuffer) {
  menu->Loop = true;
  sound.PlayModule("menumusic");
  std::vector<std::int16_t> pcm = Listen(2.5);
  ASSERT_GT(PeakLevel(pcm, Frames(2.05)), 1000);

  sound.StopModule("menumusic");
  EXPECT_FALSE(menu->Playing());
  EXPECT_EQ(PeakLevel(Listen(0.5)), 0);

  // The cursor stood in the half that held music; none of it may be heard again.
  sound.PlayModule("menumusic");
  EXPECT_EQ(PeakLevel(Listen(1.4)), 0);
  EXPECT_GT(PeakLevel(Listen(1.0)), 1000);
}

TEST_F(MusicTest, UnloadAndCloseAndUnknownNames) {
  TModListItem* game = sound.ModList().Find("gamemusic");
  game->Unload();  // never loaded: nothing happens
  game->Stop();
  EXPECT_FALSE(game->Loaded());
  EXPECT_FALSE(game->HasThread());
  sound.PlayModule("no such module");
  sound.CloseModule("Menumusic");  // names are case-sensitive: nothing happens

  sound.PlayModule("menumusic");
  Listen(0.2);
  sound.CloseModule("menumusic");
  EXPECT_FALSE(menu->Loaded());
  EXPECT_FALSE(menu->HasThread());
  EXPECT_EQ(menu->Stream(), nullptr);
  EXPECT_EQ(PeakLevel(Listen(0.5)), 0);

  // Closed modules load again on their next play.
  sound.PlayModule("menumusic");
  EXPECT_TRUE(menu->Loaded());
  EXPECT_GT(PeakLevel(Listen(3.0)), 1000);
}

TEST_F(MusicTest, MissingOrDamagedModuleRaisesAndLeavesTheItemUnloaded) {
  TModListItem* lose = sound.ModList().Find("losemusic");
  lose->FileName = dir / "3.xm";
  try {
    lose->Play();
    FAIL() << "no exception";
  } catch (const SoundError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"" + dir / "3.xm" + "\"", 0), 0u)
        << error.what();
  }
  EXPECT_FALSE(lose->Loaded());
  EXPECT_FALSE(lose->HasThread());

  std::vector<std::uint8_t> damaged = MakeXm(16);
  damaged.resize(50);
  dir.Write("3.xm", damaged);
  try {
    lose->Play();
    FAIL() << "no exception";
  } catch (const SoundError& error) {
    EXPECT_EQ(std::string(error.what()), "Error loading module: " + dir / "3.xm");
  }
  EXPECT_FALSE(lose->Loaded());
  EXPECT_FALSE(lose->HasThread());

  dir.Write("3.xm", MakeXm(16));
  lose->Play();
  EXPECT_TRUE(lose->Playing());
  lose->Unload();
}

TEST_F(MusicTest, SwitchingUnderARunningDeviceNeverHangs) {
  // A second thread pulls like the device callback while the main thread switches modules
  // the way the menus do; teardown runs with a module playing.
  auto component = std::make_unique<TVornelSound3D>();
  component->LoadFormSettings();
  for (const char* name : {"menumusic", "gamemusic", "losemusic"}) {
    component->ModList().Find(name)->FileName = dir.Write(std::string(name) + ".xm", MakeXm(4));
  }
  std::atomic<bool> running{true};
  std::thread device([&] {
    while (running) component->Output().Pull(512);
  });
  for (int round = 0; round < 20; ++round) {
    component->StopModule("menumusic");
    component->PlayModule("gamemusic");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    component->StopModule("gamemusic");
    component->PlayModule("losemusic");
    component->StopModule("losemusic");
    component->PlayModule("menumusic");
  }
  // Shutdown order of the form: play, then close each module.
  for (const char* name : {"losemusic", "gamemusic", "menumusic"}) {
    component->PlayModule(name);
    component->CloseModule(name);
    EXPECT_FALSE(component->ModList().Find(name)->HasThread());
  }
  component->PlayModule("menumusic");
  running = false;
  device.join();
  component.reset();
}

TEST(VornelMusic, SongTableAndClamps) {
  TVornelMusic music;
  music.LoadFormSettings();
  ASSERT_EQ(music.Songs().size(), 5u);
  EXPECT_EQ(music.Songs()[0].Name, "shot");
  EXPECT_EQ(music.Songs()[0].FileName, "Sounds\\BIGGUN.wav");
  EXPECT_EQ(music.Songs()[0].Volume(), 40);
  EXPECT_EQ(music.Songs()[2].FileName, "Sounds\\us_explosion");
  EXPECT_EQ(music.Songs()[4].Volume(), 100);

  TSongListItem& song = music.Songs()[1];
  song.SetVolume(120);
  EXPECT_EQ(song.Volume(), 100);
  song.SetVolume(-1);
  EXPECT_EQ(song.Volume(), 0);
  song.SetPan(-300);
  EXPECT_EQ(song.Pan(), -100);
  // Nothing is ever loaded: a looping song sits at position 0 of a 0-long song.
  song.Loop = true;
  music.Update();
  EXPECT_EQ(song.Position(), 0.0);
}

}  // namespace
