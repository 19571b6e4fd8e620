#include "Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Dsp.h"

namespace compose {

namespace {

constexpr double kC4 = 261.6256;  // pitch of note C-4 in the modules
constexpr double kTwoPi = 6.283185307179586;

// Scales float samples to 16 bits with the loudest point at `peak` of full scale.
std::vector<int16_t> ToPcm(const std::vector<double>& v, double peak) {
  double top = 0;
  for (double s : v) top = std::max(top, std::abs(s));
  double gain = top > 0 ? peak * 32767 / top : 0;
  std::vector<int16_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) out[i] = static_cast<int16_t>(std::lround(v[i] * gain));
  return out;
}

xm::Sample Drum(const std::string& name, const sfx::Buffer& b) {
  xm::Sample s;
  s.name = name;
  // Stored with 8 bits: past the last sample above half a step (about -48 dB of the peak) there
  // is nothing left to store. The fade means a one-shot never stops on a step.
  sfx::Buffer trimmed = b;
  sfx::TrimTail(trimmed, -48);
  std::vector<double> v(trimmed.begin(), trimmed.end());
  s.data = ToPcm(v, 0.95);
  s.eightBit = true;
  TuneTo(s, sfx::kRate);
  return s;
}

xm::Instrument OneShot(const std::string& name, const sfx::Buffer& b) {
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(Drum(name, b));
  return ins;
}

}  // namespace

uint16_t Tempo::Ticks(double seconds) const {
  return static_cast<uint16_t>(std::max(1L, std::lround(seconds / TickSeconds())));
}

uint16_t Tempo::Fadeout(double seconds) const {
  double ticks = std::max(1.0, seconds / TickSeconds());
  return static_cast<uint16_t>(std::clamp(std::lround(32768 / ticks), 1L, 0xFFFL));
}

xm::Sample MakeTone(const ToneSpec& spec) {
  const int loop = spec.period * spec.cycles;
  // At least one cycle of head, so every note can start with a short fade from zero.
  const int head = std::max(spec.period, static_cast<int>(spec.headSeconds * kC4 * spec.period));
  std::vector<double> v(head + loop, 0.0);
  sfx::Noise phases(spec.seed);
  for (const Unison& u : spec.unison) {
    const int cycles = spec.cycles + u.cycleOffset;
    for (const Partial& p : spec.partials) {
      const long whole = std::lround(p.ratio * cycles);
      // Partials above a quarter of the sample's own rate would only add aliasing.
      if (whole <= 0 || whole * 4 > loop) continue;
      const double step = kTwoPi * static_cast<double>(whole) / loop;
      const double phase = kTwoPi * phases.Uniform();
      const double brightness = std::min(1.0, (p.ratio - 1) / 6);
      for (int i = 0; i < head + loop; ++i) {
        double gain = u.gain * p.gain;
        if (i < head) {
          double left = 1.0 - static_cast<double>(i) / head;
          gain *= 1 + spec.headBright * brightness * left * left;
        }
        v[i] += gain * std::sin(step * ((i - head) % loop + loop) + phase);
      }
    }
  }
  xm::Sample s;
  s.name = spec.name;
  const int fade = std::min(head / 2, 48);
  for (int i = 0; i < fade; ++i) v[i] *= static_cast<double>(i) / fade;
  s.data = ToPcm(v, 0.9);
  s.loop = xm::Loop::kForward;
  s.loopStart = head;
  s.loopLength = loop;
  TuneTo(s, kC4 * spec.period);
  return s;
}

std::vector<Partial> SawPartials(int count, double corner) {
  std::vector<Partial> p;
  for (int n = 1; n <= count; ++n)
    p.push_back({static_cast<double>(n), 1.0 / n / (1 + std::pow(n / corner, 2))});
  return p;
}

std::vector<Partial> SquarePartials(int count, double corner) {
  std::vector<Partial> p;
  for (int n = 1; n <= count; n += 2)
    p.push_back({static_cast<double>(n), 1.0 / n / (1 + std::pow(n / corner, 2))});
  return p;
}

void TuneTo(xm::Sample& sample, double rateAtC4) {
  double semis = 12 * std::log2(rateAtC4 / 8363.0);
  long note = std::lround(semis);
  long fine = std::lround((semis - note) * 128);
  if (fine > 127) {
    fine -= 128;
    ++note;
  }
  sample.relativeNote = static_cast<int8_t>(note);
  sample.finetune = static_cast<int8_t>(std::clamp(fine, -128L, 127L));
}

