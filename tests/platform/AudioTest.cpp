// WAV decoding, the mixer's voices and paths, and stream buffers with notification points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/AudioFixtures.h"

namespace {

using namespace platform;
using audio_fixtures::MakeFlatWav;
using audio_fixtures::MakeWav;
using audio_fixtures::PeakLevel;

// Each expectation takes a round trip: MakeWav lays out the bytes and DecodeWav reads them back,
// so a change to either one's header layout shows up here.
TEST(AudioWav, DecodesPcmLayouts) {
  const Wave mono = DecodeWav(MakeWav(22050, 1, {1, -2, 300}));
  EXPECT_EQ(mono.rate, 22050);
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(mono.samples, (std::vector<std::int16_t>{1, -2, 300}));

  const Wave stereo = DecodeWav(MakeWav(44100, 2, {10, -10, 20, -20}));
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(stereo.Frames(), 2u);

  // 8-bit samples are unsigned around 128 and widen to 16 bits.
  const Wave eight = DecodeWav(MakeWav(22050, 1, {0, 0x4000, -0x4000}, 8));
  // MakeWav keeps only the high byte of each sample and adds 128, so 0x4000 is stored as 192 and
  // -0x4000 as 64. The inputs have a zero low byte, which is why they come back exactly.
  EXPECT_EQ(eight.samples, (std::vector<std::int16_t>{0, 0x4000, -0x4000}));

  // Unknown chunks are skipped, also an odd-sized one with its pad byte.
  std::vector<std::uint8_t> bytes = MakeWav(22050, 1, {7, 8});
  // The size field says 3 in little-endian order. The last zero is the pad byte, which that size
  // does not count, so a decoder that skips only 3 bytes would look for the next chunk one byte
  // early.
  const std::vector<std::uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 12 is just past the RIFF id, its size and WAVE, so the extra chunk comes before the
  // format chunk. The RIFF size is not raised by these 12 bytes, and decoding has to succeed all
  // the same.
  bytes.insert(bytes.begin() + 12, extra.begin(), extra.end());
  EXPECT_EQ(DecodeWav(bytes).samples, (std::vector<std::int16_t>{7, 8}));
}

TEST(AudioWav, DamagedFilesGiveAClearError) {
  const std::vector<std::uint8_t> good = MakeWav(22050, 1, {1, 2, 3, 4});
  // Works on a copy of the good file, so each patched case starts from intact bytes.
  const auto patched = [&good](std::size_t offset, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Offsets follow MakeWav's layout: format tag at 20, channels at 22, rate at 24, block alignment
  // at 32, bits at 34, data id at 36 and samples from 44. Patching byte 19, the top byte of the
  // format chunk's size, turns 16 into 2130706448. The truncated case still declares 8 data bytes
  // but holds only 5.
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", patched(0, 'X')},
      {"not WAVE", patched(8, 'X')},
      {"truncated data chunk", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
      {"no data chunk", patched(36, 'X')},
      {"compressed format", patched(20, 2)},
      {"three channels", patched(22, 3)},
      {"24-bit samples", patched(34, 24)},
      {"zero rate",
       [&] {
         auto b = patched(24, 0);
         // 22050 is 0x5622, so both low bytes must be cleared to make the rate zero; the upper two
         // already are.
         b[25] = 0;
         return b;
       }()},
      {"block alignment wrong", patched(32, 3)},
      {"chunk size huge", patched(19, 0x7F)},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(DecodeWav(c.bytes), WaveError) << c.what;
  }
  EXPECT_THROW(LoadWavFile("/nonexistent/sound.wav"), WaveError);
}

// The gain is 10^(hundredths / 2000), so -2000, or -20 dB, gives 0.1. At -10000 the formula would
// still leave 0.00001, but the result must be exactly zero: that value means silence.
TEST(AudioWav, HundredthsOfDecibelToGain) {
  EXPECT_FLOAT_EQ(GainFromHundredthsDb(0), 1.0f);
  EXPECT_NEAR(GainFromHundredthsDb(-2000), 0.1f, 1e-6);
  EXPECT_NEAR(GainFromHundredthsDb(-600), 0.501f, 1e-3);
  EXPECT_EQ(GainFromHundredthsDb(-10000), 0.0f);
}

// The frame count is at the wave's own rate. On a mixer of another rate the voice lasts frames *
// mixer rate / wave rate output frames.
std::shared_ptr<const Wave> Flat(int rate, std::size_t frames, std::int16_t value) {
  return std::make_shared<const Wave>(DecodeWav(MakeFlatWav(rate, frames, value)));
}

TEST(AudioMixer, VoicesResampleOverlapAndEnd) {
  AudioMixer mixer(44100);
  const int path = mixer.CreatePath();
  const std::uint64_t tag = mixer.NewTag();
  // 100 frames at 22050 Hz last 200 output frames at 44100 Hz.
  mixer.Play(path, Flat(22050, 100, 1000), tag, 0);
  // Mix counts frames while the buffer counts samples, so it needs two per frame. The mono wave is
  // expected on both channels.
  std::vector<std::int16_t> out(2 * 50);
  mixer.Mix(out.data(), 50);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], 1000);
  mixer.Play(path, Flat(22050, 100, 1000), tag, 0);
  mixer.Mix(out.data(), 50);
  EXPECT_EQ(out[99], 2000) << "two voices of one sound add up";
  EXPECT_EQ(mixer.ActiveVoices(), 2u);

