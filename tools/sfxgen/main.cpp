// sfxgen <output dir>: synthesises every sound effect of the game into WAV files
// (22050 Hz, mono, 16-bit). The output is the same on every run.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Effects.h"
#include "Wav.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfxgen <output dir>\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& effect : sfx::AllEffects()) {
    sfx::Buffer samples = effect.make();
    // Below -60 dB of its peak a tail is lost under anything else that plays.
    sfx::TrimTail(samples, -60);
    std::filesystem::path path = dir / effect.fileName;
    if (!sfx::WriteWav(path.string(), samples)) {
      std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
      return 1;
    }
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    std::printf("%-18s %6.3f s  peak %5.1f dBFS\n", effect.fileName.c_str(),
                samples.size() / double(sfx::kRate), 20 * std::log10(peak));
  }
  return 0;
}
