// render_check <module.xm> [out.wav [seconds]]
// render_check <module.xm> --stems
// render_check <module.xm> --pattern N
// render_check <module.xm> --clashes
// render_check <effect.wav>...
// Listening through numbers: renders a module at the game's format (22050 Hz stereo) and
// prints its length, loop behaviour and peak/RMS per order with a three-band balance;
// for a WAV file prints its format, peak, RMS and loudness envelope.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

// Amplitude to decibels: 0.5 gives about -6. Silence maps to -999 because the logarithm of zero is
// not finite.
double Db(double v) {
  return v > 0 ? 20 * std::log10(v) : -999;
}

// A file that can't be opened yields an empty vector, not an error, so callers have to notice it
// themselves.
std::vector<char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// One-pole split into low (< 250 Hz), mid and high (> 2.5 kHz) energy.
struct Bands {
  // The filter states carry over from one sample to the next, so samples must be added in playing
  // order and each measured signal needs its own Bands.
  double lowState = 0, highState = 0;
  double low = 0, mid = 0, high = 0;
  void Add(double x) {
    // Smoothing factors for the two cutoffs, about 0.069 and 0.51 at 22050 Hz.
    const double aLow = 1 - std::exp(-2 * M_PI * 250.0 / kRate);
    const double aHigh = 1 - std::exp(-2 * M_PI * 2500.0 / kRate);
    lowState += aLow * (x - lowState);
    highState += aHigh * (x - highState);
    // Low is what the slow filter follows, high is what the fast one misses, and mid is the rest,
    // so the three always add up to x.
    double l = lowState, h = x - highState, m = x - l - h;
    low += l * l;
    mid += m * m;
    high += h * h;
  }
};

// Running totals for one stretch of audio. Add takes one stereo frame at a time, and nothing is
// stored but sums, so the length is not limited by memory.
struct Stats {
  double peak = 0, sum = 0;
  long frames = 0, clipped = 0;
  Bands bands;
  void Add(float l, float r) {
    peak = std::max({peak, double(std::abs(l)), double(std::abs(r))});
    // Averages the power of both channels, so the same signal on left and right has the RMS of one
    // of them.
    sum += 0.5 * (l * l + r * r);
    // Counts channel samples, not frames: a frame over on both sides adds 2. Exactly 1.0 does not
    // count.
    clipped += (std::abs(l) > 1) + (std::abs(r) > 1);
    // The bands see the mono mix, where opposite signals on left and right cancel.
    bands.Add(0.5 * (l + r));
    ++frames;
  }
  double Rms() const { return frames ? std::sqrt(sum / frames) : 0; }
};

// Writes interleaved stereo floats as 16-bit PCM behind a 44-byte header.
void WriteWav(const std::string& path, const std::vector<float>& stereo) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
  // data.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(kRate);
  // Bytes per second: two channels of two bytes per frame, the same 4 that follows as the frame
  // size.
  u32(kRate * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The clamp keeps the rounded value within 16 bits; 0.5 becomes 16384 and anything above 1
  // becomes 32767.
  for (float s : stereo) u16(static_cast<uint16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767)));
}

