// The sound component through the headless mixer: what the game's sounds would sound like.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/VornelSound3D.h"
#include "platform/AudioFixtures.h"
#include "platform/Clock.h"

namespace {

using namespace engine;
using audio_fixtures::MakeFlatWav;
using audio_fixtures::PeakLevel;
using audio_fixtures::ScratchDir;

// The form's component with its sounds pointed at fixture files: every sound is a flat wave of
// level 10000 lasting `frames` frames at 22050 Hz (twice as many output frames at 44100 Hz).
class Sound3DTest : public testing::Test {
 protected:
  // The order matters: LoadFormSettings fills the lists, and CreateAudioPaths then creates the
  // paths found there. Playing on a path that was not created raises an error.
  void SetUp() override {
    sound.LoadFormSettings();
    sound.CreateAudioPaths();
    // Levels below are read as recorded; the mastered bus levels have a test of their own.
    sound.SetBusLevels(0, 0);
  }

  // The name must be one of the form's sounds, since the result of Find is used unchecked. Call it
  // before the first Play: a loaded sound does not read its file again. The default 2205 frames
  // last a tenth of a second, or 4410 output frames.
  TSoundListItem* UseFixture(const std::string& name, std::size_t frames = 2205) {
    TSoundListItem* item = sound.SoundList().Find(name);
    item->FileName = dir.Write(name + ".wav", MakeFlatWav(22050, frames, 10000));
    return item;
  }

  // Pulling is what moves playback on; nothing sounds between calls. The result holds two samples
  // per frame, so frame n starts at index 2 * n.
  std::vector<std::int16_t> Listen(std::size_t frames) { return sound.Output().Pull(frames); }

