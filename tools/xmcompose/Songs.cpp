#include "Songs.h"

#include "Instruments.h"
#include "Score.h"

namespace compose {

namespace {

constexpr int kBar = 16;      // rows per bar: four beats of four rows
constexpr int kSection = 64;  // one pattern: four bars

xm::Module Assemble(const std::string& name, const Score& score, int bpm, int restartSection,
                    std::vector<xm::Instrument> instruments) {
  xm::Module m;
  m.name = name;
  m.channels = score.channels();
  m.speed = 6;
  m.bpm = bpm;
  m.patterns = score.Patterns(kSection);
  for (size_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(static_cast<uint8_t>(i));
  m.restart = restartSection;
  m.instruments = std::move(instruments);
  return m;
}

}  // namespace

// Menu theme, D minor, 96 beats a minute: a wide, slow-moving synth anthem. The lead is
// echoed a dotted eighth later on the opposite side, the pads move by the nearest voice.
// Intro, A, A', B, B' (climax on the dominant), A'' (an octave up), then a quiet bridge
// whose closing fill leads back into A.
xm::Module MenuTheme() {
  const Tempo tempo{96};
  enum { kLead = 1, kPad, kBass, kPluck, kBell, kKick, kSnare, kHat, kOpenHat, kCrash, kTom };
  enum { chLead, chEcho, chPad, chBass = 5, chArp, chKick, chSnare, chHats };
  Score s(10, 7 * kSection);
  s.SetMaster(1.12);
  s.SetGain(kLead, 0.8);
  s.SetGain(kPad, 0.42);
  s.SetGain(kBass, 0.75);
  s.SetGain(kPluck, 0.4);
  s.SetGain(kBell, 0.45);
  s.SetGain(kKick, 0.85);
  s.SetGain(kSnare, 0.8);
  s.SetGain(kHat, 0.55);
  s.SetGain(kOpenHat, 0.35);
  s.SetGain(kCrash, 0.45);
  s.SetGain(kTom, 0.6);
  s.SetPan(chLead, 112);
  s.SetPan(chEcho, 176);
  s.SetPan(chPad, 64);
  s.SetPan(chPad + 2, 192);
  s.SetPan(chArp, 180);
  s.SetPan(chHats, 150);

  const Progression home{{"Dm", "Bb", "F", "C"}};
  const Progression turn{{"Dm", "Bb", "Gm", "A"}};
  const Progression lift{{"Bb", "C", "Dm", "Dm"}};
  const Progression peak{{"Gm", "Bb", "C", "A"}};

  // Section 0: intro. Pads and a slow bell figure; the bass and kick arrive halfway.
  int at = 0;
  s.Pads(chPad, 3, at, kPad, home, 57, 60);
  s.Arpeggio(chArp, at, kBell, home, 62, "0213", 4, 56);
  s.Bassline(chBass, at + 2 * kBar, kBass, {{"F", "C"}}, 2, "R...............", 50);
  s.Drums(chKick, at + 2 * kBar, 2 * kBar, kKick, "x...............", 44);
  s.Drums(chHats, at + 3 * kBar, kBar, kHat, "..x...x...x...x.", 36);

  // Section 1: A.
  at = kSection;
  s.Melody(chLead, at, kLead, "D5:6 E5:2 F5:4 A5:4  G5:8 F5:4 D5:4  C5:6 D5:2 F5:4 C5:4  E5:12 r:4",
           52);
  s.Pads(chPad, 3, at, kPad, home, 57, 60);
  s.Bassline(chBass, at, kBass, home, 2, "R.......R.....5.", 56);
  s.Arpeggio(chArp, at, kPluck, home, 62, "0121", 2, 50);
  s.Drums(chKick, at, kSection, kKick, "x.......x.......", 54);
  s.Drums(chSnare, at, kSection, kSnare, "........x.......", 44);
  s.Drums(chHats, at, kSection, kHat, "x.x.x.x.x.x.x.x.", 30);
  s.Drums(chHats, at, 1, kCrash, "x", 56);

  // Section 2: A', turning to the dominant.
  at = 2 * kSection;
  s.Melody(chLead, at, kLead,
           "D5:6 E5:2 F5:4 A5:4  Bb5:8 A5:4 G5:4  G5:6 F5:2 D5:4 Bb4:4  C#5:8 E5:8", 54);
  s.Pads(chPad, 3, at, kPad, turn, 57, 60);
  s.Bassline(chBass, at, kBass, turn, 2, "R.....R.R.....5.", 56);
  s.Arpeggio(chArp, at, kPluck, turn, 62, "0121", 2, 50);
  s.Drums(chKick, at, kSection, kKick, "x.......x.x.....", 54);
  s.Drums(chSnare, at, kSection, kSnare, "........x.......", 48);
  s.Drums(chHats, at, kSection, kHat, "x.xxx.x.x.xxx.x.", 30);
  s.Drums(chSnare, at + 3 * kBar + 12, 4, kSnare, "xoxx", 40);

  // Section 3: B, lifting into the relative major.
  at = 3 * kSection;
  s.Melody(chLead, at, kLead,
           "F5:4 Bb5:4 D6:8  C6:4 Bb5:4 A5:4 G5:4  A5:12 F5:4  D5:4 E5:4 F5:4 G5:4", 54);
  s.Pads(chPad, 3, at, kPad, lift, 60, 62);
  s.Bassline(chBass, at, kBass, lift, 2, "R...R...R...R.5.", 56);
  s.Arpeggio(chArp, at, kPluck, lift, 65, "0123", 2, 48);
  s.Drums(chKick, at, kSection, kKick, "x.......x.x.....", 56);
  s.Drums(chSnare, at, kSection, kSnare, "....x.......x...", 46);
  s.Drums(chHats, at, kSection, kHat, "x.x.x.x.x.x.x.x.", 32);
  s.Drums(chHats, at + 14, kSection - 16, kOpenHat, "x...............", 30);
  s.Drums(chHats, at, 1, kCrash, "x", 60);

  // Section 4: B', the climax, held on the dominant.
  at = 4 * kSection;
  s.Melody(chLead, at, kLead,
           "Bb5:6 A5:2 G5:4 D6:4  D6:6 C6:2 Bb5:4 F5:4  E5:4 G5:4 C6:4 E6:4  C#6:12 r:4", 58);
  s.Pads(chPad, 3, at, kPad, peak, 60, 64);
  s.Bassline(chBass, at, kBass, peak, 2, "R.R...R.R.R...5.", 58);
  s.Arpeggio(chArp, at, kPluck, peak, 65, "0123", 2, 50);
  s.Drums(chKick, at, kSection, kKick, "x.....x.x.x.....", 58);
  s.Drums(chSnare, at, 3 * kBar, kSnare, "....x.......x...", 50);
  s.Drums(chHats, at, kSection, kHat, "x.xxx.xxx.xxx.xx", 30);
  s.Drums(chHats, at, 1, kCrash, "x", 60);
  s.Drums(chSnare, at + 3 * kBar, kBar, kTom, "x...x...x.x.x.x.", 52);
  s.Drums(chSnare, at + 3 * kBar + 8, 8, kSnare, "..x...x.", 44);

  // Section 5: A'', the theme an octave up over the home progression.
  at = 5 * kSection;
  s.Melody(chLead, at, kLead,
           "D6:6 C6:2 A5:4 F5:4  G5:6 A5:2 Bb5:4 D6:4  C6:6 A5:2 F5:4 G5:4  E5:8 G5:8", 52);
  s.Pads(chPad, 3, at, kPad, home, 57, 60);
  s.Bassline(chBass, at, kBass, home, 2, "R.....R.R.....5.", 56);
  s.Arpeggio(chArp, at, kPluck, home, 62, "0213", 2, 50);
  s.Drums(chKick, at, kSection, kKick, "x.......x.x.....", 54);
  s.Drums(chSnare, at, kSection, kSnare, "........x.......", 46);
  s.Drums(chHats, at, kSection, kHat, "x.x.x.x.x.x.x.x.", 30);
  s.Drums(chHats, at, 1, kCrash, "x", 58);

  // Section 6: bridge. Drums drop out, long notes, then a roll back into A.
  at = 6 * kSection;
  s.Melody(chLead, at, kLead, "A5:16  F5:16  G5:8 Bb5:8  A5:12 r:4", 46);
  s.Pads(chPad, 3, at, kPad, turn, 57, 60);
  s.Bassline(chBass, at, kBass, turn, 2, "R...............", 52);
  s.Arpeggio(chArp, at, kBell, turn, 62, "0213", 4, 54);
  s.Drums(chKick, at + 2 * kBar, 2 * kBar, kKick, "x.......x.......", 50);
  s.Drums(chHats, at + 2 * kBar, 2 * kBar, kHat, "x.x.x.x.x.x.x.x.", 26);
  s.Drums(chSnare, at + 3 * kBar, kBar, kSnare, "o...o...o.o.xxxx", 44);

  s.Echo(chLead, chEcho, 3, 0.45, 0, s.rows());
  return Assemble("Zvezdolom menu", s, tempo.bpm, 1,
                  {Lead(tempo, false), Pad(tempo, false), Bass(tempo), Pluck(tempo), Bell(tempo),
                   Kick(tempo, false), Snare(tempo), ClosedHat(tempo), OpenHat(tempo), Crash(tempo),
                   Tom(tempo)});
}

// Play theme, E minor, 150 beats a minute: four-on-the-floor drums, an octave-jumping
// bass and off-beat chord stabs under a syncopated lead. Intro, A, A', chorus, chorus',
// breakdown, build-up (snare roll), A'' with a harmony a third below, chorus'' and a
// turnaround that drops back into A.
xm::Module PlayTheme() {
  const Tempo tempo{150};
  enum { kLead = 1, kStab, kPad, kBass, kPluck, kKick, kSnare, kHat, kOpenHat, kCrash, kTom };
  enum { chLead, chHarmony, chChord, chBass = 5, chArp, chKick, chSnare, chHats };
  Score s(10, 10 * kSection);
  s.SetMaster(1.1);
  s.SetGain(kLead, 0.8);
  s.SetGain(kStab, 0.5);
  s.SetGain(kPad, 0.38);
  s.SetGain(kBass, 0.8);
  s.SetGain(kPluck, 0.4);
  s.SetGain(kKick, 0.95);
  s.SetGain(kSnare, 0.9);
  s.SetGain(kHat, 0.6);
  s.SetGain(kOpenHat, 0.45);
  s.SetGain(kCrash, 0.45);
  s.SetGain(kTom, 0.65);
  s.SetPan(chLead, 120);
  s.SetPan(chHarmony, 168);
  s.SetPan(chChord, 72);
  s.SetPan(chChord + 2, 184);
  s.SetPan(chArp, 80);
  s.SetPan(chHats, 156);

  const Progression verse{{"Em", "C", "D", "B"}};
  const Progression chorus{{"C", "D", "Bm", "Em"}};
  const Progression chorusEnd{{"C", "D", "B", "B"}};
  const Progression breakdown{{"Em", "C", "Am", "B"}};
  const std::string octaveBass = "R.O.R.O.R.O.R.O.";
  const std::string offbeat = "..x...x...x...x.";
  const std::string kick = "x...x...x...x...";

  auto groove = [&](int at, int rows) {
    s.Drums(chKick, at, rows, kKick, kick, 58);
    s.Drums(chSnare, at, rows, kSnare, "....x.......x...", 52);
    s.Drums(chHats, at, rows, kHat, "x.x.x.x.x.x.x.x.", 34);
    for (int bar = 0; bar < rows / kBar; ++bar)
      s.Drums(chHats, at + bar * kBar + 14, 1, kOpenHat, "x", 34);
  };
  auto crash = [&](int at) { s.Drums(chHats, at, 1, kCrash, "x", 60); };

  const std::string themeA =
      "E5:3 G5:3 B5:2 A5:4 G5:2 F#5:2  E5:3 G5:3 C6:4 B5:2 G5:4  "
      "F#5:3 A5:3 D6:2 C6:2 B5:2 A5:4  B5:8 A5:2 G5:2 F#5:2 D#5:2";
  const std::string themeA2 =
      "E5:3 G5:3 B5:2 A5:4 G5:2 F#5:2  E5:3 G5:3 C6:4 B5:2 E6:4  "
      "D6:3 C6:3 B5:2 A5:2 B5:2 C6:4  B5:4 D#6:4 F#6:4 B5:4";
  const std::string chorusLine =
      "G5:3 G5:3 G5:2 A5:4 C6:4  A5:3 A5:3 A5:2 D6:4 C6:4  "
      "B5:3 D6:3 F#6:2 E6:4 D6:4  E6:8 B5:4 G5:4";
  const std::string chorusLine2 =
      "G5:3 G5:3 G5:2 A5:4 C6:4  A5:3 A5:3 A5:2 D6:4 F#6:4  "
      "F#6:4 E6:4 D#6:4 B5:4  B5:12 r:4";

  // Section 0: intro. Bass and drums lock in, the arpeggio joins, a fill leads to A.
  int at = 0;
  crash(at);
  s.Bassline(chBass, at, kBass, verse, 2, octaveBass, 56);
  s.Drums(chKick, at, kSection, kKick, kick, 58);
  s.Drums(chHats, at, kSection, kHat, "x.x.x.x.x.x.x.x.", 30);
  s.Arpeggio(chArp, at + 2 * kBar, kPluck, {{"D", "B"}}, 59, "0120", 2, 50);
  s.Drums(chSnare, at + 3 * kBar, kBar, kSnare, "....x.......xxxx", 50);

  // Section 1: A.
  at = kSection;
  crash(at);
  s.Melody(chLead, at, kLead, themeA, 56);
  s.Stabs(chChord, 3, at, kStab, verse, 59, offbeat, 60);
  s.Bassline(chBass, at, kBass, verse, 2, octaveBass, 58);
  groove(at, kSection);

  // Section 2: A', rising to the top of the range, with an echo and the arpeggio.
  at = 2 * kSection;
  s.Melody(chLead, at, kLead, themeA2, 56);
  s.Echo(chLead, chHarmony, 2, 0.4, at, at + kSection);
  s.Stabs(chChord, 3, at, kStab, verse, 59, offbeat, 60);
  s.Bassline(chBass, at, kBass, verse, 2, "R.O.R.O.R.O.RRO.", 58);
  s.Arpeggio(chArp, at, kPluck, verse, 59, "0121", 2, 44);
  groove(at, kSection);
  s.Drums(chSnare, at + 3 * kBar + 8, 8, kSnare, "..o.xxxx", 50);

  // Section 3: chorus. Sustained pads and a call-and-answer lead.
  at = 3 * kSection;
  crash(at);
  s.Melody(chLead, at, kLead, chorusLine, 58);
  s.Echo(chLead, chHarmony, 2, 0.4, at, at + kSection);
  s.Pads(chChord, 3, at, kPad, chorus, 60, 62);
  s.Bassline(chBass, at, kBass, chorus, 2, "R.R.O.R.R.R.O.RO", 58);
  s.Arpeggio(chArp, at, kPluck, chorus, 62, "0123", 2, 44);
  groove(at, kSection);

  // Section 4: chorus', ending on the dominant with a tom fill.
  at = 4 * kSection;
  s.Melody(chLead, at, kLead, chorusLine2, 58);
  s.Echo(chLead, chHarmony, 2, 0.4, at, at + kSection);
  s.Pads(chChord, 3, at, kPad, chorusEnd, 60, 62);
  s.Bassline(chBass, at, kBass, chorusEnd, 2, "R.R.O.R.R.R.O.RO", 58);
  s.Arpeggio(chArp, at, kPluck, chorusEnd, 62, "0123", 2, 44);
  groove(at, 3 * kBar);
  s.Drums(chKick, at + 3 * kBar, kBar, kKick, kick, 58);
  s.Drums(chSnare, at + 3 * kBar, kBar, kTom, "x.x.x.x.xxx.x.x.", 56);

  // Section 5: breakdown. Kick on the bar, pad and arpeggio, a quiet lead line.
  at = 5 * kSection;
  crash(at);
  s.Melody(chLead, at, kLead, "B4:8 E5:8  G5:8 E5:8  A5:8 C6:8  B5:12 r:4", 44);
  s.Echo(chLead, chHarmony, 3, 0.5, at, at + kSection);
  s.Pads(chChord, 3, at, kPad, breakdown, 59, 60);
  s.Bassline(chBass, at, kBass, breakdown, 2, "R.......r.......", 52);
  s.Arpeggio(chArp, at, kPluck, breakdown, 62, "0123454321012345", 1, 44);
  s.Drums(chKick, at, kSection, kKick, "x...............", 56);
  s.Drums(chHats, at + 2 * kBar, 2 * kBar, kHat, "..x...x...x...x.", 28);

  // Section 6: build-up. The snare roll tightens bar by bar back into the groove.
  at = 6 * kSection;
  s.Melody(chLead, at, kLead, "E5:16  G5:16  A5:16  B5:12 r:4", 46);
  s.Stabs(chChord, 3, at, kStab, verse, 59, "x.x.x.x.x.x.x.x.", 50);
  s.Bassline(chBass, at, kBass, verse, 2, "R.R.R.R.R.R.R.R.", 56);
  s.Drums(chKick, at, kSection, kKick, kick, 58);
  s.Drums(chHats, at, kSection, kHat, "x.x.x.x.x.x.x.x.", 30);
  s.Drums(chSnare, at, kBar, kSnare, "x...x...x...x...", 34);
  s.Drums(chSnare, at + kBar, kBar, kSnare, "x.x.x.x.x.x.x.x.", 40);
  s.Drums(chSnare, at + 2 * kBar, kBar, kSnare, "xxxxxxxxxxxxxxxx", 46);
  s.Drums(chSnare, at + 3 * kBar, kBar, kSnare, "xxxxxxxxxxxxXXXX", 54);

  // Section 7: A'' with a harmony a third below.
  at = 7 * kSection;
  crash(at);
  s.Melody(chLead, at, kLead, themeA, 58);
  s.Melody(chHarmony, at, kLead,
           "B4:3 E5:3 G5:2 F#5:4 E5:2 D#5:2  C5:3 E5:3 G5:4 G5:2 E5:4  "
           "D5:3 F#5:3 A5:2 A5:2 G5:2 F#5:4  F#5:8 F#5:2 E5:2 D#5:2 B4:2",
           40);
  s.Stabs(chChord, 3, at, kStab, verse, 59, offbeat, 60);
  s.Bassline(chBass, at, kBass, verse, 2, octaveBass, 58);
  s.Arpeggio(chArp, at, kPluck, verse, 59, "0121", 2, 44);
  groove(at, kSection);

  // Section 8: chorus'' with the harmony.
  at = 8 * kSection;
  crash(at);
  s.Melody(chLead, at, kLead, chorusLine, 58);
  s.Melody(chHarmony, at, kLead,
           "E5:3 E5:3 E5:2 E5:4 G5:4  F#5:3 F#5:3 F#5:2 A5:4 A5:4  "
           "F#5:3 B5:3 D6:2 B5:4 B5:4  B5:8 G5:4 E5:4",
           40);
  s.Pads(chChord, 3, at, kPad, chorus, 60, 62);
  s.Bassline(chBass, at, kBass, chorus, 2, "R.R.O.R.R.R.O.RO", 58);
  s.Arpeggio(chArp, at, kPluck, chorus, 62, "0123", 2, 44);
  groove(at, kSection);

  // Section 9: turnaround. A riff in the lead answers the bass, and a fill drops into A.
  at = 9 * kSection;
  s.Melody(chLead, at, kLead,
           "E5:2 E5:2 B5:2 E5:2 A5:2 E5:2 G5:2 F#5:2  E5:2 E5:2 C6:2 E5:2 B5:2 E5:2 G5:2 E5:2  "
           "D5:2 D5:2 A5:2 D5:2 F#5:2 D5:2 A5:2 C6:2  B5:8 r:8",
           50);
  s.Echo(chLead, chHarmony, 3, 0.35, at, at + kSection);
  s.Stabs(chChord, 3, at, kStab, verse, 59, offbeat, 56);
  s.Bassline(chBass, at, kBass, verse, 2, octaveBass, 58);
  groove(at, 3 * kBar);
  s.Drums(chKick, at + 3 * kBar, kBar, kKick, kick, 58);
  s.Drums(chSnare, at + 3 * kBar, kBar, kSnare, "x.x.x.x.xxxxXXXX", 50);

  return Assemble("Zvezdolom flight", s, tempo.bpm, 1,
                  {Lead(tempo, false), Stab(tempo), Pad(tempo, false), Bass(tempo), Pluck(tempo),
                   Kick(tempo, false), Snare(tempo), ClosedHat(tempo), OpenHat(tempo), Crash(tempo),
                   Tom(tempo)});
}

// Game-over theme, C minor, 75 beats a minute: slow strings, a hollow lead, tolling bell,
// long bass notes and a deep, sparse drum. Intro, A, A' (drums enter), B (a brief lift to
// E-flat major) and a closing phrase on the dominant that leads back to A.
xm::Module GameOverTheme() {
  const Tempo tempo{75};
  enum { kLead = 1, kStrings, kBass, kBell, kKick, kSnare, kHat, kCrash, kTom, kPad };
  enum { chLead, chEcho, chStrings, chBass = 5, chBell, chKick, chSnare, chHats, chDrone };
  Score s(12, 5 * kSection);
  s.SetMaster(1.12);
  s.SetGain(kLead, 0.85);
  s.SetGain(kStrings, 0.5);
  s.SetGain(kBass, 0.8);
  s.SetGain(kBell, 0.45);
  s.SetGain(kKick, 1.0);
  s.SetGain(kSnare, 0.6);
  s.SetGain(kHat, 0.45);
  s.SetGain(kCrash, 0.4);
  s.SetGain(kTom, 0.6);
  s.SetGain(kPad, 0.4);
  s.SetPan(chLead, 116);
  s.SetPan(chEcho, 180);
  s.SetPan(chStrings, 72);
  s.SetPan(chStrings + 2, 184);
  s.SetPan(chBell, 170);
  s.SetPan(chHats, 150);
  s.SetPan(chDrone, 96);
  s.SetPan(chDrone + 1, 160);

  const Progression home{{"Cm", "Ab", "Fm", "G"}};
  const Progression second{{"Cm", "Ab", "Eb", "G"}};
  const Progression lift{{"Ab", "Bb", "Eb", "Cm"}};
  const Progression close{{"Fm", "Cm", "Ab", "G"}};

  // Section 0: intro. Strings and a tolling bell over a low pedal and a dark drone.
  int at = 0;
  s.Pads(chDrone, 2, at, kPad, {{"C5", "Ab5", "F5", "G5"}}, 43, 52);
  s.Pads(chStrings, 3, at, kStrings, home, 55, 58);
  s.Arpeggio(chBell, at, kBell, home, 67, "0.2.1...", 4, 50);
  s.Bassline(chBass, at, kBass, home, 2, "R...............", 48);
  s.Drums(chKick, at, kSection, kKick, "x...............................", 44);
  s.Drums(chSnare, at + 3 * kBar, kBar, kTom, "........x...x.x.", 40);

  // Section 1: A.
  at = kSection;
  s.Off(chDrone, at);
  s.Off(chDrone + 1, at);
  s.Melody(chLead, at, kLead, "C5:8 Eb5:4 D5:4  C5:12 Bb4:4  Ab4:8 C5:4 F5:4  D5:12 B4:4", 54);
  s.Pads(chStrings, 3, at, kStrings, home, 55, 58);
  s.Bassline(chBass, at, kBass, home, 2, "R.......5.......", 52);
  s.Arpeggio(chBell, at, kBell, home, 67, "0...2...", 4, 40);
  s.Drums(chKick, at, kSection, kKick, "x.......x.......", 50);
  s.Drums(chHats, at, 1, kCrash, "x", 44);

  // Section 2: A', drums enter, the line climbs and falls back to the leading tone.
  at = 2 * kSection;
  s.Melody(chLead, at, kLead,
           "G5:8 F5:4 Eb5:4  Eb5:8 C5:4 Ab4:4  G4:6 Bb4:2 Eb5:4 G5:4  F5:8 D5:4 B4:4", 56);
  s.Pads(chStrings, 3, at, kStrings, second, 55, 58);
  s.Bassline(chBass, at, kBass, second, 2, "R.......R...5...", 52);
  s.Arpeggio(chBell, at, kBell, second, 67, "0.1.2.1.", 4, 38);
  s.Drums(chKick, at, kSection, kKick, "x.......x..x....", 52);
  s.Drums(chSnare, at, kSection, kSnare, "........x.......", 40);
  s.Drums(chHats, at, kSection, kHat, "x.o.x.o.x.o.x.o.", 30);

  // Section 3: B, the brief lift, then back to C minor; the drone returns beneath.
  at = 3 * kSection;
  s.Pads(chDrone, 2, at, kPad, {{"Ab5", "Bb5", "Eb5", "C5"}}, 43, 48);
  s.Melody(chLead, at, kLead, "C5:8 Eb5:8  D5:8 F5:8  G5:12 F5:4  Eb5:8 D5:4 C5:4", 58);
  s.Pads(chStrings, 3, at, kStrings, lift, 58, 60);
  s.Bassline(chBass, at, kBass, lift, 2, "R.......R...5...", 54);
  s.Arpeggio(chBell, at, kBell, lift, 67, "0.1.2.1.", 4, 40);
  s.Drums(chKick, at, kSection, kKick, "x.......x..x....", 54);
  s.Drums(chSnare, at, kSection, kSnare, "........x.......", 42);
  s.Drums(chHats, at, kSection, kHat, "x.o.x.o.x.o.x.o.", 30);
  s.Drums(chHats, at, 1, kCrash, "x", 48);

  // Section 4: closing phrase; the drums thin out and the dominant leads home.
  at = 4 * kSection;
  s.Pads(chDrone, 2, at, kPad, {{"F5", "C5", "Ab5", "G5"}}, 43, 48);
  s.Melody(chLead, at, kLead, "Ab5:8 G5:4 F5:4  G5:8 Eb5:8  C5:12 Eb5:4  D5:8 B4:4 r:4", 52);
  s.Pads(chStrings, 3, at, kStrings, close, 55, 58);
  s.Bassline(chBass, at, kBass, close, 2, "R.......5.......", 52);
  s.Arpeggio(chBell, at, kBell, close, 67, "0...2...", 4, 40);
  s.Drums(chKick, at, 3 * kBar, kKick, "x.......x.......", 50);
  s.Drums(chSnare, at, 2 * kBar, kSnare, "........x.......", 36);
  s.Drums(chSnare, at + 3 * kBar, kBar, kTom, "x.......x...x.x.", 44);

  s.Echo(chLead, chEcho, 3, 0.38, 0, s.rows());
  return Assemble("Zvezdolom requiem", s, tempo.bpm, 1,
                  {Lead(tempo, true), Strings(tempo), Bass(tempo), Bell(tempo), Kick(tempo, true),
                   Snare(tempo), ClosedHat(tempo), Crash(tempo), Tom(tempo), Pad(tempo, true)});
}

const std::vector<Song>& AllSongs() {
  static const std::vector<Song> songs = {
      {"1.xm", MenuTheme}, {"2.xm", PlayTheme}, {"3.xm", GameOverTheme}};
  return songs;
}

}  // namespace compose
