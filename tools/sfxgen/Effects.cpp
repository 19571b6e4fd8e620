#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {

// A burst of filtered noise with a falling cutoff and a sinking sub-bass thump: the common
// body of every explosion. Bigger `size` means a lower, longer and heavier blast.
Buffer Blast(uint32_t seed, double size, double length) {
  Noise noise(seed);
  Noise crackle(seed * 7 + 1);
  Osc thump;
  Svf body, rumble, rumble2, crack;
  float brown = 0;
  Buffer b(Samples(length));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float n = noise.Next();
    brown = brown * 0.985f + n * 0.06f;
    // Bright crack in the first few milliseconds.
    float crackPart = crack.High(n, 2500) * Decay(t, 0.05 * size) * 0.6f;
    // Mid body whose cutoff falls as the fireball cools.
    double cutoff = Glide(t, 4200 / std::sqrt(size), 260 / size, 0.12 * size);
    float bodyPart = body.Low(n, cutoff, 0.9) * AttackDecay(t, 0.004, 0.55 * size);
    // Low rumble that outlasts the body.
    float rumblePart =
        rumble2.Low(rumble.Low(brown, 140), 110) * 6.0f * AttackDecay(t, 0.03 * size, 1.1 * size);
    // Sinking sine for the chest punch.
    float thumpPart =
        thump.Sine(Glide(t, 95, 38, 0.09 * size)) * AttackDecay(t, 0.002, 0.45 * size);
    // Sparse debris crackles scattered through the tail.
    float debris = 0;
    if (crackle.Uniform() < 0.0025 * Decay(t, 0.9 * size)) debris = crackle.Next() * 0.8f;
    b[i] = crackPart + bodyPart * 1.2f + rumblePart + thumpPart * 0.9f + debris;
  }
  // Debris clicks are single samples; soften them through the body filter's neighbour.
  Svf soften;
  for (float& s : b) s = soften.Low(s, 6000);
  return b;
}

}  // namespace

// Menu click: a short bright tick over a tiny low knock.
Buffer MenuClick() {
  Noise noise(11);
  Osc tick, knock;
  Svf bp;
  Buffer b(Samples(0.07));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float click = bp.Band(noise.Next(), 3200, 2.5) * Decay(t, 0.012) * 1.5f;
    float tone = tick.Sine(1850) * Decay(t, 0.03) * 0.5f;
    float low = knock.Sine(Glide(t, 420, 180, 0.01)) * Decay(t, 0.04) * 0.5f;
    b[i] = click + tone + low;
  }
  Finish(b, -1.5, 0.3, 8);
  return b;
}

// Player's light cannon: a quick "pew" with a falling square and a puff of noise.
Buffer LightCannon() {
  Noise noise(21);
  Osc a, b2;
  Svf lp, puff;
  Buffer b(Samples(0.2));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = Glide(t, 1500, 260, 0.035);
    float tone = 0.6f * a.Square(hz, 0.3) + 0.4f * b2.Saw(hz * 1.01);
    tone = lp.Low(tone, Glide(t, 7000, 900, 0.05), 1.2) * AttackDecay(t, 0.002, 0.16);
    float air = puff.Band(noise.Next(), Glide(t, 5000, 1500, 0.03), 1.0) * Decay(t, 0.06);
    b[i] = tone + air * 0.5f;
  }
  Finish(b, -4.0, 0.5, 10);
  return b;
}

// Heavy plasma shot: a low, growling saw falling in pitch with a surge of band-passed noise.
Buffer PlasmaShot() {
  Noise noise(31);
  Osc saw1, saw2, sub, wobble;
  Svf lp, whoosh;
  Buffer b(Samples(0.55));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = Glide(t, 420, 70, 0.12);
    double fm = 1 + 0.08 * wobble.Sine(31);
    float tone = 0.5f * saw1.Saw(hz * fm) + 0.5f * saw2.Saw(hz * 1.503 * fm);
    tone = lp.Low(tone, Glide(t, 5000, 400, 0.1), 2.0);
    float body = Drive(tone * AttackDecay(t, 0.004, 0.45) * 1.5f, 2.0f);
    float low = sub.Sine(hz * 0.5) * AttackDecay(t, 0.004, 0.35) * 0.7f;
    float air = whoosh.Band(noise.Next(), Glide(t, 3500, 600, 0.08), 0.8) * Decay(t, 0.25);
    b[i] = body + low + air * 0.8f;
  }
  Finish(b, -2.5, 0.5, 25);
  return b;
}

