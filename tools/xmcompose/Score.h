// A small composition language: music is written on one long timeline of rows (melodies as
// note strings, chord progressions voiced automatically, bass and drum grooves as rhythm
// strings) and then cut into the module's patterns.
#pragma once

#include <string>
#include <vector>

#include "Xm.h"

namespace compose {

// A chord symbol such as "Dm", "Bb", "F#m7", "Cmaj7", "Gsus4", "Eadd9", or "C5" (root and fifth).
struct Chord {
  int root;                    // pitch class 0..11 (C = 0)
  std::vector<int> intervals;  // semitones above the root, root (0) first
};
Chord ParseChord(const std::string& symbol);

// "C4" = MIDI 60; accidentals "#" and "b": "F#5", "Bb3".
int ParseNote(const std::string& name);

// Close voicing of `chord` with `voices` notes in [low, low + 12), lowest first. Chords with
// more tones than voices drop the fifth first.
std::vector<int> Voicing(const Chord& chord, int low, int voices);

// A progression: one chord symbol per `rowsEach` rows.
struct Progression {
  std::vector<std::string> chords;
  int rowsEach = 16;
  int Rows() const { return static_cast<int>(chords.size()) * rowsEach; }
};

class Score {
 public:
  Score(int channels, int rows);

  // Level (0..1) applied to every note volume of an instrument, to balance the mix.
  void SetGain(int instrument, double gain);
  // Level (0..) applied on top of every instrument gain: the whole mix up or down.
  void SetMaster(double gain) { master_ = gain; }
  // Panning of a channel, 0 (left) .. 255 (right), applied to every note it plays.
  void SetPan(int channel, int pan);

  xm::Cell& At(int channel, int row);
  // Plays MIDI note `midi` at volume `volume` (0..64, before the instrument gain).
  void Note(int channel, int row, int midi, int instrument, int volume);
  void Off(int channel, int row);

  // Melody string: tokens "NOTE:ROWS", optionally "@VOLUME"; "r:ROWS" rests (key-off),
  // "_:ROWS" holds the previous note. A note followed by another note is played legato.
  // Returns the row after the last token.
  int Melody(int channel, int row, int instrument, const std::string& text, int volume);

  // Sustained chords on consecutive channels starting at `firstChannel`. A voice is struck
  // only when its note changes, except at `row` where every voice is struck.
  void Pads(int firstChannel, int voices, int row, int instrument, const Progression& p, int low,
            int volume);

  // Rhythmic chords (all voices struck on every 'x' of `rhythm`, 'X' accented).
  void Stabs(int firstChannel, int voices, int row, int instrument, const Progression& p, int low,
             const std::string& rhythm, int volume);

  // Bass line: `groove` repeats over each chord, roots from A of octave `octave` - 1 up to
  // G# of `octave`; 'R' root, '5' fifth, 'O' octave, '3' third,
  // '7' minor seventh, '-' key-off, '.' nothing. Lower-case letters are softer.
  void Bassline(int channel, int row, int instrument, const Progression& p, int octave,
                const std::string& groove, int volume);

  // Arpeggio through the chord tones (voiced from `low` over two octaves); `order` gives the
  // tone indices ('0'..'9', '.' for a rest) played one every `step` rows.
  void Arpeggio(int channel, int row, int instrument, const Progression& p, int low,
                const std::string& order, int step, int volume);

  // Drum hits over `rows` rows: 'x' normal, 'X' accented, 'o' ghost, '.' nothing.
  void Drums(int channel, int row, int rows, int instrument, const std::string& pattern,
             int volume);

  // Copies notes of `from` into `to`, `delay` rows later at `scale` of their volume.
  void Echo(int from, int to, int delay, double scale, int startRow, int endRow);

  // Cuts the timeline into patterns of `rowsPerPattern` rows (the last one may be shorter).
  std::vector<xm::Pattern> Patterns(int rowsPerPattern) const;

  int channels() const { return channels_; }
  int rows() const { return rows_; }

 private:
  int Volume(int instrument, int volume) const;

  int channels_, rows_;
  std::vector<xm::Cell> cells_;
  std::vector<double> gains_;
  double master_ = 1.0;
  std::vector<int> pans_;
};

}  // namespace compose