// Renders the module twice: once to its end for the level table and the optional WAV, and once
// repeating to look at the loop point.
int CheckModule(const char* path, const char* wavOut, double wavSeconds) {
  std::vector<char> data = ReadAll(path);
  openmpt::module mod(data);
  std::printf("%s: \"%s\", %d channels, %d orders, %d patterns, %d instruments\n", path,
              mod.get_metadata("title").c_str(), mod.get_num_channels(), mod.get_num_orders(),
              mod.get_num_patterns(), mod.get_num_instruments());
  std::printf("length to loop point: %.2f s\n", mod.get_duration_seconds());

  // With no repeats the reader finally returns 0 frames, which is what ends the loop below.
  mod.set_repeat_count(0);
  std::map<int, Stats> perOrder;
  Stats total;
  std::vector<float> buf(2 * 1024), all;
  for (;;) {
    // Must be read before rendering, which moves the position on. A block of 1024 frames, about 46
    // ms, is charged whole to the order it started in, so the borders between orders are that
    // coarse.
    int order = mod.get_current_order();
    size_t n = mod.read_interleaved_stereo(kRate, 1024, buf.data());
    if (n == 0) break;
    for (size_t i = 0; i < n; ++i) {
      perOrder[order].Add(buf[2 * i], buf[2 * i + 1]);
      total.Add(buf[2 * i], buf[2 * i + 1]);
    }
    // The last block can be short, so only the n frames just rendered are copied, not the whole
    // buffer.
    all.insert(all.end(), buf.begin(), buf.begin() + 2 * n);
  }
  std::printf("order  seconds  peak dB  rms dB   low/mid/high dB\n");
  for (const auto& [order, s] : perOrder) {
    // Never zero, because an order enters the map only along with its first frame.
    double f = s.frames;
    // The band sums are already squared, hence 10 and not 20 times the logarithm; the 1e-12 holds
    // silence at -120 dB.
    std::printf("%5d  %7.2f  %7.1f  %6.1f   %5.1f %5.1f %5.1f\n", order, f / kRate, Db(s.peak),
                Db(s.Rms()), 10 * std::log10(s.bands.low / f + 1e-12),
                10 * std::log10(s.bands.mid / f + 1e-12),
                10 * std::log10(s.bands.high / f + 1e-12));
  }
  std::printf("rendered %.2f s with repeat 0: peak %.2f dBFS, rms %.1f dBFS, %ld clipped\n",
              total.frames / double(kRate), Db(total.peak), Db(total.Rms()), total.clipped);

  // Across the loop point: the level just before and after the jump should match the music,
  // with no gap or jump.
  openmpt::module looped(data);
  // Repeats forever, so the loop below has to stop by frame count.
  looped.set_repeat_count(-1);
  double length = looped.get_duration_seconds();
  std::vector<float> tail;
  long want = static_cast<long>((length + 10) * kRate);
  long got = 0;
  while (got < want) {
    size_t n = looped.read_interleaved_stereo(kRate, 1024, buf.data());
    if (n == 0) break;
    got += n;
    // Keeps from 2 s before the loop point to 10 s after it: for a 60 s module, roughly seconds 58
    // to 70.
    if (got > (length - 2) * kRate) tail.insert(tail.end(), buf.begin(), buf.begin() + 2 * n);
  }
  std::printf("repeat -1: %s after %.2f s\n", got >= want ? "still playing" : "ENDED",
              got / double(kRate));
  // Samples are interleaved, so the previous one of the same channel is two places back. A click
  // at the jump shows up as an unusually large step.
  double maxStep = 0;
  for (size_t i = 2; i < tail.size(); ++i)
    maxStep = std::max(maxStep, double(std::abs(tail[i] - tail[i - 2])));
  std::printf("largest sample step in the 12 s around the loop: %.3f\n", maxStep);

  if (wavOut) {
    // Asking for more seconds than were rendered writes the whole module.
    size_t frames = std::min(all.size() / 2, static_cast<size_t>(wavSeconds * kRate));
    all.resize(frames * 2);
    WriteWav(wavOut, all);
    std::printf("wrote %s (%.1f s)\n", wavOut, frames / double(kRate));
  }
  // Becomes the exit status, so a script can detect clipping.
  return total.clipped ? 1 : 0;
}

// Level of each channel played alone over the whole module: the balance of the mix.
void PrintStems(const std::vector<char>& data) {
  std::printf("channel  peak dB  rms dB (alone, whole module)\n");
  // The channel count is known only once the module is loaded, so the loop ends from inside.
  for (int solo = 0;; ++solo) {
    // Loaded afresh for each channel, so every pass starts at the beginning with no state left
    // from the one before. The extended class is needed for its mute control.
    openmpt::module_ext mod(data);
    if (solo >= mod.get_num_channels()) break;
    auto* interactive =
        static_cast<openmpt::ext::interactive*>(mod.get_interface(openmpt::ext::interactive_id));
    for (int ch = 0; ch < mod.get_num_channels(); ++ch)
      interactive->set_channel_mute_status(ch, ch != solo);
    mod.set_repeat_count(0);
    Stats s;
    std::vector<float> buf(2 * 1024);
    while (size_t n = mod.read_interleaved_stereo(kRate, 1024, buf.data()))
      for (size_t i = 0; i < n; ++i) s.Add(buf[2 * i], buf[2 * i + 1]);
    std::printf("%7d  %7.1f  %6.1f\n", solo, Db(s.peak), Db(s.Rms()));
  }
}

