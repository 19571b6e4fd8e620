// Small sound fixtures made in memory: WAV files and a minimal XM module (one pattern, one
// looped square-wave sample), plus a scratch directory for files the code under test reads.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_fixtures {

inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

inline void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// A PCM WAV: 16-bit samples (interleaved when stereo), or 8-bit when bits is 8.
inline std::vector<std::uint8_t> MakeWav(int rate, int channels,
                                         const std::vector<std::int16_t>& samples, int bits = 16) {
  const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bits / 8);
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
  std::vector<std::uint8_t> out;
  PutText(out, "RIFF", 4);
  PutU32(out, 36 + dataSize);
  PutText(out, "WAVE", 4);
  PutText(out, "fmt ", 4);
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint32_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(rate));
  PutU32(out, static_cast<std::uint32_t>(rate * channels) * bytesPerSample);
  PutU16(out, static_cast<std::uint32_t>(channels) * bytesPerSample);
  PutU16(out, static_cast<std::uint32_t>(bits));
  PutText(out, "data", 4);
  PutU32(out, dataSize);
  for (std::int16_t s : samples) {
    if (bits == 8) {
      out.push_back(static_cast<std::uint8_t>((s >> 8) + 128));
    } else {
      PutU16(out, static_cast<std::uint16_t>(s));
    }
  }
  return out;
}

// A mono 16-bit WAV holding `frames` samples of one constant value: after any resampling
// the mixer's output is that value times the gain, which makes levels easy to read.
inline std::vector<std::uint8_t> MakeFlatWav(int rate, std::size_t frames, std::int16_t value) {
  return MakeWav(rate, 1, std::vector<std::int16_t>(frames, value));
}

// A two-channel XM module with one pattern of `rows` rows (speed 6, 125 BPM: 0.12 s a row)
// whose first row starts a looped square wave that sounds until the pattern ends.
inline std::vector<std::uint8_t> MakeXm(int rows = 16) {
  std::vector<std::uint8_t> out;
  PutText(out, "Extended Module: ", 17);
  PutText(out, "fixture", 20);
  out.push_back(0x1A);
  PutText(out, "zvezdolom tests", 20);
  PutU16(out, 0x0104);
  PutU32(out, 276);                                // header size, counted from this field
  PutU16(out, 1);                                  // song length
  PutU16(out, 0);                                  // restart position
  PutU16(out, 2);                                  // channels
  PutU16(out, 1);                                  // patterns
  PutU16(out, 1);                                  // instruments
  PutU16(out, 1);                                  // linear frequency table
  PutU16(out, 6);                                  // speed
  PutU16(out, 125);                                // tempo
  for (int i = 0; i < 256; ++i) out.push_back(0);  // order table: pattern 0

  // Pattern 0: a note with instrument 1 on channel 0 of row 0, every other cell empty.
  std::vector<std::uint8_t> cells = {49, 1, 0, 0, 0};
  for (int cell = 1; cell < rows * 2; ++cell) cells.push_back(0x80);
  PutU32(out, 9);
  out.push_back(0);
  PutU16(out, static_cast<std::uint32_t>(rows));
  PutU16(out, static_cast<std::uint32_t>(cells.size()));
  out.insert(out.end(), cells.begin(), cells.end());

  // Instrument 1 with one sample.
  const std::size_t instrumentStart = out.size();
  PutU32(out, 263);
  PutText(out, "square", 22);
  out.push_back(0);
  PutU16(out, 1);
  PutU32(out, 40);
  while (out.size() < instrumentStart + 263) out.push_back(0);  // keymap, envelopes: none

  constexpr int kLength = 64;
  PutU32(out, kLength);  // sample length
  PutU32(out, 0);        // loop start
  PutU32(out, kLength);  // loop length
  out.push_back(64);     // volume
  out.push_back(0);      // finetune
  out.push_back(1);      // forward loop, 8-bit
  out.push_back(128);    // panning
  out.push_back(0);      // relative note
  out.push_back(0);
  PutText(out, "square", 22);
  // 8-bit sample data is stored as deltas.
  std::int8_t previous = 0;
  for (int i = 0; i < kLength; ++i) {
    const std::int8_t value = i < kLength / 2 ? 100 : -100;
    out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(value - previous)));
    previous = value;
  }
  return out;
}

// A fresh directory under /tmp, removed with its contents at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/zv-audio-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Absolute path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string file = *this / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::string path_;
};

// Largest absolute sample of interleaved PCM between two frame positions.
inline int PeakLevel(const std::vector<std::int16_t>& pcm, std::size_t fromFrame = 0,
                     std::size_t toFrame = SIZE_MAX) {
  int peak = 0;
  const std::size_t end = std::min(pcm.size(), toFrame == SIZE_MAX ? pcm.size() : toFrame * 2);
  for (std::size_t i = fromFrame * 2; i < end; ++i) peak = std::max(peak, std::abs(pcm[i]));
  return peak;
}

}  // namespace audio_fixtures
