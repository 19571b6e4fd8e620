// Small synthesis kit for the sound effects: oscillators, noise, filters, envelopes and a
// room reverb, all working on mono float buffers at one fixed rate. Deterministic: noise
// comes from seeded generators only.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline int Samples(double seconds) {
  return static_cast<int>(seconds * kRate + 0.5);
}

// xorshift32: white noise in [-1, 1] that is the same on every run for a given seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ * (1.0 / 2147483648.0) - 1.0);
  }
  float Uniform() { return 0.5f * (Next() + 1.0f); }

 private:
  uint32_t state_;
};

// Phase accumulator with band-limited saw and square (polyBLEP), so falling pitch sweeps
// do not fold back into whistles.
class Osc {
 public:
  float Sine(double hz) {
    float v = static_cast<float>(std::sin(2 * kPi * phase_));
    Advance(hz);
    return v;
  }
  float Saw(double hz) {
    double dt = hz / kRate;
    float v = static_cast<float>(2 * phase_ - 1 - Blep(phase_, dt));
    Advance(hz);
    return v;
  }
  float Square(double hz, double width = 0.5) {
    double dt = hz / kRate;
    double p2 = phase_ + 1 - width;
    p2 -= std::floor(p2);
    float v = static_cast<float>((phase_ < width ? 1.0 : -1.0) + Blep(phase_, dt) - Blep(p2, dt));
    Advance(hz);
    return v;
  }
  float Triangle(double hz) {
    float v = static_cast<float>(phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_);
    Advance(hz);
    return v;
  }
  double phase() const { return phase_; }

 private:
  static double Blep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
      t = (t - 1) / dt;
      return t * t + t + t + 1;
    }
    return 0;
  }
  void Advance(double hz) {
    phase_ += hz / kRate;
    phase_ -= std::floor(phase_);
  }
  double phase_ = 0;
};

// Zero-delay-feedback state-variable filter; cutoff and resonance may change every sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Step(float x, double cutoff, double q = 0.707) {
    if (cutoff > kRate * 0.45) cutoff = kRate * 0.45;
    if (cutoff < 10) cutoff = 10;
    double g = std::tan(kPi * cutoff / kRate);
    double k = 1.0 / q;
    double a1 = 1 / (1 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
  }
  float Low(float x, double cutoff, double q = 0.707) { return Step(x, cutoff, q).low; }
  float Band(float x, double cutoff, double q = 0.707) { return Step(x, cutoff, q).band; }
  float High(float x, double cutoff, double q = 0.707) { return Step(x, cutoff, q).high; }

 private:
  double ic1_ = 0, ic2_ = 0;
};

// Exponential decay reaching -60 dB after `t60` seconds.
inline float Decay(double t, double t60) {
  return static_cast<float>(std::exp(-6.907755 * t / t60));
}

// Linear attack then exponential decay; the usual shape of a struck or fired sound.
inline float AttackDecay(double t, double attack, double t60) {
  if (t < attack) return static_cast<float>(t / attack);
  return Decay(t - attack, t60);
}

// Exponential glide from `from` to `to` Hz with time constant `tau` seconds.
inline double Glide(double t, double from, double to, double tau) {
  return to + (from - to) * std::exp(-t / tau);
}

inline double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds `src` into `dst` from sample `at` on, growing `dst` when needed.
inline void MixInto(Buffer& dst, const Buffer& src, int at, float gain = 1.0f) {
  if (dst.size() < src.size() + at) dst.resize(src.size() + at, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

// Schroeder room: four damped combs into two all-passes. `mix` is the wet share.
Buffer Reverb(const Buffer& dry, double room, double damp, float mix, double tailSeconds);

// Removes DC, shapes the edges (short fade in, fade out) and scales the peak to `peakDb` dBFS.
void Finish(Buffer& b, double peakDb, double fadeInMs = 1.5, double fadeOutMs = 15);

// Cuts the tail after the last sample within `floorDb` of the peak (what follows is too quiet
// to hear, or to be kept at the bit depth it is stored with), fading the last `fadeSamples`
// of what stays to zero so that the sound never stops on a step.
void TrimTail(Buffer& b, double floorDb, int fadeSamples = 64);

// Soft saturation for grit without hard clipping.
inline float Drive(float x, float amount) {
  return static_cast<float>(std::tanh(x * amount) / std::tanh(amount));
}

}  // namespace sfx
