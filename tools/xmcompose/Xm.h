// In-memory FastTracker 2 module (XM 1.04) and its writer: patterns with packed notes,
// instruments with one or more 16-bit samples, volume envelopes and sample loops.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xm {

constexpr uint8_t kKeyOff = 97;
constexpr int kMaxChannels = 32;

struct Cell {
  uint8_t note = 0;        // 1..96 (1 = C-0), kKeyOff, or 0 for none
  uint8_t instrument = 0;  // 1-based, 0 for none
  uint8_t volume = 0;      // volume column byte: 0x10..0x50 sets volume 0..64, 0 for none
  uint8_t effect = 0;
  uint8_t param = 0;
  bool Empty() const { return !note && !instrument && !volume && !effect && !param; }
};

struct Pattern {
  int rows = 64;
  std::vector<Cell> cells;  // row-major: cells[row * channels + channel]
};

struct EnvelopePoint {
  uint16_t tick;
  uint16_t value;  // 0..64
};

struct Envelope {
  std::vector<EnvelopePoint> points;  // up to 12, ticks strictly rising
  int sustain = -1;                   // point index held until key-off, -1 for none
  int loopStart = -1, loopEnd = -1;
};

enum class Loop : uint8_t { kNone = 0, kForward = 1, kPingPong = 2 };

struct Sample {
  std::string name;
  std::vector<int16_t> data;
  uint32_t loopStart = 0, loopLength = 0;  // in sample frames
  Loop loop = Loop::kNone;
  uint8_t volume = 64;
  int8_t finetune = 0;  // 1/128 semitone steps
  uint8_t pan = 128;
  int8_t relativeNote = 0;
  // Stored with 8 bits (dithered) instead of 16: for noisy one-shots, whose noise hides the
  // coarser steps, at half the bytes.
  bool eightBit = false;
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;
  std::array<uint8_t, 96> keymap{};  // sample index for each note
  Envelope volume;
  Envelope panning;
  uint16_t fadeout = 0;  // volume lost per tick after key-off, out of 32768
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
  std::string name;
  int channels = 8;
  int restart = 0;
  int speed = 6;  // ticks per row
  int bpm = 125;
  std::vector<uint8_t> orders;
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
};

// Serialises the module; throws std::invalid_argument when it breaks the format's limits.
std::vector<uint8_t> Write(const Module& module);

}  // namespace xm
