/*
 * Adds a room tail to mono float buffers and gives finished sounds their length, edges and level.
 * Reverb sends each sample through four parallel combs and then two all-passes in series, whose
 * delay lines last only for that call. Finish and TrimTail edit the buffer in place and cut
 * relative to its peak, so both measure the peak before they shorten anything.
 */
#include "Dsp.h"

#include <algorithm>

namespace sfx {

namespace {

class Comb {
 public:
  Comb(int length, double feedback, double damp)
      : line_(length, 0.0f), feedback_(feedback), damp_(damp) {}
  float Step(float x) {
    float y = line_[pos_];
    // Low-pass inside the feedback loop: a higher damp_ keeps more of the old store_, so highs die
    // away faster than lows on each pass.
    store_ = static_cast<float>(y * (1 - damp_) + store_ * damp_);
    line_[pos_] = static_cast<float>(x + store_ * feedback_);
    pos_ = (pos_ + 1) % line_.size();
    return y;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float store_ = 0;
  double feedback_, damp_;
};

class AllPass {
 public:
  explicit AllPass(int length) : line_(length, 0.0f) {}
  float Step(float x) {
    float b = line_[pos_];
    line_[pos_] = x + b * 0.5f;
    pos_ = (pos_ + 1) % line_.size();
    return b - x;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
};

}  // namespace

Buffer Reverb(const Buffer& dry, double room, double damp, float mix, double tailSeconds) {
  // Mutually prime delays (scaled from 44.1 kHz lengths) keep the tail free of flutter.
  const int combLengths[] = {558, 594, 638, 678};
  const int allPassLengths[] = {278, 220};
  std::vector<Comb> combs;
  for (int len : combLengths) combs.emplace_back(len, room, damp);
  std::vector<AllPass> passes;
  for (int len : allPassLengths) passes.emplace_back(len);

  // Past the end of dry the loop feeds zeros, letting the combs ring out for tailSeconds.
  Buffer out(dry.size() + Samples(tailSeconds), 0.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float x = i < dry.size() ? dry[i] : 0.0f;
    float wet = 0;
    for (auto& c : combs) wet += c.Step(x * 0.25f);
    for (auto& a : passes) wet = a.Step(wet);
    out[i] = x * (1 - mix) + wet * mix;
  }
  return out;
}

void Finish(Buffer& b, double peakDb, double fadeInMs, double fadeOutMs) {
  // One-pole DC blocker at about 20 Hz.
  float prevIn = 0, prevOut = 0;
  const float r = 1.0f - static_cast<float>(2 * kPi * 20.0 / kRate);
  for (float& s : b) {
    float y = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = y;
    s = y;
  }
  // Trim the inaudible tail so files end where the sound does.
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::abs(s));
  // Silence keeps its full length and skips the division by peak below.
  if (peak <= 0) return;
  size_t end = b.size();
  while (end > 1 && std::abs(b[end - 1]) < peak * 0.0005f) --end;
  b.resize(end);

  // Fading follows the trim so that the fade-out lands on samples that stay.
  int in = std::min<int>(b.size(), Samples(fadeInMs / 1000));
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  int out = std::min<int>(b.size(), Samples(fadeOutMs / 1000));
  for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;

  // The fades may have lowered the loudest sample, so the gain needs a fresh peak.
  peak = 0;
  for (float s : b) peak = std::max(peak, std::abs(s));
  float gain = static_cast<float>(std::pow(10.0, peakDb / 20) / peak);
  for (float& s : b) s *= gain;
}

void TrimTail(Buffer& b, double floorDb, int fadeSamples) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::abs(s));
  if (peak <= 0) return;
  // A floorDb of -60 gives 0.001 of the peak.
  const float floor = peak * static_cast<float>(std::pow(10.0, floorDb / 20));
  std::size_t keep = b.size();
  while (keep > 0 && std::abs(b[keep - 1]) < floor) --keep;
  b.resize(std::max<std::size_t>(keep, 1));
  const std::size_t fade = std::min<std::size_t>(b.size(), static_cast<std::size_t>(fadeSamples));
  // Counts back from the end: the last sample becomes zero, the one before it 1/fade of its value.
  for (std::size_t i = 0; i < fade; ++i)
    b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace sfx
