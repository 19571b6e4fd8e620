// The generated sound effects and music modules, made by running the data tools into a
// temporary directory: every file the game loads exists, is well formed, audible and free
// of clipping; the modules load in the module player, loop forever on request and end
// when asked to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty vector rather than an error, which is what the
// "missing" assertions in the tests look for.
std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;  // interleaved
  // The sample count covers all channels, so it is divided by both: 44100 interleaved samples in
  // stereo at 22050 Hz last 1.0 second.
  double Seconds() const { return double(samples.size()) / channels / rate; }
};

// A strict reader: RIFF/WAVE, a "fmt " chunk before "data", sizes inside the file.
bool ParseWav(const std::vector<char>& d, Wav& wav, std::string& error) {
  // Bytes go through uint8_t first because a plain char may be signed, and a negative one would
  // set the high bits of the result. Neither reader checks bounds, so the caller must.
  auto u16 = [&](size_t at) { return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at) | uint32_t(u16(at + 2)) << 16); };
  if (d.size() < 12 || std::string(d.data(), 4) != "RIFF" || std::string(d.data() + 8, 4) != "WAVE")
    return error = "not RIFF/WAVE", false;
  // The RIFF size leaves out its own eight leading bytes: a file of 1044 bytes must store 1036.
  if (u32(4) + 8 != d.size()) return error = "RIFF size does not match the file", false;
  bool haveFormat = false;
  for (size_t pos = 12; pos + 8 <= d.size();) {
    std::string id(d.data() + pos, 4);
    size_t size = u32(pos + 4);
    // Checked before the body is used, so the sample loop below stays inside the buffer.
    if (pos + 8 + size > d.size()) return error = "chunk " + id + " runs past the end", false;
    if (id == "fmt ") {
      wav.format = u16(pos + 8);
      wav.channels = u16(pos + 10);
      wav.rate = u32(pos + 12);
      wav.bits = u16(pos + 22);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return error = "data before fmt", false;
      wav.samples.resize(size / 2);
      for (size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = int16_t(u16(pos + 8 + 2 * i));
      // The first data chunk ends the parse; chunks after it are not examined.
      return true;
    }
    // Chunk bodies are padded to an even length: one of 5 bytes advances pos by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  return error = "no data chunk", false;
}

// The floor turns pure silence into -240 dB instead of minus infinity; a linear 0.5 gives about -6
// dB.
double Db(double linear) {
  return 20 * std::log10(std::max(linear, 1e-12));
}

class SoundData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("zv_sounddata_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The exit statuses are stored, not asserted here, so each test that needs a tool's output
    // checks that tool's own status first.
    sfxStatus_ =
        std::system((std::string(ZV_SFXGEN) + " '" + dir_.string() + "' >/dev/null").c_str());
    xmStatus_ =
        std::system((std::string(ZV_XMCOMPOSE) + " '" + dir_.string() + "' >/dev/null").c_str());
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static fs::path dir_;
  static int sfxStatus_, xmStatus_;
};

fs::path SoundData::dir_;
// Starting at -1 means a status that was never set fails the tests' comparison with 0.
int SoundData::sfxStatus_ = -1;
int SoundData::xmStatus_ = -1;

// Every effect with the length range that fits its role in play.
struct EffectCase {
  const char* file;
  double minSeconds, maxSeconds;
};
const EffectCase kEffects[] = {
    {"BULLET06.wav", 0.01, 0.15}, {"fly_fire.wav", 0.05, 0.4},  {"explode1.wav", 1.0, 3.0},
    {"explosion.wav", 0.3, 1.2},  {"laser.wav", 0.1, 0.6},      {"MUS_36.wav", 1.5, 4.5},
    {"intro.wav", 1.0, 4.0},      {"CLICK4.wav", 0.15, 1.0},    {"fire.wav", 0.2, 1.0},
    {"laser_s.wav", 0.05, 0.4},   {"Explosion3.wav", 0.5, 2.0}, {"us_explosion1.wav", 2.5, 6.0},
};

TEST_F(SoundData, EveryEffectIsWellFormedAudibleAndUnclipped) {
  ASSERT_EQ(sfxStatus_, 0);
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.file);
    std::vector<char> bytes = ReadAll(dir_ / c.file);
    ASSERT_FALSE(bytes.empty()) << "missing";
    Wav wav;
    std::string error;
    ASSERT_TRUE(ParseWav(bytes, wav, error)) << error;
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
    EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << wav.channels;
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_GE(wav.Seconds(), c.minSeconds);
    EXPECT_LE(wav.Seconds(), c.maxSeconds);

    double peak = 0, sum = 0;
    for (int16_t s : wav.samples) {
      // std::abs works on the promoted int, so -32768 becomes 32768 and counts as exactly full
      // scale.
      peak = std::max(peak, std::abs(s) / 32768.0);
      sum += (s / 32768.0) * (s / 32768.0);
    }
    // -0.5 dB is about 0.944 of full scale, a sample value near 30935.
    EXPECT_LE(Db(peak), -0.5) << "clips";
    // -40 dB is an RMS of 0.01 of full scale. The division relies on the samples having been
    // asserted non-empty above.
    EXPECT_GE(Db(std::sqrt(sum / wav.samples.size())), -40.0) << "nearly silent";
    // Starting or stopping away from zero is heard as a click.
    EXPECT_LE(std::abs(wav.samples.front()), 330);
    EXPECT_LE(std::abs(wav.samples.back()), 330);
  }
}