  // The first voice has played 100 of its 200 output frames by now and the second 50. In this
  // buffer the first therefore ends at frame 100 and the second at frame 150.
  std::vector<std::int16_t> rest(2 * 400);
  mixer.Mix(rest.data(), 400);
  EXPECT_EQ(rest[2 * 99], 2000);
  EXPECT_EQ(rest[2 * 100], 1000) << "the first voice ends after 200 output frames";
  EXPECT_EQ(rest[2 * 150], 0);
  EXPECT_FALSE(mixer.IsPlaying(tag));
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

// Mixer and waves share one rate, so at path rate 1 each output frame uses up one wave frame.
TEST(AudioMixer, PathGainRateRepeatsStopAndClipping) {
  AudioMixer mixer(22050);
  const int a = mixer.CreatePath();
  const int b = mixer.CreatePath();
  const std::uint64_t loud = mixer.NewTag();
  const std::uint64_t looping = mixer.NewTag();
  mixer.Play(a, Flat(22050, 10, 10000), loud, 0);
  mixer.Play(a, Flat(22050, 10, 10000), loud, 0);
  mixer.Play(b, Flat(22050, 10, 1000), looping, -1);
  std::vector<std::int16_t> out(2 * 5);
  mixer.Mix(out.data(), 5);
  EXPECT_EQ(out[0], 21000) << "the voices of both paths add up";

  // A path's gain applies to what already plays on it.
  mixer.SetPathGain(a, 0.0f);
  // The loud voices still have five of their ten frames left here, so it is the zero gain that
  // silences them, not their end. This call also uses those frames up.
  mixer.Mix(out.data(), 5);
  EXPECT_EQ(out[0], 1000);

  // Forever-repeating voices outlive their length; twice the rate halves the time.
  mixer.SetPathRate(b, 2.0);
  // At twice the rate 1000 output frames consume 2000 wave frames, which is 200 passes of the
  // ten-frame wave.
  std::vector<std::int16_t> many(2 * 1000);
  mixer.Mix(many.data(), 1000);
  EXPECT_EQ(many[2 * 999], 1000);
  EXPECT_TRUE(mixer.IsPlaying(looping));
  // The loud voices have already ended, so the silence checked below depends on this stop alone.
  mixer.Stop(looping);
  mixer.Mix(out.data(), 5);
  EXPECT_EQ(PeakLevel(out), 0);

  // A finite repeat count plays the wave that many extra times.
  const std::uint64_t twice = mixer.NewTag();
  // The rate belongs to the path and outlasts the stopped voice. Left at 2, the two passes would
  // take 10 output frames instead of the 20 checked below.
  mixer.SetPathRate(b, 1.0);
  mixer.Play(b, Flat(22050, 10, 500), twice, 1);
  std::vector<std::int16_t> pass(2 * 30);
  mixer.Mix(pass.data(), 30);
  EXPECT_EQ(pass[2 * 19], 500);
  EXPECT_EQ(pass[2 * 20], 0);
}

// A sine of `amplitude` (full scale 32768) on both channels of `frames` stereo frames.
std::vector<float> Sine(std::size_t frames, float amplitude, double hz = 440.0) {
  std::vector<float> out(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    out[2 * i] = out[2 * i + 1] =
        amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / 44100));
  }
  return out;
}

