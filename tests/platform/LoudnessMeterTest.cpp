// The loudness meter behind the mix figures, on signals whose readings are known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../../bench/loudness.h"

namespace {

std::vector<std::int16_t> StereoSine(double hz, double amplitude, double seconds,
                                     double phase = 0.0) {
  const int frames = static_cast<int>(seconds * 44100);
  std::vector<std::int16_t> pcm;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(
        std::lrint(amplitude * 32768 * std::sin(2 * M_PI * hz * i / 44100 + phase)));
    pcm.insert(pcm.end(), {v, v});
  }
  return pcm;
}

TEST(LoudnessMeter, ReadsKnownSignals) {
  // A 1 kHz sine in both channels reads its peak level in LUFS.
  EXPECT_NEAR(loudness::IntegratedLufs(StereoSine(1000, 0.1, 5), 44100), -20.0, 0.1);
  EXPECT_NEAR(loudness::IntegratedLufs(StereoSine(1000, 0.01, 5), 44100), -40.0, 0.1);
  EXPECT_EQ(loudness::IntegratedLufs(std::vector<std::int16_t>(2 * 44100 * 3, 0), 44100),
            -INFINITY);
  // A quarter of the sample rate, sampled 45 degrees off its crests: the samples reach only
  // 0.707 of the peak that lies between them.
  const std::vector<std::int16_t> between = StereoSine(11025, 0.5, 1, M_PI / 4);
  EXPECT_NEAR(loudness::TruePeakDb(between), 20 * std::log10(0.5), 0.1);
  EXPECT_EQ(loudness::ClippedSamples(between), 0);
  EXPECT_EQ(loudness::ClippedSamples({32767, -32768, 0, 12}), 2);
}

}  // namespace