xm::Instrument MakeInstrument(const std::string& name, xm::Sample sample, const EnvelopeShape& env,
                              const Tempo& tempo) {
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(std::move(sample));
  const uint16_t peak = static_cast<uint16_t>(std::lround(64 * env.peak));
  const uint16_t hold = static_cast<uint16_t>(std::lround(64 * env.peak * env.sustain));
  // Attacks shorter than a tick start at full level (the player ramps the first samples, so
  // this does not click); longer ones rise from silence.
  std::vector<xm::EnvelopePoint> points;
  uint16_t t = 0;
  if (env.attack >= tempo.TickSeconds()) {
    points.push_back({0, 0});
    t = tempo.Ticks(env.attack);
  }
  points.push_back({t, peak});
  t = static_cast<uint16_t>(t + tempo.Ticks(env.decay));
  if (env.sustain > 0) {
    points.push_back({t, hold});
    ins.volume.sustain = static_cast<int>(points.size()) - 1;
  } else {
    // No sustain: the note dies away by itself in three steps; key-off fades it quickly.
    points.push_back({t, static_cast<uint16_t>(peak * 0.35)});
    t = static_cast<uint16_t>(t + tempo.Ticks(env.decay * 2));
    points.push_back({t, static_cast<uint16_t>(peak * 0.08)});
    t = static_cast<uint16_t>(t + tempo.Ticks(env.decay * 2));
    points.push_back({t, 0});
  }
  ins.volume.points = points;
  ins.fadeout = tempo.Fadeout(env.release);
  return ins;
}

xm::Instrument MakeTonal(const ToneSpec& spec, const EnvelopeShape& env, const Tempo& tempo) {
  // One sample per register, each with only the partials that stay below about 10 kHz at the
  // top of its register, so high notes do not alias when the player resamples them.
  const int zoneTops[] = {59, 71, 83, 95, 107};  // MIDI note at the top of each register
  std::vector<xm::Sample> samples;
  std::vector<size_t> partialCounts;
  std::array<uint8_t, 96> keymap{};
  int zoneStart = 0;  // first MIDI note of the zone
  for (int top : zoneTops) {
    ToneSpec zone = spec;
    const double limit = 10000.0 / (kC4 * std::pow(2.0, (top - 60) / 12.0));
    zone.partials.clear();
    for (const Partial& p : spec.partials)
      if (p.ratio <= limit) zone.partials.push_back(p);
    if (zone.partials.empty()) zone.partials.push_back(spec.partials.front());
    if (partialCounts.empty() || zone.partials.size() != partialCounts.back()) {
      samples.push_back(MakeTone(zone));
      partialCounts.push_back(zone.partials.size());
    }
    // XM note n (1-based, C-0 = 1) is MIDI n + 11; the keymap is indexed by n - 1.
    for (int midi = std::max(zoneStart, 12); midi <= top && midi - 12 < 96; ++midi)
      keymap[midi - 12] = static_cast<uint8_t>(samples.size() - 1);
    zoneStart = top + 1;
  }
  xm::Instrument ins = MakeInstrument(spec.name, samples.front(), env, tempo);
  ins.samples = std::move(samples);
  ins.keymap = keymap;
  return ins;
}

xm::Instrument Lead(const Tempo& t, bool soft) {
  ToneSpec s;
  s.name = soft ? "soft lead" : "lead";
  s.period = 64;
  s.cycles = 200;
  s.unison = {{0, 1.0}, {1, 0.6}};
  if (soft) {
    // Hollow, flute-like: odd partials falling fast, a little second harmonic for warmth.
    s.partials = SquarePartials(9, 2.0);
    s.partials.push_back({2, 0.12});
  } else {
    s.partials = SawPartials(16, 7);
    for (const Partial& p : SquarePartials(9, 5)) s.partials.push_back({p.ratio, p.gain * 0.5});
  }
  s.headSeconds = 0.12;
  s.headBright = soft ? 0.5 : 1.5;
  s.seed = 3;
  xm::Instrument ins = MakeTonal(
      s, soft ? EnvelopeShape{0.07, 0.5, 0.75, 0.6} : EnvelopeShape{0.01, 0.35, 0.7, 0.3}, t);
  // Delayed vibrato, as a player would add it to a held note.
  ins.vibratoType = 0;
  ins.vibratoSweep = 80;
  ins.vibratoDepth = soft ? 3 : 4;
  ins.vibratoRate = 10;
  return ins;
}

xm::Instrument Pad(const Tempo& t, bool dark) {
  ToneSpec s;
  s.name = dark ? "dark pad" : "pad";
  s.period = 64;
  s.cycles = 150;
  s.unison = {{0, 1.0}, {1, 0.8}, {-1, 0.8}};
  s.partials = SawPartials(dark ? 12 : 20, dark ? 2.5 : 4.5);
  s.seed = 5;
  return MakeTonal(s, {0.6, 0.8, 0.8, 1.2}, t);
}

xm::Instrument Bass(const Tempo& t) {
  ToneSpec s;
  s.name = "bass";
  s.period = 128;
  s.cycles = 2;
  s.partials = SawPartials(40, 9);
  s.partials.push_back({0.5, 0.3});  // a little sub-octave for weight
  s.headSeconds = 0.1;
  s.headBright = 2.5;
  s.seed = 7;
  return MakeTonal(s, {0.004, 0.25, 0.65, 0.08}, t);
}

xm::Instrument Pluck(const Tempo& t) {
  ToneSpec s;
  s.name = "pluck";
  s.period = 64;
  s.cycles = 2;
  s.partials = SquarePartials(17, 5);
  s.partials.push_back({2, 0.2});
  s.headSeconds = 0.15;
  s.headBright = 2.0;
  s.seed = 9;
  return MakeTonal(s, {0.002, 0.18, 0.0, 0.1}, t);
}