// Largest change between neighbouring frames of the same channel, hence the distance of two
// samples. A limiter whose gain jumps would make this larger than in its input. Fewer than two
// frames give 0.
float LargestStep(const std::vector<float>& frames) {
  float step = 0;
  for (std::size_t i = 2; i < frames.size(); ++i) {
    step = std::max(step, std::abs(frames[i] - frames[i - 2]));
  }
  return step;
}

// Samples are floats on the 16-bit scale, so a mix may go far beyond 32768 before the limiter sees
// it.
TEST(AudioLimiter, PassesQuietMixesAndBoundsLoudOnes) {
  struct Case {
    const char* what;
    float amplitude;
    bool untouched;
  };
  const Case cases[] = {
      {"silence", 0.0f, true},
      {"one sound", 0.35f * 32768, true},
      {"two sounds at the threshold", AudioLimiter::kThreshold, true},
      {"many sounds", 6.0f * 32768, false},
      {"far past full scale", 60.0f * 32768, false},
  };
  for (const Case& c : cases) {
    const std::vector<float> in = Sine(44100, c.amplitude);
    std::vector<float> out = in;
    AudioLimiter limiter(44100);
    limiter.Process(out.data(), out.size() / 2);
    if (c.untouched) {
      // Exact comparison is intended: up to the threshold the gain has to stay precisely 1.
      EXPECT_EQ(out, in) << c.what << ": bit for bit";
      continue;
    }
    const float peak = std::abs(*std::max_element(
        out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LE(peak, AudioLimiter::kCeiling) << c.what;
    EXPECT_GT(peak, AudioLimiter::kThreshold) << c.what << ": loud stays loud";
    EXPECT_LE(LargestStep(out), LargestStep(in)) << c.what;
  }
}

TEST(AudioLimiter, GainFallsAtOnceAndRecoversWithoutSteps) {
  // Quiet, a loud burst that starts and stops abruptly, quiet again.
  std::vector<float> in = Sine(44100, 0.3f * 32768, 220.0);
  const std::vector<float> burst = Sine(4410, 3.0f * 32768, 220.0);
  // The burst starts after 55 whole cycles of 220 Hz and lasts 22, so both joins fall on zero
  // crossings and add no step of their own to the input.
  std::copy(burst.begin(), burst.end(), in.begin() + 2 * 11025);
  std::vector<float> out = in;
  AudioLimiter limiter(44100);
  std::vector<float> gains;
  // One frame per call lets the gain be read after each frame; the limiter must carry its state
  // from call to call.
  for (std::size_t i = 0; i < in.size() / 2; ++i) {
    limiter.Process(out.data() + 2 * i, 1);
    gains.push_back(limiter.Gain());
  }
  EXPECT_EQ(gains[11024], 1.0f) << "untouched before the burst";
  // A quarter cycle of 220 Hz is about 50 frames, so the first peak, near 98304, has passed by
  // frame 60.
  EXPECT_LT(gains[11025 + 60], 0.3f) << "the first loud peak is caught";
  // After the burst the gain only rises, by small steps, back to 1.
  float largestRise = 0;
  // Frame 15435 is the first after the burst. Starting one later keeps both compared gains outside
  // it.
  for (std::size_t i = 11025 + 4410 + 1; i < gains.size(); ++i) {
    EXPECT_GE(gains[i], gains[i - 1]) << i;
    largestRise = std::max(largestRise, gains[i] - gains[i - 1]);
  }
  EXPECT_LT(largestRise, 0.002f);
  EXPECT_EQ(gains.back(), 1.0f) << "recovered within the release";
  EXPECT_LE(LargestStep(out), LargestStep(in));
}

TEST(AudioMixer, BusGainsScaleEffectsAndMusicBeforeTheLimiter) {
  AudioMixer mixer(22050);
  const int path = mixer.CreatePath();
  // Eight stereo 16-bit frames at 4 bytes each. The three mixes read 12 frames, so the stream has
  // to loop.
  auto stream = mixer.CreateStream(22050, 2, 4 * 8);
  const std::int16_t music[16] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                  1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
  stream->Write(0, music, sizeof music);
  stream->Play(true);
  mixer.Play(path, Flat(22050, 100, 4000), mixer.NewTag(), 0);
  std::vector<std::int16_t> out(2 * 4);
  mixer.Mix(out.data(), 4);
  EXPECT_EQ(out[0], 5000) << "unity gains: the plain sum";
  mixer.SetEffectsGain(0.5f);
  mixer.SetMusicGain(2.0f);
  mixer.Mix(out.data(), 4);
  // 4000 * 0.5 from the effects plus 1000 * 2 from the music.
  EXPECT_EQ(out[0], 4000);
  mixer.SetEffectsGain(0.0f);
  mixer.Mix(out.data(), 4);
  EXPECT_EQ(out[0], 2000) << "effects muted, music alone";

  // However many loud voices pile up, the output stays under full scale.
  AudioMixer crowded(22050);
  const int p = crowded.CreatePath();
  // Sixteen voices sum to 480000, far outside the 16-bit range.
  for (int i = 0; i < 16; ++i) crowded.Play(p, Flat(22050, 100, 30000), crowded.NewTag(), 0);
  crowded.Mix(out.data(), 4);
  for (std::int16_t v : out) EXPECT_LE(v, AudioLimiter::kCeiling);
}

TEST(AudioStream, RingWritesNotificationsAndWake) {
  AudioMixer mixer(22050);
  // Four frames of stereo 16-bit: 16 bytes, notified at 0 and 8.
  auto stream = mixer.CreateStream(22050, 2, 16);
  stream->SetNotificationPositions({0, 8});
  const std::int16_t frames[] = {1, 1, 2, 2, 3, 3, 4, 4};
  // Bytes 8 to 15 take frames 1 and 2. Playing starts at byte 0, so the wrapped frames come out
  // first.
  stream->Write(8, frames, sizeof frames);  // wraps: frames 3, 4 land at the start
  stream->Play(true);
  std::vector<std::int16_t> out(2 * 2);
  mixer.Mix(out.data(), 2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{3, 3, 4, 4}));
  EXPECT_EQ(stream->PlayCursor(), 8u);
  // The result is the index in the list of positions, not a byte offset. Starting at position 0
  // gives no signal for it.
  EXPECT_EQ(stream->WaitNotification(0), 1) << "the middle was passed";
  EXPECT_EQ(stream->WaitNotification(0), -1) << "taking a signal resets it";
  mixer.Mix(out.data(), 2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1, 1, 2, 2}));
  EXPECT_EQ(stream->WaitNotification(0), 0) << "wrapped to the start";
  EXPECT_EQ(stream->SignalCount(), 2u);

  // The wake comes before the wait, so it must be remembered until then.
  stream->Wake();
  EXPECT_EQ(stream->WaitNotification(10'000), -1) << "a wake ends the wait at once";

  stream->Stop();
  mixer.Mix(out.data(), 2);
  EXPECT_EQ(PeakLevel(out), 0);
  EXPECT_EQ(stream->PlayCursor(), 0u) << "a stopped stream keeps its place";

  stream->Clear();
  stream->Play(false);
  // Eight frames are asked of a four-frame ring, so the end is reached within one mix.
  std::vector<std::int16_t> once(2 * 8);
  mixer.Mix(once.data(), 8);
  EXPECT_FALSE(stream->Playing()) << "a stream played once stops at its end";
}

TEST(AudioStream, ResamplesToTheOutputRate) {
  AudioMixer mixer(44100);
  auto stream = mixer.CreateStream(22050, 2, 4 * 100);
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 100; ++i)
    ramp.insert(ramp.end(),
                {static_cast<std::int16_t>(i * 100), static_cast<std::int16_t>(-i * 100)});
  stream->Write(0, ramp.data(), ramp.size() * 2);
  stream->Play(true);
  std::vector<std::int16_t> out(2 * 10);
  mixer.Mix(out.data(), 10);
  // Every second output frame falls halfway between two input frames.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 50);
  EXPECT_EQ(out[4], 100);
  EXPECT_EQ(out[5], -100);
  // Ten output frames at half speed consume five input frames of 4 bytes.
  EXPECT_EQ(stream->PlayCursor(), 5u * 4);
}

TEST(AudioOutput, HeadlessPullMixesWhatPlays) {
  std::unique_ptr<AudioOutput> output = OpenAudioOutput();
  ASSERT_TRUE(output->HasDevice());
  AudioMixer& mixer = output->Mixer();
  const int path = mixer.CreatePath();
  mixer.Play(path, Flat(44100, 1000, 1234), mixer.NewTag(), 0);
  // Pull counts stereo frames, so 100 of them give 200 samples.
  const std::vector<std::int16_t> pcm = output->Pull(100);
  ASSERT_EQ(pcm.size(), 200u);
  EXPECT_EQ(pcm[0], 1234);
  EXPECT_EQ(pcm[199], 1234);
}

}  // namespace
