// Audio cost on the real SDL output: one module streaming and sixteen effects overlapping
// at all times. Prints the process's CPU time per wall-clock second as a percentage.
// Usage: bench_audio <run dir with Sounds/, or "-" for built-in fixtures> [seconds] [effects]
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/VornelSound3D.h"
#include "platform/AudioFixtures.h"
#include "platform/Paths.h"

namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string runDir = argc > 1 ? argv[1] : "-";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  const std::size_t effects = argc > 3 ? static_cast<std::size_t>(std::atoi(argv[3])) : 16;
  audio_fixtures::ScratchDir scratch;

  engine::TVornelSound3D sound(platform::OpenSdlAudioOutput());
  if (!sound.Output().HasDevice()) {
    std::fprintf(stderr, "bench_audio: no audio device\n");
    return 1;
  }
  sound.LoadFormSettings();
  sound.CreateAudioPaths();
  const bool ownData =
      runDir == "-" || chdir(runDir.c_str()) != 0 || !platform::FileExists("Sounds\\2.xm");
  if (ownData) {
    // Built-in stand-ins: a one-second effect and a 64-row module.
    const std::string wave =
        scratch.Write("effect.wav", audio_fixtures::MakeFlatWav(22050, 22050, 3000));
    for (int i = 0; i < sound.SoundList().Count(); ++i) sound.SoundList().Items(i)->FileName = wave;
    sound.ModList().Find("gamemusic")->FileName = scratch.Write("2.xm", audio_fixtures::MakeXm(64));
  }
  std::fprintf(stderr, "bench_audio: %s data\n", ownData ? "built-in" : "game");

  sound.PlayModule("gamemusic");
  engine::TModListItem* music = sound.ModList().Find("gamemusic");
  // Keep that many effects sounding, cycling through the game's sounds.
  int next = 0;
  const auto topUp = [&] {
    while (sound.Mixer().ActiveVoices() < effects) {
      sound.Play(sound.SoundList().Items(next));
      next = (next + 1) % sound.SoundList().Count();
    }
  };
  const double warmUpEnd = WallSeconds() + 1.0;
  while (WallSeconds() < warmUpEnd) {
    topUp();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  const std::uint64_t refillsBefore = music->RefillCount();
  const double cpuStart = CpuSeconds();
  const double wallStart = WallSeconds();
  double voiceSum = 0;
  long samples = 0;
  while (WallSeconds() - wallStart < seconds) {
    topUp();
    voiceSum += static_cast<double>(sound.Mixer().ActiveVoices());
    ++samples;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double wall = WallSeconds() - wallStart;
  const double refills = static_cast<double>(music->RefillCount() - refillsBefore);

  std::printf("audio_cpu_percent: %.2f\n", 100.0 * cpu / wall);
  std::printf("audio_effects_sounding_avg: %.1f\n", voiceSum / static_cast<double>(samples));
  // One refill renders a second of music: about 1 per second when the device runs in real time.
  std::printf("audio_music_refills_per_second: %.2f\n", refills / wall);
  return 0;
}