// Tracker view of one pattern, as the player reads it.
void PrintPattern(const std::vector<char>& data, int pattern) {
  openmpt::module mod(data);
  for (int row = 0; row < mod.get_pattern_num_rows(pattern); ++row) {
    // Each cell is formatted to 11 characters, so the channels line up in columns.
    std::printf("%02d", row);
    for (int ch = 0; ch < mod.get_num_channels(); ++ch)
      std::printf(" |%s", mod.format_pattern_row_channel(pattern, row, ch, 11).c_str());
    std::printf("\n");
  }
}

// Harmony lint: whenever a tonal note is struck, lists the other tonal notes sounding at
// that moment a semitone or a tritone away (drum instruments are told apart by name, and
// plucked ones count as sounding for four rows only).
void PrintClashes(const std::vector<char>& data) {
  openmpt::module mod(data);
  std::vector<std::string> names = mod.get_instrument_names();
  // Instrument numbers start at 1; 0 or a number past the list counts as not tonal and is left out
  // of the comparison.
  auto tonal = [&](int instrument) {
    if (instrument < 1 || instrument > int(names.size())) return false;
    const std::string& n = names[instrument - 1];
    // Matches anywhere in the name and is case-sensitive: "open hat" is a drum, "Hat" is not.
    for (const char* drum : {"kick", "snare", "hat", "crash", "tom"})
      if (n.find(drum) != std::string::npos) return false;
    return true;
  };
  auto plucked = [&](int instrument) {
    if (instrument < 1 || instrument > int(names.size())) return false;
    const std::string& n = names[instrument - 1];
    return n.find("pluck") != std::string::npos || n.find("bell") != std::string::npos ||
           n.find("stab") != std::string::npos;
  };
  using C = openmpt::module;
  const int channels = mod.get_num_channels();
  // Per channel: the note now sounding (0 for silence), the last instrument seen, and the rows
  // since the last strike. They live outside the loops because notes ring on across pattern
  // borders.
  std::vector<int> sounding(channels, 0), instrumentOf(channels, 0), age(channels, 0);
  int total = 0;
  // Walks the order list from first to last and every pattern from its top row, without following
  // jump or break effects.
  for (int order = 0; order < mod.get_num_orders(); ++order) {
    int pattern = mod.get_order_pattern(order);
    for (int row = 0; row < mod.get_pattern_num_rows(pattern); ++row) {
      std::vector<int> struck;
      for (int ch = 0; ch < channels; ++ch) {
        // Ages the channel before its new cell is read. A plucked note struck at row 0 still
        // counts at row 4 and is dropped at row 5 unless struck again.
        if (++age[ch] > 4 && plucked(instrumentOf[ch])) sounding[ch] = 0;
        int note = mod.get_pattern_row_channel_command(pattern, row, ch, C::command_note);
        int ins = mod.get_pattern_row_channel_command(pattern, row, ch, C::command_instrument);
        // A cell may carry a note without an instrument; the channel's last one then applies.
        if (ins) instrumentOf[ch] = ins;
        if (note >= 1 && note <= 120) {
          // A drum strike also silences whatever tonal note the channel held.
          sounding[ch] = tonal(instrumentOf[ch]) ? note : 0;
          age[ch] = 0;
          if (sounding[ch]) struck.push_back(ch);
        } else if (note > 120) {
          sounding[ch] = 0;
        }
      }
      // Runs after the whole row is read, so notes struck together are compared whatever their
      // channel order. Two such notes appear twice, once from each side, and both lines count in
      // the total.
      for (int ch : struck)
        for (int other = 0; other < channels; ++other) {
          if (other == ch || !sounding[other]) continue;
          // Folds octaves away: notes 61 and 48 are 13 apart and give 1. An interval of 11 is a
          // semitone turned upside down, so it is listed too.
          int interval = std::abs(sounding[ch] - sounding[other]) % 12;
          if (interval == 1 || interval == 11 || interval == 6) {
            std::printf("order %d row %2d: channel %d (%d) against channel %d (%d), %d semitones\n",
                        order, row, ch, sounding[ch], other, sounding[other], interval);
            ++total;
          }
        }
    }
  }
  std::printf("%d clashes\n", total);
}

