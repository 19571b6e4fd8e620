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
  s.SetGain(kLead, 0.8);
  s.SetGain(kPad, 0.42);
  s.SetGain(kBass, 0.75);
  s.SetGain(kPluck, 0.4);
  s.SetGain(kBell, 0.45);
  s.SetGain(kKick, 0.85);
  s.SetGain(kSnare, 0.6);
  s.SetGain(kHat, 0.4);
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
           "D5:6 E5:2 F5:4 A5:4  Bb5:8 A5:4 G5:4  G5:6 F5:2 E5:4 D5:4  C#5:8 E5:8", 54);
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

}  // namespace compose

namespace compose {

xm::Module PlayTheme() {
  return MenuTheme();
}
xm::Module GameOverTheme() {
  return MenuTheme();
}

const std::vector<Song>& AllSongs() {
  static const std::vector<Song> songs = {
      {"1.xm", MenuTheme}, {"2.xm", PlayTheme}, {"3.xm", GameOverTheme}};
  return songs;
}

}  // namespace compose
