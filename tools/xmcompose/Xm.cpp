/*
 * Turns a module held in memory into the bytes of an Extended Module (XM) file. Write checks the
 * module-wide limits, emits the header, then every pattern and then every instrument, all appended
 * to one Out buffer. The helpers check their own part just before writing it, so a bad instrument
 * is found only after the patterns are done. A failed check throws std::invalid_argument, and as
 * the buffer is local to Write, the caller never receives a partial file.
 */
#include "Xm.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace xm {

namespace {

// Growing byte buffer that stores numbers low byte first whatever the host's byte order. Values
// too wide for their field lose their upper bits silently, so ranges must be checked beforehand.
// Text pads with zeros or cuts to exactly `width`, keeping the fields after it at fixed offsets.
class Out {
 public:
  void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v & 0xFF);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < s.size() ? s[i] : 0);
  }
  void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  std::vector<uint8_t> bytes;
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

void WritePattern(Out& out, const Pattern& p, int channels) {
  Check(p.rows >= 1 && p.rows <= 256, "pattern rows out of range");
  Check(p.cells.size() == static_cast<size_t>(p.rows * channels), "pattern size mismatch");
  // Packed into its own buffer because the packed size comes before the cells in the file.
  Out data;
  for (const Cell& c : p.cells) {
    // Packed form: a flag byte says which of the five fields follow.
    uint8_t mask = (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) |
                   (c.effect ? 8 : 0) | (c.param ? 16 : 0);
    // Bit 7 marks a packed cell. Note 49 with instrument 1 becomes 0x83, 49, 1, and an empty cell
    // still takes one byte, 0x80.
    data.U8(0x80 | mask);
    if (c.note) data.U8(c.note);
    if (c.instrument) data.U8(c.instrument);
    if (c.volume) data.U8(c.volume);
    if (c.effect) data.U8(c.effect);
    if (c.param) data.U8(c.param);
  }
  Check(data.bytes.size() <= 0xFFFF, "pattern too large");
  out.U32(9);
  out.U8(0);
  out.U16(p.rows);
  out.U16(static_cast<uint32_t>(data.bytes.size()));
  out.bytes.insert(out.bytes.end(), data.bytes.begin(), data.bytes.end());
}

void WriteEnvelopePoints(Out& out, const Envelope& e) {
  Check(e.points.size() <= 12, "too many envelope points");
  // Signed, so that an unset (negative) index passes the next check; against an unsigned size it
  // would turn into a huge number and fail. An empty envelope therefore needs all three indices
  // negative.
  const int count = static_cast<int>(e.points.size());
  Check(e.sustain < count && e.loopStart < count && e.loopEnd < count,
        "envelope point index past the points");
  Check(e.points.empty() || count >= 2, "an envelope needs two points");
  // All 12 point slots are written, used or not, since the instrument header has a fixed size.
  for (size_t i = 0; i < 12; ++i) {
    if (i < e.points.size()) {
      Check(i == 0 || e.points[i].tick > e.points[i - 1].tick, "envelope ticks must rise");
      Check(e.points[i].value <= 64, "envelope value above 64");
      out.U16(e.points[i].tick);
      out.U16(e.points[i].value);
    } else {
      out.U32(0);
    }
  }
}

uint8_t EnvelopeFlags(const Envelope& e) {
  if (e.points.empty()) return 0;
  return 1 | (e.sustain >= 0 ? 2 : 0) | (e.loopStart >= 0 ? 4 : 0);
}