  // Declared before the component, so the component is destroyed first, while the directory object
  // still exists.
  ScratchDir dir;
  TVornelSound3D sound;
};

// The lists are compared with the form's own settings, so a change of those settings has to be
// repeated here. File names are stored with backslashes, exactly as given.
TEST_F(Sound3DTest, FormListsAndLookUp) {
  ASSERT_EQ(sound.AudioPathList().Count(), 1);
  const TAudioPathListItem& path = *sound.AudioPathList().Items(0);
  EXPECT_EQ(path.Name, "path");
  EXPECT_EQ(path.AudioPathType, aptStereo);
  EXPECT_EQ(path.Channels, 32);
  EXPECT_FALSE(path.Pool);
  EXPECT_TRUE(path.Created());

  ASSERT_EQ(sound.SoundList().Count(), 13);
  EXPECT_EQ(sound.SoundList().Find("shot")->FileName, "Sounds\\fly_fire.wav");
  EXPECT_EQ(sound.SoundList().Find("check2")->FileName, "Sounds\\BULLET06.wav");
  EXPECT_EQ(sound.SoundList().Find("check2")->Volume, 80);
  EXPECT_EQ(sound.SoundList().Find("stationdeath")->FileName, "Sounds\\us_explosion1.wav");
  EXPECT_EQ(sound.SoundList().Find("Shot"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(sound.Play(nullptr), nullptr);
  sound.PlaySound("no such sound");  // silent, no error
  // Neither the null item nor the unknown name may have started a voice.
  EXPECT_EQ(sound.Mixer().ActiveVoices(), 0u);

  ASSERT_EQ(sound.ModList().Count(), 3);
  EXPECT_EQ(sound.ModList().Find("losemusic")->FileName, "Sounds\\3.xm");
  EXPECT_TRUE(sound.ModList().Find("menumusic")->Loop);
}

// A second Play of the same sound adds an instance instead of restarting the first, even though
// both use one path.
TEST_F(Sound3DTest, TwoQuickShotsOverlapOnTheOnePath) {
  TSoundListItem* shot = UseFixture("shot");
  TAudioPathListItem* first = sound.Play(shot);
  // Puts the two starts 100 output frames apart. Of the first instance's 4410 frames 4310 are then
  // left, so the level falls from 20000 to 10000 between frames 4305 and 4312 of the next pull.
  Listen(100);
  TAudioPathListItem* second = sound.Play(shot);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, sound.AudioPathList().Find("path"));
  EXPECT_EQ(shot->LastPath, first);
  EXPECT_EQ(first->CurrentSound, shot);
  const std::vector<std::int16_t> pcm = Listen(4410);
  EXPECT_EQ(pcm[0], 20000) << "both instances sound together";
  // The first ends 100 output frames before the second.
  EXPECT_EQ(pcm[2 * 4305], 20000);
  EXPECT_EQ(pcm[2 * 4312], 10000);
  // The pull above was exactly as long as the second instance, so nothing is left.
  EXPECT_EQ(PeakLevel(Listen(200)), 0);
}

// A sound's volume v becomes (v - 100) * 100 on the path, and the amplitude factor is 10^(that /
// 2000). Volume 80 gives -2000 and a tenth of the level; 50 gives -5000 and 10000 * 0.00316, about
// 32.
TEST_F(Sound3DTest, VolumeIsHundredthsOfADecibel) {
  struct Case {
    int volume;
    int pathVolume;
    int level;
  };
  const Case cases[] = {{100, 0, 10000}, {80, -2000, 1000}, {50, -5000, 32}, {0, -10000, 0}};
  TSoundListItem* check = UseFixture("check");
  for (const Case& c : cases) {
    check->Volume = c.volume;
    TAudioPathListItem* path = sound.Play(check);
    EXPECT_EQ(path->Volume(), c.pathVolume) << c.volume;
    EXPECT_NEAR(Listen(10)[0], c.level, 1) << c.volume;
    // Without the stop this instance would still be sounding and would add to the level of the
    // next case.
    sound.Stop(check);
  }
  // The path setter clamps to 0..100.
  TAudioPathListItem* path = sound.AudioPathList().Items(0);
  // The setter takes 0 to 100 while the getter returns hundredths of a decibel, so 150 reads back
  // as 0 and -3 as -10000.
  path->SetVolume(150);
  EXPECT_EQ(path->Volume(), 0);
  path->SetVolume(-3);
  EXPECT_EQ(path->Volume(), -10000);
}

// The player's volume works on the amplitude as a square: 75 gives 0.75 * 0.75 = 0.5625, so 10000
// becomes 5625. Negative values count as 0.
TEST_F(Sound3DTest, PlayerEffectsVolumeScalesEveryPathAtOnceAndZeroIsSilent) {
  struct Case {
    int volume;
    int level;  // of a flat 10000 wave at the sound's full volume
  };
  const Case cases[] = {{100, 10000}, {75, 5625}, {50, 2500}, {5, 25}, {0, 0}, {-20, 0}};
  // A full second of sound, so that one Play lasts through all the cases and each change is heard
  // on a voice already running.
  TSoundListItem* check = UseFixture("check", 22050);
  check->Volume = 100;
  sound.Play(check);
  for (const Case& c : cases) {
    sound.SetEffectsVolume(c.volume);
    EXPECT_NEAR(Listen(10)[0], c.level, 1) << c.volume << " % while the sound plays";
  }
  sound.Stop(check);
  sound.SetEffectsVolume(50);
  check->Volume = 80;  // the sound's own volume and the player's multiply
  sound.Play(check);
  // The square of 0.5 is 0.25, and volume 80 is a tenth: 10000 * 0.25 * 0.1 = 250.
  EXPECT_NEAR(Listen(10)[0], 250, 1);
  sound.Stop(check);
}

TEST_F(Sound3DTest, FormBusLevelsPutTheEffectsUnderTheMusic) {
  // SetUp set both bus levels to 0; loading the form settings again brings back the real ones.
  sound.LoadFormSettings();
  sound.CreateAudioPaths();
  EXPECT_EQ(sound.EffectsLevel(), TVornelSound3D::kEffectsLevel);
  EXPECT_EQ(sound.MusicLevel(), TVornelSound3D::kMusicLevel);
  EXPECT_LT(sound.EffectsLevel(), sound.MusicLevel());
  sound.Play(UseFixture("shot"));
  // Bus levels are in hundredths of a decibel too, hence the division by 2000 in the exponent.
  EXPECT_NEAR(Listen(10)[0], 10000 * std::pow(10.0, TVornelSound3D::kEffectsLevel / 2000.0), 1);
}

// A failed load must leave the item unloaded, because that is what makes the next Play read the
// file again. The same item and path go through a missing, a damaged and a good file in turn.
TEST_F(Sound3DTest, MissingOrDamagedFileRaisesAndTheNextPlayTriesAgain) {
  TSoundListItem* shot = sound.SoundList().Find("shot");
  shot->FileName = dir / "fly_fire.wav";
  // A try block in place of EXPECT_THROW, because the message has to be compared as well; it
  // carries the full path.
  try {
    sound.Play(shot);
    FAIL() << "no exception";
  } catch (const SoundError& error) {
    EXPECT_EQ(std::string(error.what()), "Error loading sound: " + dir / "fly_fire.wav");
  }
  EXPECT_FALSE(shot->Loaded());

  std::vector<std::uint8_t> damaged = MakeFlatWav(22050, 100, 5);
  // Thirty bytes end inside the header, before any sample data.
  damaged.resize(30);
  dir.Write("fly_fire.wav", damaged);
  EXPECT_THROW(sound.Play(shot), SoundError);
  EXPECT_FALSE(shot->Loaded());

  dir.Write("fly_fire.wav", MakeFlatWav(22050, 100, 5000));
  EXPECT_NE(sound.Play(shot), nullptr);
  EXPECT_TRUE(shot->Loaded());
  EXPECT_EQ(Listen(1)[0], 5000);

  // The game's own relative file names report exactly as stored.
  TSoundListItem* begin = sound.SoundList().Find("begin");
  // Caught as std::runtime_error this time, so callers that know nothing of SoundError can handle
  // it as well.
  try {
    sound.Play(begin);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Error loading sound: Sounds\\intro.wav");
  }
}

TEST_F(Sound3DTest, LoadedOnceStopSilencesUnloadForgets) {
  TSoundListItem* boom = UseFixture("bombexp", 22050);
  sound.Play(boom);
  // Once loaded the file is not read again: removing it changes nothing.
  std::remove(boom->FileName.c_str());
  // Two instances at 10000 make the 20000 below, so the second one really plays from memory.
  sound.Play(boom);
  EXPECT_EQ(Listen(10)[0], 20000);

  // Stop ends all instances of the sound and clears it from its path but keeps the loaded data;
  // Unload is what drops that.
  sound.Stop(boom);
  EXPECT_EQ(PeakLevel(Listen(100)), 0);
  EXPECT_EQ(sound.AudioPathList().Items(0)->CurrentSound, nullptr);
  EXPECT_TRUE(boom->Loaded());

  sound.Unload(boom);
  EXPECT_FALSE(boom->Loaded());
  EXPECT_FALSE(boom->HasSegment());
  // The file was removed above, so an exception here proves that the item went back to the disk.
  EXPECT_THROW(sound.Play(boom), SoundError) << "an unloaded sound reads its file again";
  sound.Unload(boom);  // never loaded now: nothing happens
}

// The first Play loads the segment, and the setters then act on the loaded segment. The sound is
// stopped and played again because a new count is meant for later plays.
TEST_F(Sound3DTest, LoopAndRepeatCountChangeTheNextPlays) {
  TSoundListItem* begin = UseFixture("begin", 100);
  sound.Play(begin);
  // The count is of repeats after the first pass, so 2 means three passes of 200 output frames
  // each.
  begin->SetRepeatCount(2);
  EXPECT_EQ(begin->SegmentRepeats(), 2);
  sound.Stop(begin);
  sound.Play(begin);
  // 100 frames at 22050 Hz played three times: 600 output frames.
  std::vector<std::int16_t> pcm = Listen(700);
  EXPECT_EQ(pcm[2 * 598], 10000);
  EXPECT_EQ(pcm[2 * 601], 0);

  begin->SetLoop(true);
  EXPECT_EQ(begin->SegmentRepeats(), -1);
  // The count is remembered while looping and comes into force when the loop is switched off,
  // which is why 5 appears at the end.
  begin->SetRepeatCount(5);
  EXPECT_EQ(begin->SegmentRepeats(), -1) << "a looping sound ignores the count";
  sound.Play(begin);
  // One second is 220 passes of this short wave, so a sound still heard afterwards is looping.
  Listen(44100);
  EXPECT_EQ(Listen(10)[0], 10000);
  sound.Stop(begin);
  EXPECT_EQ(PeakLevel(Listen(10)), 0);
  begin->SetLoop(false);
  EXPECT_EQ(begin->SegmentRepeats(), 5);
}

TEST_F(Sound3DTest, PoolPicksAFreePathOrTheLastBusyOne) {
  // Pooled stereo paths "x" and "y", a pooled mono path, and two sounds q and r; r is short.
  struct Pool {
    // Held by pointer because make returns the Pool by value: the component stays at its address,
    // and q and r keep pointing at its items.
    std::unique_ptr<TVornelSound3D> sound = std::make_unique<TVornelSound3D>();
    TSoundListItem* q = nullptr;
    TSoundListItem* r = nullptr;
  };
  // The paths get the indices 0 for x, 1 for y and 2 for mono. Only the length of q varies, which
  // decides whether it is still playing when the next path is picked.
  const auto make = [this](std::size_t qFrames) {
    Pool pool;
    for (const auto& [name, type] :
         {std::pair{"x", aptStereo}, std::pair{"y", aptStereo}, std::pair{"mono", aptMono}}) {
      TAudioPathListItem* path = pool.sound->AudioPathList().Add();
      path->Name = name;
      path->AudioPathType = type;
      path->Pool = true;
    }
    pool.sound->CreateAudioPaths();
    pool.q = pool.sound->SoundList().Add();
    pool.q->FileName = dir.Write("q.wav", MakeFlatWav(22050, qFrames, 100));
    pool.r = pool.sound->SoundList().Add();
    pool.r->FileName = dir.Write("r.wav", MakeFlatWav(22050, 10, 100));
    pool.q->AudioPathPool = pool.r->AudioPathPool = appStereo;
    return pool;
  };
  const auto name = [](TAudioPathListItem* path) { return path ? path->Name : "none"; };

  {
    Pool pool = make(10);
    EXPECT_EQ(name(pool.sound->Play(pool.q)), "y") << "the search starts after LastPick";
    // The search goes on from y, skips mono because r asks for stereo, and wraps round to x.
    EXPECT_EQ(name(pool.sound->Play(pool.r)), "x") << "the mono path is passed over";
    pool.sound->Output().Pull(100);
    EXPECT_EQ(pool.sound->Mixer().ActiveVoices(), 0u);
    // Both started less than 250 ms ago and count as busy: the last one considered shares.
    EXPECT_EQ(name(pool.sound->Play(pool.q)), "x");

    pool.q->AudioPathPool = app3D;
    // With no path of the wanted type Play returns null instead of raising, and LastPath is
    // cleared too.
    EXPECT_EQ(pool.sound->Play(pool.q), nullptr) << "no path of the type";
    EXPECT_EQ(pool.q->LastPath, nullptr);
    // An index names its path directly, so neither the type nor the search matters and the mono
    // path is used.
    pool.q->AudioPathPool = appUseIndex;
    pool.q->AudioPathIndex = 2;
    EXPECT_EQ(name(pool.sound->Play(pool.q)), "mono");
  }
  {
    // After 250 ms only a sound still playing keeps its path busy.
    Pool pool = make(22050);
    pool.sound->Play(pool.q);
    pool.sound->Play(pool.r);
    pool.sound->Output().Pull(100);
    // The clock moves without any audio being pulled, so q, one second long, is still playing on y
    // while r has ended on x.
    platform::Clock::AdvanceSeconds(0.3);
    EXPECT_EQ(name(pool.sound->Play(pool.r)), "x");
    EXPECT_EQ(pool.sound->AudioPathList().Find("y")->CurrentSound, pool.q);
  }
}

TEST_F(Sound3DTest, PathsNotCreatedAndListenerSetters) {
  TVornelSound3D bare;
  TAudioPathListItem* path = bare.AudioPathList().Add();
  TSoundListItem* item = bare.SoundList().Add();
  item->FileName = dir.Write("x.wav", MakeFlatWav(22050, 10, 1));
  // The inner catch compares the text and throws on, so that the outer macro can check the type.
  // The wave file is good; the error comes from the path not having been created.
  EXPECT_THROW(
      {
        try {
          bare.Play(item);
        } catch (const SoundError& error) {
          EXPECT_STREQ(error.what(), "Error playing sound");
          throw;
        }
      },
      SoundError);

  bare.CreateAudioPaths();
  // Set on the component, read on the path: the component passes its listener position on to its
  // paths.
  bare.SetListenerPositionX(3);
  bare.SetListenerPositionZ(-1);
  EXPECT_EQ(path->ListenerX, 3);
  EXPECT_EQ(path->ListenerZ, -1);

  path->SetFrequency(-5);
  EXPECT_EQ(path->Frequency(), 0);
  // Twice the rate: the 10-frame wave is over in half the time.
  path->SetFrequency(44100);
  item->Frequency = 44100;
  bare.Play(item);
  const std::vector<std::int16_t> pcm = bare.Output().Pull(30);
  // At 44100 Hz the ten frames are ten output frames, so frame 9 still sounds and frame 11 is
  // silent. At 22050 Hz both would sound.
  EXPECT_EQ(pcm[2 * 9], 1);
  EXPECT_EQ(pcm[2 * 11], 0);
}

// Deleting the item destroys it, so shot must not be used after that call. The remaining checks go
// through the name, the path and the output.
TEST_F(Sound3DTest, DestroyingAnItemClearsItFromPathsAndStopsIt) {
  TSoundListItem* shot = UseFixture("shot", 22050);
  sound.Play(shot);
  TAudioPathListItem* path = sound.AudioPathList().Items(0);
  ASSERT_EQ(path->CurrentSound, shot);
  sound.SoundList().Delete(1);
  EXPECT_EQ(sound.SoundList().Find("shot"), nullptr);
  EXPECT_EQ(path->CurrentSound, nullptr);
  EXPECT_EQ(PeakLevel(Listen(100)), 0);
}

}  // namespace

namespace {

// The game's own sounds and modules, as the build makes them into the run directory.
class GameDataTest : public testing::Test {
 protected:
  // The form's file names are relative, so the run directory has to be the current one. Without
  // game data the tests are skipped, not failed.
  void SetUp() override {
    if (!std::filesystem::exists(std::string(ZV_RUN_DIR) + "/Sounds/1.xm")) {
      GTEST_SKIP() << "no game data in " << ZV_RUN_DIR;
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(ZV_RUN_DIR);
  }
  void TearDown() override {
    // TearDown also runs after a skip, when previous_ is still empty and the directory was not
    // changed.
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(GameDataTest, EverySoundAndModuleOfTheFormIsHeard) {
  engine::TVornelSound3D sound;
  sound.LoadFormSettings();
  sound.CreateAudioPaths();
  // Each sound is stopped before the next, so a silent one cannot be hidden by its predecessor.
  // The pull covers half a second.
  for (int i = 0; i < sound.SoundList().Count(); ++i) {
    engine::TSoundListItem* item = sound.SoundList().Items(i);
    sound.Play(item);
    EXPECT_GT(PeakLevel(sound.Output().Pull(22050)), 300) << item->Name;
    sound.Stop(item);
  }
  for (int i = 0; i < sound.ModList().Count(); ++i) {
    engine::TModListItem* module = sound.ModList().Items(i);
    module->Play();
    // Skip the silent start of the buffer, then hear what the thread rendered.
    std::vector<std::int16_t> pcm;
    // Sixty slices of a twentieth of a second make three seconds of music.
    for (int slice = 0; slice < 60; ++slice) {
      const std::vector<std::int16_t> chunk = sound.Output().Pull(platform::kOutputRate / 20);
      pcm.insert(pcm.end(), chunk.begin(), chunk.end());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Pulling runs much faster than real time and would overtake the thread that renders the
      // module. Waiting until the refills match the signals keeps them in step; the deadline stops
      // a stuck thread from hanging the test.
      while (module->RefillCount() < module->Stream()->SignalCount() &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    EXPECT_GT(PeakLevel(pcm, 2 * platform::kOutputRate), 1000) << module->Name;
    EXPECT_TRUE(module->Playing()) << module->Name << " loops";
    module->Unload();
  }
}

TEST_F(GameDataTest, MusicVolumeScalesWhatIsHeardAtOnce) {
  engine::TVornelSound3D sound;
  sound.LoadFormSettings();
  sound.CreateAudioPaths();
  engine::TModListItem* module = sound.ModList().Find("menumusic");
  module->Play();
  // A quarter of a second at a time, once the thread has rendered what the cursor passed.
  const auto listen = [&] {
    // Each call moves the music on, so two results come from different passages and can be
    // compared only roughly.
    const std::vector<std::int16_t> pcm = sound.Output().Pull(platform::kOutputRate / 4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (module->RefillCount() < module->Stream()->SignalCount() &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return PeakLevel(pcm);
  };
  for (int i = 0; i < 12; ++i) listen();  // past the silent start (music from 2 s on)
  const int full = listen();
  ASSERT_GT(full, 1000);
  sound.SetMusicVolume(0);
  // Two seconds are heard, so silence must hold across later refills and not just in what was
  // already rendered.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(listen(), 0) << "0 % is silent, " << i;
  sound.SetMusicVolume(100);
  EXPECT_GT(listen(), 1000) << "back at once, not after a refill";
  sound.SetMusicVolume(25);
  int quarter = 0;
  // The loudest of eight passages is taken, because a single one may happen to be quiet.
  for (int i = 0; i < 8; ++i) quarter = std::max(quarter, listen());
  EXPECT_GT(quarter, 0);
  // The limit of a quarter leaves a margin of four over the expected sixteenth, as the passages
  // differ in loudness.
  EXPECT_LT(quarter, full / 4) << "25 % is a sixteenth of the amplitude";
  module->Unload();
}

}  // namespace
