// Loudness and peak of 16-bit stereo PCM, as broadcast meters read them: integrated loudness in
// LUFS (K-weighted mean square over 400 ms blocks with 75 % overlap, gated at -70 LUFS and at
// 10 LU below the ungated mean), the true peak in dBTP from 4x oversampling, and the number of
// samples sitting at full scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace loudness {

// One biquad section in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting pre-filter (a high shelf of about +4 dB above 1.5 kHz) and the RLB high-pass,
// designed for `rate` from their analogue prototypes.
inline std::vector<Biquad> KWeighting(double rate) {
  const double pi = 3.14159265358979323846;
  std::vector<Biquad> stages;
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    stages.push_back({(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                      (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                      (1.0 - k / q + k * k) / a0});
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    stages.push_back({1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0});
  }
  return stages;
}

// Integrated loudness of interleaved stereo frames; -inf for silence.
inline double IntegratedLufs(const std::vector<std::int16_t>& pcm, double rate) {
  const std::size_t frames = pcm.size() / 2;
  std::vector<Biquad> left = KWeighting(rate), right = KWeighting(rate);
  // Mean square per 100 ms step of both weighted channels, summed over the channels.
  const std::size_t step = static_cast<std::size_t>(rate / 10);
  std::vector<double> steps;
  double sum = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    double l = pcm[2 * i] / 32768.0, r = pcm[2 * i + 1] / 32768.0;
    for (Biquad& b : left) l = b.Step(l);
    for (Biquad& b : right) r = b.Step(r);
    sum += l * l + r * r;
    if ((i + 1) % step == 0) {
      steps.push_back(sum / static_cast<double>(step));
      sum = 0;
    }
  }
  std::vector<double> blocks;
  for (std::size_t i = 3; i < steps.size(); ++i) {
    blocks.push_back((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4.0);
  }
  const auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(z); };
  const auto gatedMean = [&](double gate) {
    double total = 0;
    int count = 0;
    for (double z : blocks) {
      if (z > 0 && lufs(z) > gate) {
        total += z;
        ++count;
      }
    }
    return count > 0 ? total / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -INFINITY;
  const double relative = gatedMean(lufs(absolute) - 10.0);
  return relative > 0 ? lufs(relative) : -INFINITY;
}

// True peak in dBTP: the largest magnitude of the signal upsampled 4x with a windowed-sinc
// interpolator (48 taps a phase), relative to full scale.
inline double TruePeakDb(const std::vector<std::int16_t>& pcm) {
  constexpr int kFactor = 4, kTaps = 48;
  const double pi = 3.14159265358979323846;
  double coefficients[kFactor][kTaps];
  for (int phase = 0; phase < kFactor; ++phase) {
    for (int t = 0; t < kTaps; ++t) {
      // Distance in input samples from the interpolated point to tap t.
      const double x = (t - kTaps / 2 + 1) - static_cast<double>(phase) / kFactor;
      const double sinc = x == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
      const double n = (x + kTaps / 2.0) / kTaps;  // 0..1 across the window
      const double window = 0.5 - 0.5 * std::cos(2 * pi * std::clamp(n, 0.0, 1.0));
      coefficients[phase][t] = sinc * window;
    }
  }
  const long frames = static_cast<long>(pcm.size() / 2);
  double peak = 0;
  for (int channel = 0; channel < 2; ++channel) {
    for (long i = 0; i < frames; ++i) {
      peak = std::max(peak, std::abs(pcm[2 * i + channel] / 32768.0));
      for (int phase = 1; phase < kFactor; ++phase) {
        double v = 0;
        for (int t = 0; t < kTaps; ++t) {
          const long j = i + t - kTaps / 2 + 1;
          if (j >= 0 && j < frames) v += coefficients[phase][t] * pcm[2 * j + channel];
        }
        peak = std::max(peak, std::abs(v / 32768.0));
      }
    }
  }
  return peak > 0 ? 20.0 * std::log10(peak) : -INFINITY;
}

// Samples at either end of the 16-bit range.
inline long ClippedSamples(const std::vector<std::int16_t>& pcm) {
  return std::count_if(pcm.begin(), pcm.end(),
                       [](std::int16_t s) { return s == 32767 || s == -32768; });
}

}  // namespace loudness