// Fast laser: a thin, high zap with a ring-modulated edge, very short so rapid fire stays clean.
Buffer FastLaser() {
  Osc carrier, ring, body;
  Svf hp;
  Buffer b(Samples(0.16));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = Glide(t, 3400, 700, 0.03);
    float zap = carrier.Square(hz, 0.5) * (0.6f + 0.4f * ring.Sine(hz * 0.5));
    float core = body.Sine(hz * 0.5);
    float v = hp.High(0.5f * zap + 0.6f * core, 300);
    b[i] = v * AttackDecay(t, 0.001, 0.13);
  }
  Finish(b, -5.0, 0.3, 8);
  return b;
}

// Enemy laser: a buzzing, downward "tyoo" with vibrato; darker than the player's shots.
Buffer EnemyLaser() {
  Osc saw, saw2, vib;
  Svf bp;
  Buffer b(Samples(0.32));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = Glide(t, 1100, 180, 0.09) * (1 + 0.03 * vib.Sine(45));
    float tone = 0.6f * saw.Saw(hz) + 0.4f * saw2.Saw(hz * 0.497);
    float v = bp.Band(tone, Glide(t, 2600, 500, 0.1), 3.0) * 2.0f;
    b[i] = Drive(v, 1.5f) * AttackDecay(t, 0.003, 0.26);
  }
  Finish(b, -5.0, 0.5, 15);
  return b;
}

// Small explosion: a short noise pop with a quick thump.
Buffer SmallExplosion() {
  Buffer b = Blast(41, 0.55, 0.8);
  Finish(b, -3.0, 0.5, 40);
  return b;
}

// Big explosion (the bomb): heavy blast with a room tail.
Buffer BigExplosion() {
  Buffer b = Blast(51, 1.3, 2.0);
  // A second, smaller burst right behind the first makes it roll.
  Buffer second = Blast(52, 0.8, 1.2);
  MixInto(b, second, Samples(0.11), 0.6f);
  b = Reverb(b, 0.8, 0.4, 0.25f, 0.6);
  Finish(b, -1.0, 0.5, 120);
  return b;
}

// Enemy ship bursting: a mid blast with a metallic ring and a shower of crackles.
Buffer EnemyBurst() {
  Buffer b = Blast(61, 0.8, 1.1);
  Noise noise(62);
  Osc m1, m2, m3;
  Svf crush;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Inharmonic partials like torn hull plates, sinking a little as they ring.
    double drop = Glide(t, 1.0, 0.85, 0.2);
    float metal =
        m1.Sine(523 * drop) * 0.5f + m2.Sine(1291 * drop) * 0.35f + m3.Sine(2177 * drop) * 0.25f;
    b[i] += metal * AttackDecay(t, 0.002, 0.45) * 0.6f;
    float grit = crush.Band(noise.Next(), 1800, 1.5);
    b[i] += grit * Decay(t, 0.3) * 0.4f;
  }
  Finish(b, -2.0, 0.5, 50);
  return b;
}

// Station explosion: a chain of detonations over a long, deep rumble and a big room.
Buffer StationExplosion() {
  Buffer b = Blast(71, 1.8, 3.6);
  const struct {
    double at, size, gain;
  } chain[] = {{0.35, 0.9, 0.7}, {0.75, 1.1, 0.8}, {1.2, 0.7, 0.55}, {1.65, 1.4, 0.75}};
  uint32_t seed = 72;
  for (const auto& c : chain)
    MixInto(b, Blast(seed++, c.size, 2.0 * c.size), Samples(c.at), c.gain);
  b = Reverb(b, 0.86, 0.45, 0.3f, 1.2);
  Finish(b, -1.0, 0.5, 300);
  return b;
}

// Prize pick-up: two quick bell notes going up a fifth, sparkling in a small room.
Buffer PickupChime() {
  Buffer dry(Samples(0.45), 0.0f);
  const struct {
    double at;
    int note;
  } notes[] = {{0.0, 88}, {0.07, 95}};  // E6, B6
  for (const auto& n : notes) {
    Osc carrier, mod;
    double hz = NoteHz(n.note);
    Buffer v(Samples(0.38));
    for (size_t i = 0; i < v.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      // Two-operator FM with a decaying index: a glassy bell.
      double index = 2.2 * Decay(t, 0.15);
      float m = mod.Sine(hz * 3.5);
      float c = static_cast<float>(std::sin(2 * kPi * (carrier.phase()) + index * m));
      carrier.Sine(hz);
      v[i] = c * AttackDecay(t, 0.002, 0.32);
    }
    MixInto(dry, v, Samples(n.at), 0.6f);
  }
  Buffer b = Reverb(dry, 0.7, 0.3, 0.2f, 0.25);
  Finish(b, -5.0, 0.3, 30);
  return b;
}

