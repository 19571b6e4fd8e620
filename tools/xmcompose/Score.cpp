/*
 * Turns chord symbols, note strings and rhythm strings into tracker cells on one grid of rows by
 * channels, then slices that grid into patterns. Each composing method parses its text, works out
 * MIDI notes and writes through Note or Off, where a later write to a cell replaces the earlier
 * note. Instrument and master gains are baked into the volume as a note is written, so they must
 * be set before composing. Panning is applied in Patterns, so it can be set up to that point. Echo
 * copies finished cells and must follow the notes it repeats.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace compose {

namespace {

// Reads a letter and its accidentals from pos and leaves pos on the first character after them,
// where ParseChord picks up the chord quality.
int PitchClass(const std::string& s, size_t& pos) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G')
    throw std::invalid_argument("bad note name: " + s);
  int pc = kLetters[s[pos++] - 'A'];
  while (pos < s.size() && (s[pos] == '#' || s[pos] == 'b')) pc += s[pos++] == '#' ? 1 : -1;
  // Adding 12 first keeps a flattened C in range: Cb gives -1, which becomes 11.
  return (pc + 12) % 12;
}

// MIDI note to XM note (C-4 = 49 is MIDI 60).
uint8_t XmNote(int midi) {
  // The accepted range is therefore MIDI 12 to 107; anything else throws instead of wrapping in
  // the cast.
  int n = midi - 11;
  if (n < 1 || n > 96) throw std::invalid_argument("note outside the module's range");
  return static_cast<uint8_t>(n);
}

}  // namespace

Chord ParseChord(const std::string& symbol) {
  size_t pos = 0;
  Chord c;
  c.root = PitchClass(symbol, pos);
  // The suffix must match a known quality exactly. "Bbm7" leaves "m7", while the 5 in "C5" means
  // root and fifth, not an octave.
  std::string q = symbol.substr(pos);
  if (q.empty())
    c.intervals = {0, 4, 7};
  else if (q == "m")
    c.intervals = {0, 3, 7};
  else if (q == "7")
    c.intervals = {0, 4, 7, 10};
  else if (q == "m7")
    c.intervals = {0, 3, 7, 10};
  else if (q == "maj7")
    c.intervals = {0, 4, 7, 11};
  else if (q == "sus2")
    c.intervals = {0, 2, 7};
  else if (q == "sus4")
    c.intervals = {0, 5, 7};
  else if (q == "add9")
    c.intervals = {0, 4, 7, 14};
  else if (q == "madd9")
    c.intervals = {0, 3, 7, 14};
  else if (q == "5")
    c.intervals = {0, 7};
  else if (q == "dim")
    c.intervals = {0, 3, 6};
  else
    throw std::invalid_argument("unknown chord: " + symbol);
  return c;
}

int ParseNote(const std::string& name) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.empty() || name[0] < 'A' || name[0] > 'G')
    throw std::invalid_argument("bad note name: " + name);
  // Accidentals shift the written letter, so Cb4 is B3 and B#3 is C4.
  int midi = kLetters[name[0] - 'A'];
  size_t pos = 1;
  while (pos < name.size() && (name[pos] == '#' || name[pos] == 'b'))
    midi += name[pos++] == '#' ? 1 : -1;
  if (pos >= name.size()) throw std::invalid_argument("note without octave: " + name);
  // Octave -1 starts at MIDI 0, hence the +1: Bb3 is 11 - 1 + 12 * 4 = 58.
  return midi + 12 * (std::stoi(name.substr(pos)) + 1);
}

std::vector<int> Voicing(const Chord& chord, int low, int voices) {
  std::vector<int> tones = chord.intervals;
  // With three voices, m7 {0, 3, 7, 10} becomes {0, 3, 10}, keeping the third and seventh that
  // give the chord its colour. If that is still too many, tones are dropped from the end.
  if (static_cast<int>(tones.size()) > voices && tones.size() > 2)
    tones.erase(tones.begin() + 2);  // the fifth
  while (static_cast<int>(tones.size()) > voices) tones.pop_back();
  std::vector<int> notes;
  for (int i = 0; i < voices; ++i) {
    int pc = (chord.root + tones[i % tones.size()]) % 12;
    // Finds the lowest note at or above low with this pitch class; the second +12 corrects C++'s
    // negative remainders. For Dm from 57, D, F and A land on 62, 65 and 57, which sort to 57, 62,
    // 65.
    int n = low + ((pc - low) % 12 + 12) % 12;
    if (i >= static_cast<int>(tones.size())) n += 12;  // doubled tones go an octave up
    notes.push_back(n);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

// Gains are indexed directly by instrument number, up to 128. Pan 128 is the centre and makes
// Patterns add no panning effect.
Score::Score(int channels, int rows)
    : channels_(channels),
      rows_(rows),
      cells_(static_cast<size_t>(channels) * rows),
      gains_(129, 1.0),
      pans_(channels, 128) {}

void Score::SetGain(int instrument, double gain) {
  gains_.at(instrument) = gain;
}
void Score::SetPan(int channel, int pan) {
  pans_.at(channel) = pan;
}

xm::Cell& Score::At(int channel, int row) {
  if (channel < 0 || channel >= channels_ || row < 0 || row >= rows_)
    throw std::out_of_range("note outside the score");
  return cells_[static_cast<size_t>(row) * channels_ + channel];
}

int Score::Volume(int instrument, int volume) const {
  // A pad at volume 60 with gain 0.42 and master 1.12 gives 28.2, stored as 28. Loud products are
  // capped at 64.
  return std::clamp<int>(std::lround(volume * gains_.at(instrument) * master_), 0, 64);
}

void Score::Note(int channel, int row, int midi, int instrument, int volume) {
  if (row >= rows_) return;  // notes running past the end are dropped, not wrapped
  xm::Cell& c = At(channel, row);
  c.note = XmNote(midi);
  c.instrument = static_cast<uint8_t>(instrument);
  // The volume column encodes 0..64 as 0x10..0x50, the same range Echo tests for.
  c.volume = static_cast<uint8_t>(0x10 + Volume(instrument, volume));
}

void Score::Off(int channel, int row) {
  if (row >= rows_) return;
  xm::Cell& c = At(channel, row);
  // Clearing the whole cell removes any instrument, volume or effect, leaving a bare key-off.
  c = xm::Cell{};
  c.note = xm::kKeyOff;
}

int Score::Melody(int channel, int row, int instrument, const std::string& text, int volume) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("melody token: " + token);
    std::string pitch = token.substr(0, colon);
    std::string rest = token.substr(colon + 1);
    int vol = volume;
    size_t at = rest.find('@');
    // "D5:6@40" plays for 6 rows at volume 40 instead of the default; the gains still apply to it.
    if (at != std::string::npos) {
      vol = std::stoi(rest.substr(at + 1));
      rest = rest.substr(0, at);
    }
    int length = std::stoi(rest);
    if (pitch == "r")
      Off(channel, row);
    else if (pitch != "_")
      Note(channel, row, ParseNote(pitch), instrument, vol);
    row += length;
  }
  return row;
}

void Score::Pads(int firstChannel, int voices, int row, int instrument, const Progression& p,
                 int low, int volume) {
  std::vector<int> previous;
  for (const std::string& symbol : p.chords) {
    std::vector<int> notes = Voicing(ParseChord(symbol), low, voices);
    // Voicings are sorted and equally long, so voices compare by position. From 57, Dm (57, 62,
    // 65) to Bb (58, 62, 65) strikes just the lowest voice; the others ring on.
    for (int v = 0; v < voices; ++v)
      if (previous.empty() || previous[v] != notes[v])
        Note(firstChannel + v, row, notes[v], instrument, volume);
    previous = notes;
    row += p.rowsEach;
  }
}

void Score::Stabs(int firstChannel, int voices, int row, int instrument, const Progression& p,
                  int low, const std::string& rhythm, int volume) {
  for (const std::string& symbol : p.chords) {
    std::vector<int> notes = Voicing(ParseChord(symbol), low, voices);
    for (int r = 0; r < p.rowsEach; ++r) {
      // Counting from the chord's first row restarts the rhythm at every chord change. The string
      // must not be empty, since its length is the divisor.
      char c = rhythm[r % rhythm.size()];
      if (c != 'x' && c != 'X') continue;
      for (int v = 0; v < voices; ++v)
        Note(firstChannel + v, row + r, notes[v], instrument, c == 'X' ? volume : volume * 3 / 4);
    }
    row += p.rowsEach;
  }
}

void Score::Bassline(int channel, int row, int instrument, const Progression& p, int octave,
                     const std::string& groove, int volume) {
  for (const std::string& symbol : p.chords) {
    Chord chord = ParseChord(symbol);
    // Roots stay within A..G# of the octave, so the line moves by small steps.
    const int root = 12 * (octave + 1) + chord.root - (chord.root >= 9 ? 12 : 0);
    // Takes the chord's second tone, so it follows major or minor: 4 semitones for "D", 3 for
    // "Dm".
    const int third = root + chord.intervals[1];
    for (int r = 0; r < p.rowsEach; ++r) {
      char c = groove[r % groove.size()];
      bool soft = c >= 'a' && c <= 'z';
      int vol = soft ? volume * 2 / 3 : volume;
      switch (c) {
        case 'R':
        case 'r':
          Note(channel, row + r, root, instrument, vol);
          break;
        case '5':
          Note(channel, row + r, root + 7, instrument, vol);
          break;
        case 'O':
        case 'o':
          Note(channel, row + r, root + 12, instrument, vol);
          break;
        case '3':
          Note(channel, row + r, third, instrument, vol);
          break;
        case '7':
          Note(channel, row + r, root + 10, instrument, vol);
          break;
        case '-':
          Off(channel, row + r);
          break;
        default:
          break;
      }
    }
    row += p.rowsEach;
  }
}

void Score::Arpeggio(int channel, int row, int instrument, const Progression& p, int low,
                     const std::string& order, int step, int volume) {
  for (const std::string& symbol : p.chords) {
    Chord chord = ParseChord(symbol);
    std::vector<int> tones = Voicing(chord, low, 3);
    // Appending the same voicing an octave higher gives six tones in rising order, for indices 0
    // to 5; larger digits are held at 5.
    for (int n : Voicing(chord, low + 12, 3)) tones.push_back(n);
    // A rest still advances both k and r, so it takes up a full step. step must be positive for
    // the loop to end.
    for (int k = 0, r = 0; r < p.rowsEach; ++k, r += step) {
      char c = order[k % order.size()];
      if (c < '0' || c > '9') continue;
      int idx = std::min<int>(c - '0', static_cast<int>(tones.size()) - 1);
      // Every fourth step a little louder, so the figure has a pulse.
      Note(channel, row + r, tones[idx], instrument, k % 4 == 0 ? volume : volume * 3 / 4);
    }
    row += p.rowsEach;
  }
}

void Score::Drums(int channel, int row, int rows, int instrument, const std::string& pattern,
                  int volume) {
  for (int r = 0; r < rows; ++r) {
    char c = pattern[r % pattern.size()];
    // 'X' uses full level 64 whatever the volume argument. Unmatched characters give -1 and leave
    // the cell alone, so several patterns can be layered on one channel.
    int vol = c == 'X' ? 64 : c == 'x' ? volume : c == 'o' ? volume / 2 : -1;
    if (vol >= 0) Note(channel, row + r, 60, instrument, vol);
  }
}

void Score::Echo(int from, int to, int delay, double scale, int startRow, int endRow) {
  for (int r = startRow; r < endRow && r + delay < rows_; ++r) {
    const xm::Cell& src = At(from, r);
    // Key-offs count as notes here, so the echo is released as well, delay rows after its source.
    if (!src.note) continue;
    xm::Cell& dst = At(to, r + delay);
    dst = src;
    // Without an effect, the copy can receive the destination channel's own panning in Patterns.
    dst.effect = dst.param = 0;
    if (src.volume >= 0x10 && src.volume <= 0x50)
      dst.volume = static_cast<uint8_t>(0x10 + std::lround((src.volume - 0x10) * scale));
  }
}

// Works on copies of the cells, so the score itself is unchanged. 448 rows cut by 64 give 7
// patterns; rowsPerPattern must be positive or the loop would not advance.
std::vector<xm::Pattern> Score::Patterns(int rowsPerPattern) const {
  std::vector<xm::Pattern> out;
  for (int start = 0; start < rows_; start += rowsPerPattern) {
    xm::Pattern p;
    p.rows = std::min(rowsPerPattern, rows_ - start);
    for (int r = 0; r < p.rows; ++r) {
      for (int ch = 0; ch < channels_; ++ch) {
        xm::Cell c = cells_[static_cast<size_t>(start + r) * channels_ + ch];
        // A struck instrument resets the channel's panning to the sample's, so every note
        // carries its channel's panning with it.
        if (c.instrument && !c.effect && pans_[ch] != 128) {
          c.effect = 0x08;
          c.param = static_cast<uint8_t>(pans_[ch]);
        }
        p.cells.push_back(c);
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace compose