int CheckWav(const char* path) {
  std::vector<char> d = ReadAll(path);
  // The casts to uint8_t stop bytes from 0x80 up from being sign-extended and spoiling the upper
  // bits.
  auto u16 = [&](size_t at) { return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at) | u16(at + 2) << 16); };
  // 44 bytes is the smallest plain PCM file and covers the fixed header offsets read next.
  if (d.size() < 44 || std::string(d.data(), 4) != "RIFF") {
    std::printf("%s: not a RIFF file\n", path);
    return 1;
  }
  // These offsets hold when the format chunk comes straight after the RIFF header.
  int channels = u16(22), rate = u32(24), bits = u16(34);
  // Chunks begin after the 12 bytes of RIFF, size and WAVE; the walk steps over each by its 8-byte
  // header plus its stated size.
  size_t pos = 12;
  while (pos + 8 <= d.size() && std::string(d.data() + pos, 4) != "data") pos += 8 + u32(pos + 4);
  size_t bytes = std::min<size_t>(u32(pos + 4), d.size() - pos - 8);
  // Counts 16-bit values over all channels, so the duration printed below divides by the channel
  // count as well as the rate.
  size_t count = bytes / 2;
  std::vector<double> x(count);
  for (size_t i = 0; i < count; ++i) x[i] = int16_t(u16(pos + 8 + 2 * i)) / 32768.0;
  Stats s;
  // Feeds each value as both left and right, which leaves peak and RMS as those of the values
  // themselves.
  for (double v : x) s.Add(float(v), float(v));
  double f = s.frames;
  std::printf(
      "%-22s %d Hz %d ch %d bit  %.3f s  peak %5.1f dB  rms %5.1f dB  first %.4f last "
      "%.4f  low/mid/high %5.1f %5.1f %5.1f\n",
      path, rate, channels, bits, double(count) / channels / rate, Db(s.peak), Db(s.Rms()),
      x.empty() ? 0 : x.front(), x.empty() ? 0 : x.back(), 10 * std::log10(s.bands.low / f + 1e-12),
      10 * std::log10(s.bands.mid / f + 1e-12), 10 * std::log10(s.bands.high / f + 1e-12));
  // Loudness every 50 ms, as a rough picture of the envelope.
  std::printf("   envelope (dB / 50 ms):");
  // Values in 50 ms over all channels: 22050 Hz mono gives 1102.
  size_t win = rate * channels / 20;
  for (size_t at = 0; at < count; at += win) {
    double sum = 0;
    size_t end = std::min(count, at + win);
    for (size_t i = at; i < end; ++i) sum += x[i] * x[i];
    // Divides by the actual window length, since the last one may be shorter.
    std::printf(" %.0f", Db(std::sqrt(sum / (end - at))));
  }
  std::printf("\n");
  return 0;
}

}  // namespace

// Picks the mode from the arguments. Returns 2 for missing arguments and 1 when a check fails or
// an exception is caught.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_check <module.xm> [out.wav [seconds]] | <effect.wav>\n");
    return 2;
  }
  std::string path = argv[1];
  try {
    // Only the first argument's ending decides; all the arguments are then read as WAV files.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".wav") {
      int rc = 0;
      // Goes on after a bad file, and the result is 1 if any of them failed.
      for (int i = 1; i < argc; ++i) rc |= CheckWav(argv[i]);
      return rc;
    }
    // The options are tested before the fall-through at the end, where a second argument is taken
    // as the WAV output path.
    if (argc > 3 && std::string(argv[2]) == "--pattern") {
      PrintPattern(ReadAll(argv[1]), std::atoi(argv[3]));
      return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "--clashes") {
      PrintClashes(ReadAll(argv[1]));
      return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "--stems") {
      PrintStems(ReadAll(argv[1]));
      return 0;
    }
    // Without a length, at most the first 30 seconds go to the WAV.
    return CheckModule(argv[1], argc > 2 ? argv[2] : nullptr, argc > 3 ? std::atof(argv[3]) : 30);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_check: %s\n", e.what());
    return 1;
  }
}
