// The game's mix as a listener hears it: the real form on the headless back end with sound and
// music on, its audio pulled from the mixer at the pace of the game (44100 / 120 frames a tick).
// Measures the menu music in the main menu, and a replayed level three times: the whole mix,
// the music alone and the effects alone (the other bus muted; the game plays identically).
//
// Usage: bench_mix_levels LEVEL.replay [MENU_SECONDS]; run where Data/ and Sounds/ are.
// Prints menu_music_lufs, play_lufs, play_true_peak_dbtp, play_clipped_samples and
// play_music_minus_effects_lu.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/form_driver.h"
#include "bench/loudness.h"
#include "engine/VornelMusic.h"
#include "engine/VornelSound3D.h"
#include "platform/App.h"
#include "platform/Audio.h"

namespace {

constexpr int kTicksPerSecond = 120;

// Pulls one tick's worth of sound, then lets every playing module's refill thread catch up, so
// that the music is what real time would have given however fast the game runs here.
class Listener {
 public:
  explicit Listener(engine::TVornelSound3D& sound) : sound_(sound) {}

  void Tick() {
    const std::size_t frames = (ticks_ + 1) * platform::kOutputRate / kTicksPerSecond -
                               ticks_ * platform::kOutputRate / kTicksPerSecond;
    ++ticks_;
    const std::vector<std::int16_t> chunk = sound_.Output().Pull(frames);
    pcm.insert(pcm.end(), chunk.begin(), chunk.end());
    for (int i = 0; i < sound_.ModList().Count(); ++i) {
      engine::TModListItem* module = sound_.ModList().Items(i);
      if (!module->Playing() || !module->Stream()) continue;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (module->Playing() && module->Stream()->SignalCount() > module->RefillCount() &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
  }

  std::vector<std::int16_t> pcm;

 private:
  engine::TVornelSound3D& sound_;
  std::size_t ticks_ = 0;
};

// A fresh form in the main menu with sound and music on, as a new process would have it.
std::unique_ptr<TForm1> NewForm() {
  return bench::NewMenuForm({.sound = true, .seed = std::nullopt});
}

enum class Bus { Both, MusicOnly, EffectsOnly };

std::vector<std::int16_t> PlayLevel(const TReplay& replay, Bus bus) {
  std::unique_ptr<TForm1> form = NewForm();
  platform::AudioMixer& mixer = form->Sound3D->Mixer();
  // Muting a bus keeps its gain's place in the chain: the other bus is heard as in the mix.
  if (bus == Bus::MusicOnly) mixer.SetEffectsGain(0.0f);
  if (bus == Bus::EffectsOnly) mixer.SetMusicGain(0.0f);
  Listener listener(*form->Sound3D);
  TReplayRunOptions options;
  options.AfterTick = [&](std::int32_t) {
    platform::ForgetRecordedDrawing();
    listener.Tick();
  };
  PlayReplay(*form, replay, options);
  form.reset();
  platform::Application::Instance().Reset();
  return std::move(listener.pcm);
}

void Print(const char* name, double value) {
  std::printf("%s: %.2f\n", name, value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_mix_levels LEVEL.replay [MENU_SECONDS]\n");
    return 2;
  }
  const double menuSeconds = argc > 2 ? std::atof(argv[2]) : 30.0;
  const std::optional<TReplay> replay = bench::LoadReplay("bench_mix_levels", argv[1]);
  if (!replay) return 2;
  if (!bench::OpenGameWindow(platform::RunMode::Headless, "mix")) return 1;
  platform::Application& app = platform::Application::Instance();

  double menuLufs;
  std::vector<std::int16_t> menuMusic;
  {
    std::unique_ptr<TForm1> form = NewForm();
    Listener listener(*form->Sound3D);
    const int ticks = static_cast<int>(menuSeconds * kTicksPerSecond);
    for (int i = 0; i < ticks; ++i) {
      form->VornelTimer1Timer();
      platform::ForgetRecordedDrawing();
      listener.Tick();
    }
    // The stream buffer starts silent: the first two seconds are not music yet.
    const std::size_t skip = 2 * 2 * platform::kOutputRate;
    menuMusic.assign(listener.pcm.begin() + std::min(skip, listener.pcm.size()),
                     listener.pcm.end());
    menuLufs = loudness::IntegratedLufs(menuMusic, platform::kOutputRate);
    std::fprintf(stderr, "menu music: true peak %.2f dBTP\n", loudness::TruePeakDb(menuMusic));
    form.reset();
    app.Reset();
  }

  const std::vector<std::int16_t> mix = PlayLevel(*replay, Bus::Both);
  const std::vector<std::int16_t> music = PlayLevel(*replay, Bus::MusicOnly);
  const std::vector<std::int16_t> effects = PlayLevel(*replay, Bus::EffectsOnly);
  std::fprintf(stderr, "bench_mix_levels: %.1f s of play\n",
               mix.size() / 2.0 / platform::kOutputRate);
  // The same samples as raw 16-bit stereo at 44100 Hz, for another meter to read.
  if (const char* dir = std::getenv("ZV_MIX_DUMP_DIR")) {
    const std::pair<const char*, const std::vector<std::int16_t>*> dumps[] = {
        {"menu", &menuMusic}, {"play", &mix}, {"music", &music}, {"effects", &effects}};
    for (const auto& [name, pcm] : dumps) {
      if (FILE* f = std::fopen((std::string(dir) + "/" + name + ".s16").c_str(), "wb")) {
        std::fwrite(pcm->data(), 2, pcm->size(), f);
        std::fclose(f);
      }
    }
  }

  const auto detail = [](const char* what, const std::vector<std::int16_t>& pcm) {
    std::fprintf(stderr, "%s: %.2f LUFS, true peak %.2f dBTP\n", what,
                 loudness::IntegratedLufs(pcm, platform::kOutputRate), loudness::TruePeakDb(pcm));
  };
  detail("play music alone", music);
  detail("play effects alone", effects);
  const double playLufs = loudness::IntegratedLufs(mix, platform::kOutputRate);
  Print("menu_music_lufs", menuLufs);
  Print("play_lufs", playLufs);
  Print("play_true_peak_dbtp", loudness::TruePeakDb(mix));
  std::printf("play_clipped_samples: %ld\n", loudness::ClippedSamples(mix));
  Print("play_music_minus_effects_lu",
        loudness::IntegratedLufs(music, platform::kOutputRate) -
            loudness::IntegratedLufs(effects, platform::kOutputRate));
  return 0;
}
