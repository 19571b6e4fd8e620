// The composer's parts: the XM writer read back by the module player, the writer's limits,
// the tuning and loops of the synthesised instruments, and the composition language.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Instruments.h"
#include "Score.h"
#include "Xm.h"

namespace {

xm::Module TinyModule() {
  xm::Module m;
  m.name = "tiny";
  m.channels = 2;
  m.speed = 6;
  m.bpm = 125;
  xm::Pattern p;
  p.rows = 4;
  p.cells.resize(8);
  p.cells[0] = {49, 1, 0x40, 0x08, 0x30};  // C-4, instrument 1, volume 48, pan 0x30
  p.cells[3] = {0, 0, 0x20, 0, 0};         // volume column only
  p.cells[4] = {xm::kKeyOff, 0, 0, 0, 0};
  p.cells[7] = {0, 0, 0, 0x0A, 0x0F};  // effect only
  m.patterns = {p, p};
  m.orders = {0, 1, 0};
  m.restart = 1;
  xm::Instrument ins;
  ins.name = "square";
  xm::Sample s;
  s.name = "square";
  for (int i = 0; i < 64; ++i) s.data.push_back(i < 32 ? 12000 : -12000);
  s.loop = xm::Loop::kForward;
  s.loopStart = 0;
  s.loopLength = 64;
  ins.samples.push_back(s);
  ins.volume.points = {{0, 64}, {10, 32}};
  ins.volume.sustain = 1;
  ins.fadeout = 512;
  m.instruments.push_back(ins);
  return m;
}

TEST(SoundDataXmWriter, HeaderAndCellsReadBackThroughThePlayer) {
  std::vector<uint8_t> bytes = xm::Write(TinyModule());
  ASSERT_GT(bytes.size(), 336u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
  EXPECT_EQ(bytes[37], 0x1A);
  EXPECT_EQ(bytes[58] | bytes[59] << 8, 0x0104);
  EXPECT_EQ(bytes[60] | bytes[61] << 8, 276);
  EXPECT_EQ(bytes[66] | bytes[67] << 8, 1);  // restart position

  openmpt::module mod(bytes);
  EXPECT_EQ(mod.get_metadata("title"), "tiny");
  EXPECT_EQ(mod.get_num_channels(), 2);
  EXPECT_EQ(mod.get_num_orders(), 3);
  EXPECT_EQ(mod.get_num_patterns(), 2);
  EXPECT_EQ(mod.get_num_instruments(), 1);
  EXPECT_EQ(mod.get_num_samples(), 1);
  using C = openmpt::module;
  auto cmd = [&](int row, int ch, int what) {
    return int(mod.get_pattern_row_channel_command(1, row, ch, what));
  };
  // The player numbers notes from C-(-1), one octave below the file's C-0.
  EXPECT_EQ(cmd(0, 0, C::command_note), 49 + 12);
  EXPECT_EQ(cmd(0, 0, C::command_instrument), 1);
  EXPECT_EQ(cmd(0, 0, C::command_volume), 48);
  EXPECT_EQ(cmd(0, 1, C::command_note), 0);
  EXPECT_EQ(cmd(1, 1, C::command_volume), 16);
  EXPECT_EQ(cmd(2, 0, C::command_note), 255);  // key-off
  EXPECT_EQ(cmd(3, 1, C::command_parameter), 0x0F);
  // Orders 0, 1, 0 with restart at 1: the loop section is 8 rows, the whole 12.
  EXPECT_NEAR(mod.get_duration_seconds(), 12 * 6 * 2.5 / 125, 0.01);
}

TEST(SoundDataXmWriter, RefusesModulesOutsideTheFormat) {
  struct Case {
    const char* what;
    void (*spoil)(xm::Module&);
  } cases[] = {
      {"odd channel count", [](xm::Module& m) { m.channels = 3; }},
      {"no orders", [](xm::Module& m) { m.orders.clear(); }},
      {"order names a missing pattern", [](xm::Module& m) { m.orders.push_back(7); }},
      {"restart past the orders", [](xm::Module& m) { m.restart = 3; }},
      {"pattern cells do not match rows", [](xm::Module& m) { m.patterns[0].rows = 5; }},
      {"loop past the sample end",
       [](xm::Module& m) { m.instruments[0].samples[0].loopLength = 65; }},
      {"envelope ticks not rising",
       [](xm::Module& m) { m.instruments[0].volume.points[1].tick = 0; }},
      {"keymap names a missing sample", [](xm::Module& m) { m.instruments[0].keymap[5] = 1; }},
      {"sustain past the envelope points",
       [](xm::Module& m) { m.instruments[0].volume.sustain = 2; }},
      {"tempo out of range", [](xm::Module& m) { m.bpm = 20; }},
  };
  for (const Case& c : cases) {
    xm::Module m = TinyModule();
    c.spoil(m);
    EXPECT_THROW(xm::Write(m), std::invalid_argument) << c.what;
  }
}

// Pitch of a mono render by autocorrelation with parabolic refinement of the best lag.
double MeasurePitch(const std::vector<float>& x, int rate, double lowHz, double highHz) {
  int minLag = int(rate / highHz), maxLag = int(rate / lowHz) + 1;
  std::vector<double> r(maxLag + 2, 0);
  const size_t n = x.size() - maxLag - 2;
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    for (size_t i = 0; i < n; ++i) r[lag] += double(x[i]) * x[i + lag];
  int best = minLag;
  for (int lag = minLag; lag <= maxLag; ++lag)
    if (r[lag] > r[best]) best = lag;
  double a = r[best - 1], b = r[best], c = r[best + 1];
  double shift = (a - c) / (2 * (a - 2 * b + c));
  return rate / (best + shift);
}

// Plays one held note of `instrument` and measures what the player makes of it.
double RenderedPitch(const xm::Instrument& instrument, int midi, double lowHz, double highHz) {
  xm::Module m;
  m.channels = 2;
  m.bpm = 125;
  xm::Pattern p;
  p.rows = 64;
  p.cells.resize(128);
  p.cells[0] = {static_cast<uint8_t>(midi - 11), 1, 0x50, 0, 0};
  m.patterns = {p};
  m.orders = {0};
  m.instruments = {instrument};
  openmpt::module mod(xm::Write(m));
  const int rate = 48000;
  std::vector<float> skip(rate / 2), x(rate / 2);
  mod.read(rate, skip.size(), skip.data());  // past the attack
  mod.read(rate, x.size(), x.data());
  return MeasurePitch(x, rate, lowHz, highHz);
}

TEST(SoundDataInstruments, NotesSoundAtTheirPitchInEveryRegister) {
  const compose::Tempo tempo{120};
  struct Case {
    const char* name;
    xm::Instrument instrument;
    int midi;
  } cases[] = {
      {"bass A1", compose::Bass(tempo), 33},
      {"bass A2", compose::Bass(tempo), 45},
      {"lead A4", compose::Lead(tempo, false), 69},
      {"lead E6", compose::Lead(tempo, false), 88},
      {"soft lead C5", compose::Lead(tempo, true), 72},
      {"pad A3", compose::Pad(tempo, false), 57},
      {"strings G4", compose::Strings(tempo), 67},
      {"pluck D5", compose::Pluck(tempo), 74},
      {"stab C4", compose::Stab(tempo), 60},
  };
  for (const Case& c : cases) {
    double expected = 440.0 * std::pow(2.0, (c.midi - 69) / 12.0);
    double got = RenderedPitch(c.instrument, c.midi, expected / 1.5, expected * 1.5);
    // A quarter of a semitone: detuned unison voices may pull a little, a wrong note cannot hide.
    EXPECT_NEAR(got / expected, 1.0, 0.015) << c.name << ": " << got << " Hz for " << expected;
  }
}

TEST(SoundDataInstruments, SampleLoopsJoinWithoutASeam) {
  const compose::Tempo tempo{120};
  for (const xm::Instrument& ins :
       {compose::Lead(tempo, false), compose::Lead(tempo, true), compose::Pad(tempo, true),
        compose::Bass(tempo), compose::Pluck(tempo), compose::Stab(tempo), compose::Bell(tempo),
        compose::Strings(tempo)}) {
    for (const xm::Sample& s : ins.samples) {
      SCOPED_TRACE(ins.name + " / " + s.name);
      ASSERT_EQ(s.loop, xm::Loop::kForward);
      ASSERT_LE(s.loopStart + s.loopLength, s.data.size());
      // The step from the loop's last sample back to its first must look like any other step.
      int largest = 0;
      for (size_t i = s.loopStart + 1; i < s.loopStart + s.loopLength; ++i)
        largest = std::max(largest, std::abs(s.data[i] - s.data[i - 1]));
      int seam = std::abs(s.data[s.loopStart] - s.data[s.loopStart + s.loopLength - 1]);
      EXPECT_LE(seam, largest);
      // With a head, the loop must also continue it: the sample before the loop start is
      // where the loop's last sample leads.
      if (s.loopStart > 0) {
        EXPECT_NEAR(s.data[s.loopStart - 1], s.data[s.loopStart + s.loopLength - 1], 2);
      }
    }
    // Every note maps to a real sample.
    for (uint8_t k : ins.keymap) EXPECT_LT(k, ins.samples.size());
  }
}

TEST(SoundDataScore, NotesAndChordsParse) {
  struct NoteCase {
    const char* text;
    int midi;
  } notes[] = {{"C4", 60},  {"A4", 69},  {"Bb3", 58}, {"C#5", 73},
               {"Cb4", 59}, {"B#3", 60}, {"F#6", 90}, {"E1", 28}};
  for (const NoteCase& c : notes) EXPECT_EQ(compose::ParseNote(c.text), c.midi) << c.text;
  for (const char* bad : {"H4", "C", "", "c4"})
    EXPECT_THROW(compose::ParseNote(bad), std::invalid_argument) << bad;
  EXPECT_THROW(compose::ParseChord("Cxyz"), std::invalid_argument);

  // Close voicings stay inside the window and hold the chord's tones.
  struct VoiceCase {
    const char* chord;
    int low;
    std::vector<int> notes;
  } voicings[] = {{"Dm", 57, {57, 62, 65}},  // A3 D4 F4
                  {"Bb", 57, {58, 62, 65}},  // Bb3 D4 F4
                  {"C7", 60, {60, 64, 70}},  // fifth dropped for three voices
                  {"A", 57, {57, 61, 64}},
                  {"G5", 43, {43, 50}}};
  for (const VoiceCase& c : voicings)
    EXPECT_EQ(compose::Voicing(compose::ParseChord(c.chord), c.low, int(c.notes.size())), c.notes)
        << c.chord;
}

TEST(SoundDataScore, MelodyWritesNotesRestsAndHolds) {
  compose::Score s(2, 32);
  int end = s.Melody(0, 4, 1, "A4:4 _:2 r:2 C5:8@32", 64);
  EXPECT_EQ(end, 20);
  EXPECT_EQ(s.At(0, 4).note, 69 - 11);
  EXPECT_EQ(s.At(0, 4).volume, 0x10 + 64);
  EXPECT_TRUE(s.At(0, 8).Empty());  // the hold writes nothing
  EXPECT_EQ(s.At(0, 10).note, xm::kKeyOff);
  EXPECT_EQ(s.At(0, 12).note, 72 - 11);
  EXPECT_EQ(s.At(0, 12).volume, 0x10 + 32);
  EXPECT_THROW(s.Melody(0, 0, 1, "A4", 64), std::invalid_argument);

  // Notes running past the end of the score are dropped, not wrapped to the start.
  s.Melody(1, 30, 1, "A4:4 B4:4", 64);
  EXPECT_TRUE(s.At(1, 2).Empty());

  // Patterns carry the channel's panning on every struck note.
  s.SetPan(0, 40);
  std::vector<xm::Pattern> patterns = s.Patterns(16);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[0].cells[4 * 2].effect, 0x08);
  EXPECT_EQ(patterns[0].cells[4 * 2].param, 40);
}

}  // namespace