void WriteInstrument(Out& out, const Instrument& ins) {
  Check(ins.samples.size() <= 16, "too many samples in an instrument");
  const bool hasSamples = !ins.samples.empty();
  // Header size counted from this field: 4 + 22 + 1 + 2 = 29 bytes without samples. The full 263
  // must match everything written up to the 22 zeros, so a field added or removed below changes
  // it.
  out.U32(hasSamples ? 263 : 29);
  out.Text(ins.name, 22);
  out.U8(0);
  out.U16(static_cast<uint32_t>(ins.samples.size()));
  if (!hasSamples) return;
  // Size of each sample header below: three 4-byte fields, six single bytes and the 22-byte name.
  out.U32(40);
  for (uint8_t s : ins.keymap) {
    Check(s < ins.samples.size(), "keymap names a missing sample");
    out.U8(s);
  }
  WriteEnvelopePoints(out, ins.volume);
  WriteEnvelopePoints(out, ins.panning);
  out.U8(static_cast<uint32_t>(ins.volume.points.size()));
  out.U8(static_cast<uint32_t>(ins.panning.points.size()));
  for (const Envelope* e : {&ins.volume, &ins.panning}) {
    // Unset indices are stored as 0; the flag bytes below tell the reader whether point 0 is
    // really meant.
    out.U8(e->sustain < 0 ? 0 : e->sustain);
    out.U8(e->loopStart < 0 ? 0 : e->loopStart);
    out.U8(e->loopEnd < 0 ? 0 : e->loopEnd);
  }
  out.U8(EnvelopeFlags(ins.volume));
  out.U8(EnvelopeFlags(ins.panning));
  out.U8(ins.vibratoType);
  out.U8(ins.vibratoSweep);
  out.U8(ins.vibratoDepth);
  out.U8(ins.vibratoRate);
  Check(ins.fadeout <= 0xFFF, "fadeout out of range");
  out.U16(ins.fadeout);
  out.Zeros(22);

  // All sample headers come first, then all sample data in the same order, hence two loops.
  for (const Sample& s : ins.samples) {
    Check(
        s.loop == Loop::kNone || (s.loopLength > 0 && s.loopStart + s.loopLength <= s.data.size()),
        "sample loop outside the sample");
    Check(s.volume <= 64, "sample volume above 64");
    // Lengths and loop points are counted in samples here but in bytes in the file: 6400 16-bit
    // samples are written as 12800.
    const uint32_t width = s.eightBit ? 1 : 2;
    out.U32(static_cast<uint32_t>(s.data.size() * width));
    out.U32(s.loop == Loop::kNone ? 0 : s.loopStart * width);
    out.U32(s.loop == Loop::kNone ? 0 : s.loopLength * width);
    out.U8(s.volume);
    out.U8(static_cast<uint8_t>(s.finetune));
    out.U8(static_cast<uint8_t>(s.loop) | (s.eightBit ? 0 : 0x10));
    out.U8(s.pan);
    out.U8(static_cast<uint8_t>(s.relativeNote));
    out.U8(0);
    out.Text(s.name, 22);
  }
  // Sample data is stored as the difference to the previous sample.
  for (const Sample& s : ins.samples) {
    if (s.eightBit) {
      // Triangular dither from a fixed generator: the same bytes on every run.
      uint32_t seed = 0x9E3779B9u;
      const auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
      };
      int8_t prev = 0;
      for (int16_t v : s.data) {
        const double dither = uniform() - uniform();
        // Rounding and dither can leave the 8-bit range: 32767 / 256 is about 127.996 and rounds
        // to 128 even without dither.
        const long q = std::clamp(std::lround(v / 256.0 + dither), -128L, 127L);
        const auto value = static_cast<int8_t>(q);
        // The difference may wrap, and the reader's wrapping addition undoes it: from -100 to 100
        // stores 200, and -100 + 200 is 100 again. `prev` holds the quantised value, so rounding
        // errors don't add up.
        out.U8(static_cast<uint8_t>(static_cast<int8_t>(value - prev)));
        prev = value;
      }
      continue;
    }
    int16_t prev = 0;
    for (int16_t v : s.data) {
      out.U16(static_cast<uint16_t>(static_cast<int16_t>(v - prev)));
      prev = v;
    }
  }
}

}  // namespace

std::vector<uint8_t> Write(const Module& m) {
  Check(m.channels >= 2 && m.channels <= kMaxChannels && m.channels % 2 == 0,
        "channel count must be even, 2..32");
  Check(!m.orders.empty() && m.orders.size() <= 256, "order list must hold 1..256 entries");
  Check(m.restart >= 0 && m.restart < static_cast<int>(m.orders.size()), "restart outside orders");
  Check(m.patterns.size() <= 256 && m.instruments.size() <= 128,
        "too many patterns or instruments");
  // Tempo starts at 32 because XM's set-speed effect reads lower values as ticks per row.
  Check(m.speed >= 1 && m.speed <= 31 && m.bpm >= 32 && m.bpm <= 255, "tempo out of range");
  for (uint8_t o : m.orders) Check(o < m.patterns.size(), "order names a missing pattern");

  Out out;
  out.Text("Extended Module: ", 17);
  out.Text(m.name, 20);
  out.U8(0x1A);
  out.Text("xmcompose", 20);
  out.U16(0x0104);
  out.U32(276);  // header size, counted from this field: 20 bytes of fields and the order table
  out.U16(static_cast<uint32_t>(m.orders.size()));
  out.U16(m.restart);
  out.U16(m.channels);
  out.U16(static_cast<uint32_t>(m.patterns.size()));
  out.U16(static_cast<uint32_t>(m.instruments.size()));
  out.U16(1);  // linear frequency table
  out.U16(m.speed);
  out.U16(m.bpm);
  for (size_t i = 0; i < 256; ++i) out.U8(i < m.orders.size() ? m.orders[i] : 0);

  for (const Pattern& p : m.patterns) WritePattern(out, p, m.channels);
  for (const Instrument& ins : m.instruments) WriteInstrument(out, ins);
  return out.bytes;
}

}  // namespace xm