// Level of each second of a render, so a silent stretch (an empty pattern, a lost
// instrument) shows up.
struct Render {
  std::vector<double> secondRms;
  double peak = 0;
  double seconds = 0;
  // Set only when the player returns no frames; reaching the time limit leaves it false.
  bool ended = false;
};

// Plays the module from its start in blocks of up to one second, until it ends or the limit is
// reached. A repeat of 0 plays once and -1 loops endlessly, so the limit is what stops an endless
// render.
Render RenderModule(const std::vector<char>& data, int repeat, double limitSeconds) {
  openmpt::module mod(data);
  mod.set_repeat_count(repeat);
  const int rate = 22050;
  Render r;
  // The player counts in frames, and a stereo frame takes two floats.
  std::vector<float> buf(2 * rate);
  while (r.seconds < limitSeconds) {
    size_t n = mod.read_interleaved_stereo(rate, rate, buf.data());
    if (n == 0) {
      r.ended = true;
      break;
    }
    double sum = 0;
    for (size_t i = 0; i < 2 * n; ++i) {
      // Float output may exceed 1.0, so an overdriven mix shows up as a peak above 0 dB.
      r.peak = std::max(r.peak, double(std::abs(buf[i])));
      sum += double(buf[i]) * buf[i];
    }
    // A shorter final block is left out, so entry s always stands for the whole second s.
    if (n == size_t(rate)) r.secondRms.push_back(std::sqrt(sum / (2 * n)));
    r.seconds += double(n) / rate;
  }
  return r;
}

TEST_F(SoundData, EveryModuleLoadsLoopsAndRendersCleanly) {
  ASSERT_EQ(xmStatus_, 0);
  for (const char* file : {"1.xm", "2.xm", "3.xm"}) {
    SCOPED_TRACE(file);
    std::vector<char> data = ReadAll(dir_ / file);
    ASSERT_FALSE(data.empty()) << "missing";
    double length = 0;
    {
      openmpt::module mod(data);
      EXPECT_GE(mod.get_num_channels(), 6);
      EXPECT_GE(mod.get_num_instruments(), 6);
      length = mod.get_duration_seconds();
      EXPECT_GE(length, 45.0);
      EXPECT_LE(length, 90.0);
    }

    // The five spare seconds let the module reach its end before the limit does.
    Render once = RenderModule(data, 0, length + 5);
    EXPECT_TRUE(once.ended) << "repeat 0 must end at the loop point";
    EXPECT_NEAR(once.seconds, length, 1.0);
    EXPECT_LE(Db(once.peak), -0.5) << "the mix clips";
    for (size_t s = 0; s < once.secondRms.size(); ++s)
      EXPECT_GE(Db(once.secondRms[s]), -50.0) << "silent around second " << s;

    Render forever = RenderModule(data, -1, length + 15);
    EXPECT_FALSE(forever.ended) << "repeat -1 must keep playing past the loop point";
    EXPECT_LE(Db(forever.peak), -0.5);
    // The music carries on after the jump back instead of falling silent.
    ASSERT_GT(forever.secondRms.size(), size_t(length) + 10);
    // Starts one second before the loop point to cover the jump itself. With a length of 60.4 the
    // render holds 76 whole seconds and this checks 59 to 69; the size assertion above keeps the
    // index in range.
    for (size_t s = size_t(length) - 1; s < size_t(length) + 10; ++s)
      EXPECT_GE(Db(forever.secondRms[s]), -50.0) << "silent after the loop, second " << s;
  }
}

TEST_F(SoundData, ToolsWriteTheSameBytesOnEveryRun) {
  ASSERT_EQ(sfxStatus_, 0);
  ASSERT_EQ(xmStatus_, 0);
  // Lies inside dir_, so the suite's teardown removes it too. The test leaves creating it to the
  // tools.
  fs::path again = dir_ / "again";
  ASSERT_EQ(std::system((std::string(ZV_SFXGEN) + " '" + again.string() + "' >/dev/null").c_str()),
            0);
  ASSERT_EQ(
      std::system((std::string(ZV_XMCOMPOSE) + " '" + again.string() + "' >/dev/null").c_str()), 0);
  for (const EffectCase& c : kEffects)
    EXPECT_EQ(ReadAll(dir_ / c.file), ReadAll(again / c.file)) << c.file;
  for (const char* file : {"1.xm", "2.xm", "3.xm"})
    EXPECT_EQ(ReadAll(dir_ / file), ReadAll(again / file)) << file;
}

TEST_F(SoundData, ToolsRefuseAnUnwritableDirectory) {
  for (const char* tool : {ZV_SFXGEN, ZV_XMCOMPOSE}) {
    SCOPED_TRACE(tool);
    // /proc/version is a regular file, so nothing can be created beneath it, even by root.
    EXPECT_NE(std::system((std::string(tool) + " /proc/version/x 2>/dev/null").c_str()), 0);
    // Running with no directory argument must also fail.
    EXPECT_NE(std::system((std::string(tool) + " 2>/dev/null").c_str()), 0);
  }
}

}  // namespace
