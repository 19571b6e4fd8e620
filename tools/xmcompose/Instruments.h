// Synthesised instruments for the modules. Tonal instruments are additive: every partial
// completes a whole number of cycles in the sample loop, so loops are seamless; an unlooped
// head before the loop carries the brighter attack. Drums are one-shot samples.
#pragma once

#include <string>
#include <vector>

#include "Xm.h"

namespace compose {

// Envelope timing is given in seconds and converted to ticks of the module's tempo.
struct Tempo {
  int bpm;
  double TickSeconds() const { return 2.5 / bpm; }
  uint16_t Ticks(double seconds) const;
  // Fadeout value that silences a released note in about `seconds`.
  uint16_t Fadeout(double seconds) const;
};

// One oscillator of a stacked (unison) voice: its detune in cycles per loop and its level.
struct Unison {
  int cycleOffset;
  double gain;
};

struct Partial {
  double ratio;  // frequency relative to the fundamental; rounded to whole cycles per loop
  double gain;
};

struct ToneSpec {
  std::string name;
  int period = 64;   // samples per cycle of the fundamental
  int cycles = 100;  // cycles of the fundamental in the loop; detune resolution is 1/cycles
  std::vector<Unison> unison = {{0, 1.0}};
  std::vector<Partial> partials;
  double headSeconds = 0;  // length of the unlooped head at the C-4 playback rate
  double headBright = 0;   // extra level of upper partials at the very start of the head
  uint32_t seed = 1;       // partial phases
};

xm::Sample MakeTone(const ToneSpec& spec);

// Partials of a band-limited sawtooth (1/n), square (odd 1/n) and their blend, with a
// gentle low-pass roll-off above `corner` harmonics.
std::vector<Partial> SawPartials(int count, double corner);
std::vector<Partial> SquarePartials(int count, double corner);

// Sets relative note and finetune so that note C-4 plays the sample at `rateAtC4` Hz.
void TuneTo(xm::Sample& sample, double rateAtC4);

struct EnvelopeShape {
  double attack, decay, sustain, release;  // seconds, seconds, level 0..1, seconds
  double peak = 1.0;
};

// Builds an instrument around `sample` with an ADSR volume envelope (sustain held until
// key-off, then faded out over `release`). sustain 0 gives a plucked shape that dies alone.
xm::Instrument MakeInstrument(const std::string& name, xm::Sample sample, const EnvelopeShape& env,
                              const Tempo& tempo);

// A tonal instrument with one sample per register (see MakeTone) and the given envelope.
xm::Instrument MakeTonal(const ToneSpec& spec, const EnvelopeShape& env, const Tempo& tempo);

// The instrument set. Each returns a finished instrument for the given tempo.
xm::Instrument Lead(const Tempo& t, bool soft);
xm::Instrument Pad(const Tempo& t, bool dark);
xm::Instrument Bass(const Tempo& t);
xm::Instrument Pluck(const Tempo& t);
xm::Instrument Stab(const Tempo& t);
xm::Instrument Bell(const Tempo& t);
xm::Instrument Strings(const Tempo& t);
xm::Instrument Kick(const Tempo& t, bool deep);
xm::Instrument Snare(const Tempo& t);
xm::Instrument ClosedHat(const Tempo& t);
xm::Instrument OpenHat(const Tempo& t);
xm::Instrument Crash(const Tempo& t);
xm::Instrument Tom(const Tempo& t);

}  // namespace compose