// Level start: a rising jump-gate whoosh that lands on a bright open chord.
Buffer LevelStart() {
  Noise noise(81);
  Svf sweep;
  Osc riser1, riser2;
  const double whooshLength = 1.1;
  Buffer b(Samples(2.8), 0.0f);
  for (int i = 0; i < Samples(whooshLength); ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = t / whooshLength;
    double cutoff = 300 * std::pow(25.0, u);
    float air = sweep.Band(noise.Next(), cutoff, 2.0) * static_cast<float>(u * u);
    double hz = 110 * std::pow(8.0, u);
    float rise = (riser1.Saw(hz) + riser2.Saw(hz * 1.007)) * 0.15f * static_cast<float>(u);
    b[i] = air * 1.4f + rise;
  }
  // The chord: A major with an added ninth, spread across three octaves.
  const int chord[] = {57, 64, 69, 71, 73, 76};
  for (size_t k = 0; k < std::size(chord); ++k) {
    Osc o1, o2;
    Svf lp;
    double hz = NoteHz(chord[k]);
    double start = whooshLength + 0.02 * k;
    Buffer v(Samples(1.6));
    for (size_t i = 0; i < v.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      float tone = 0.5f * o1.Saw(hz) + 0.5f * o2.Saw(hz * 1.004);
      v[i] = lp.Low(tone, Glide(t, 6000, 1500, 0.35)) * AttackDecay(t, 0.005, 2.6);
    }
    MixInto(b, v, Samples(start), 0.4f);
  }
  b = Reverb(b, 0.82, 0.35, 0.3f, 0.8);
  Finish(b, -2.0, 2, 200);
  return b;
}

// Level complete: a short brass fanfare, three pickup notes then a held major chord.
Buffer Fanfare() {
  Buffer b(Samples(2.6), 0.0f);
  struct Note {
    double at, length;
    int midi;
    float gain;
  };
  const double beat = 0.15;
  const Note notes[] = {
      {0 * beat, 0.12, 67, 0.8f}, {1 * beat, 0.12, 67, 0.8f}, {2 * beat, 0.12, 67, 0.8f},
      {3 * beat, 0.45, 72, 1.0f}, {6 * beat, 0.14, 71, 0.8f}, {7 * beat, 0.14, 72, 0.85f},
      {8 * beat, 1.1, 76, 1.0f},  {8 * beat, 1.1, 72, 0.7f},  {8 * beat, 1.1, 67, 0.6f},
      {8 * beat, 1.1, 48, 0.7f},  {3 * beat, 0.45, 60, 0.6f}, {3 * beat, 0.45, 64, 0.5f},
  };
  for (const auto& n : notes) {
    Osc o1, o2, vib;
    Svf lp;
    double hz = NoteHz(n.midi);
    Buffer v(Samples(n.length + 0.15));
    for (size_t i = 0; i < v.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      // Brass: the filter opens with the breath and a touch of late vibrato.
      double vibrato = 1 + 0.004 * vib.Sine(5.5) * std::min(1.0, t / 0.3);
      float tone = 0.55f * o1.Saw(hz * vibrato) + 0.45f * o2.Saw(hz * 1.003 * vibrato);
      double open = t < 0.04 ? t / 0.04 : 1.0 - 0.35 * std::min(1.0, (t - 0.04) / 0.3);
      float sound = lp.Low(tone, 400 + 3200 * open, 0.8);
      float env =
          t < n.length ? std::min(1.0f, static_cast<float>(t / 0.015)) : Decay(t - n.length, 0.12);
      v[i] = sound * env;
    }
    MixInto(b, v, Samples(n.at), 0.2f * n.gain);
  }
  // A timpani roll under the final chord.
  Osc timp;
  Noise noise(91);
  Svf tl;
  Buffer drum(Samples(1.3));
  for (size_t i = 0; i < drum.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    drum[i] = (timp.Sine(Glide(t, 110, 87, 0.05)) + tl.Low(noise.Next(), 400) * 0.5f) *
              AttackDecay(t, 0.003, 1.0);
  }
  MixInto(b, drum, Samples(8 * beat), 0.35f);
  b = Reverb(b, 0.8, 0.4, 0.25f, 0.7);
  Finish(b, -2.0, 1, 150);
  return b;
}

const std::vector<Effect>& AllEffects() {
  static const std::vector<Effect> effects = {
      {"BULLET06.wav", MenuClick},    {"fly_fire.wav", LightCannon},
      {"explode1.wav", BigExplosion}, {"explosion.wav", SmallExplosion},
      {"laser.wav", EnemyLaser},      {"MUS_36.wav", Fanfare},
      {"intro.wav", LevelStart},      {"CLICK4.wav", PickupChime},
      {"fire.wav", PlasmaShot},       {"laser_s.wav", FastLaser},
      {"Explosion3.wav", EnemyBurst}, {"us_explosion1.wav", StationExplosion},
  };
  return effects;
}

}  // namespace sfx