xm::Instrument Stab(const Tempo& t) {
  ToneSpec s;
  s.name = "stab";
  s.period = 64;
  s.cycles = 100;
  s.unison = {{0, 1.0}, {1, 0.7}, {-1, 0.7}};
  s.partials = SawPartials(24, 9);
  s.headSeconds = 0.08;
  s.headBright = 1.5;
  s.seed = 11;
  return MakeTonal(s, {0.003, 0.12, 0.0, 0.06}, t);
}

xm::Instrument Bell(const Tempo& t) {
  ToneSpec s;
  s.name = "bell";
  s.period = 64;
  s.cycles = 100;
  // Slightly stretched partials give the metallic shimmer of a struck bar.
  s.partials = {{1, 1.0}, {2, 0.35}, {3.0, 0.2}, {4.16, 0.25}, {5.43, 0.12}, {6.79, 0.08}};
  s.headSeconds = 0.1;
  s.headBright = 2.0;
  s.seed = 13;
  return MakeTonal(s, {0.002, 0.7, 0.0, 0.5}, t);
}

xm::Instrument Strings(const Tempo& t) {
  ToneSpec s;
  s.name = "strings";
  s.period = 64;
  s.cycles = 200;
  s.unison = {{0, 1.0}, {1, 0.7}, {-1, 0.7}, {2, 0.4}};
  s.partials = SawPartials(18, 4);
  // A soft body resonance around the fourth and fifth partials.
  s.partials[3].gain *= 1.8;
  s.partials[4].gain *= 1.5;
  s.seed = 15;
  return MakeTonal(s, {0.9, 1.0, 0.85, 1.5}, t);
}

xm::Instrument Kick(const Tempo&, bool deep) {
  using namespace sfx;
  Osc body, click;
  Noise noise(101);
  Svf lp;
  const double length = deep ? 0.9 : 0.45;
  Buffer b(Samples(length));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = deep ? Glide(t, 120, 41, 0.06) : Glide(t, 160, 48, 0.035);
    float tone = body.Sine(hz) * AttackDecay(t, 0.001, deep ? 0.8 : 0.4);
    float tap = lp.Low(noise.Next(), 3000) * Decay(t, 0.01) * 0.6f;
    float knock = click.Sine(1200) * Decay(t, 0.006) * 0.3f;
    b[i] = Drive(tone * 1.2f, 1.5f) + tap + knock;
  }
  return OneShot(deep ? "deep kick" : "kick", b);
}

xm::Instrument Snare(const Tempo&) {
  using namespace sfx;
  Osc tone1, tone2;
  Noise noise(103);
  Svf hp, bp;
  Buffer b(Samples(0.35));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float n = noise.Next();
    float wires = (hp.High(n, 1500) * 0.8f + bp.Band(n, 4500, 1.2) * 0.6f) * Decay(t, 0.22);
    float drum =
        (tone1.Sine(Glide(t, 240, 180, 0.02)) + 0.5f * tone2.Triangle(330)) * Decay(t, 0.09);
    b[i] = wires + drum * 0.7f;
  }
  return OneShot("snare", b);
}

namespace {

// Six detuned square waves through a high-pass: the classic metallic hat and cymbal body.
sfx::Buffer Metal(uint32_t seed, double length, double t60, double cutoff) {
  using namespace sfx;
  const double freqs[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Osc oscs[6];
  Noise noise(seed);
  Svf hp, hp2;
  Buffer b(Samples(length));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float metal = 0;
    for (int k = 0; k < 6; ++k) metal += oscs[k].Square(freqs[k] * 1.7);
    float v = metal * 0.12f + noise.Next() * 0.6f;
    b[i] = hp2.High(hp.High(v, cutoff), cutoff) * AttackDecay(t, 0.0008, t60);
  }
  return b;
}

}  // namespace

xm::Instrument ClosedHat(const Tempo&) {
  return OneShot("closed hat", Metal(107, 0.09, 0.06, 7000));
}

xm::Instrument OpenHat(const Tempo&) {
  return OneShot("open hat", Metal(109, 0.5, 0.4, 6000));
}

xm::Instrument Crash(const Tempo&) {
  sfx::Buffer b = Metal(111, 2.2, 1.9, 3500);
  sfx::Noise noise(112);
  sfx::Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / sfx::kRate;
    b[i] += lp.Low(noise.Next(), 9000) * sfx::AttackDecay(t, 0.002, 1.4) * 0.25f;
  }
  return OneShot("crash", b);
}

xm::Instrument Tom(const Tempo&) {
  using namespace sfx;
  Osc body;
  Noise noise(113);
  Svf lp;
  Buffer b(Samples(0.5));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] = body.Sine(Glide(t, 190, 110, 0.08)) * AttackDecay(t, 0.001, 0.45) +
           lp.Low(noise.Next(), 2000) * Decay(t, 0.03) * 0.3f;
  }
  return OneShot("tom", b);
}

}  // namespace compose
