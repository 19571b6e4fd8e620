// The SDL output for real, on SDL's disk driver: what the callback pulls from the mixer is
// what lands in the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/VornelSound3D.h"
#include "platform/Audio.h"
#include "platform/AudioFixtures.h"

namespace {

using namespace platform;

TEST(AudioSdlOutput, DiskDriverWritesTheMixedSound) {
  audio_fixtures::ScratchDir dir;
  const std::string file = dir / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    std::unique_ptr<AudioOutput> output = OpenSdlAudioOutput();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(output->HasDevice());
    AudioMixer& mixer = output->Mixer();
    const int path = mixer.CreatePath();
    auto wave =
        std::make_shared<const Wave>(DecodeWav(audio_fixtures::MakeFlatWav(22050, 22050, 4321)));
    mixer.Play(path, wave, mixer.NewTag(), 0);
    // The disk driver runs as fast as it can with no delay; wait until the sound has passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer.ActiveVoices() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> pcm;
  std::int16_t sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) pcm.push_back(sample);
  // One second at 44100 Hz stereo, every sample at the wave's level.
  EXPECT_GE(std::count(pcm.begin(), pcm.end(), 4321), 2 * 44100);
}

TEST(AudioSdlOutput, WithoutADeviceTheGameRunsSilently) {
  audio_fixtures::ScratchDir dir;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::TVornelSound3D sound(OpenSdlAudioOutput());
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(sound.Output().HasDevice());
  sound.LoadFormSettings();
  sound.CreateAudioPaths();
  engine::TSoundListItem* shot = sound.SoundList().Find("shot");
  shot->FileName = dir.Write("shot.wav", audio_fixtures::MakeFlatWav(22050, 100, 1));
  EXPECT_NE(sound.Play(shot), nullptr);
  sound.Stop(shot);
  // Nothing pulls the stream: the module's thread waits and still ends at once when closed.
  sound.ModList().Find("menumusic")->FileName = dir.Write("1.xm", audio_fixtures::MakeXm(4));
  sound.PlayModule("menumusic");
  sound.StopModule("menumusic");
  sound.PlayModule("menumusic");
  sound.CloseModule("menumusic");
  EXPECT_FALSE(sound.ModList().Find("menumusic")->Loaded());
}

}  // namespace
