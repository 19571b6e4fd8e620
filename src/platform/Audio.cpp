// WAV decoding, the mixer and its stream buffers.
#include "platform/Audio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Backend.h"
#include "platform/FileRead.h"

namespace platform {

namespace {

// Decodes PCM WAV data into 16-bit samples and mixes waves and streams into interleaved stereo.
// Play adds a voice that shares its wave with other voices; Mix advances the voices and streams
// block by block, sums them, limits the sum and converts it to 16 bits. A stream is a ring buffer:
// its owner writes sound ahead of the cursor, MixInto moves the cursor and flags the positions it
// passes, and WaitNotification hands those flags to the owner. The mixer and each stream have
// their own mutex, and Mix takes a stream's lock while holding the mixer's, so code holding a
// stream's lock must not call into the mixer.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Built byte by byte in little-endian order, so the pointer needs no alignment and the host's byte
// order does not matter.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

Wave DecodeWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    throw WaveError("not a RIFF WAVE file");
  }
  // The RIFF size field is often wrong in the wild; the chunks themselves are checked instead.
  std::size_t pos = 12;
  const std::uint8_t* format = nullptr;
  std::size_t formatSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Eight bytes are a chunk's name and size; fewer than that at the end of the file are ignored.
  // Unknown chunks are skipped, and a repeated one replaces the earlier.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* header = bytes.data() + pos;
    const std::size_t size = ReadU32(header + 4);
    // Cannot wrap below zero, because the loop condition guarantees the eight header bytes.
    // Comparing the size with what is left avoids adding an untested size to pos.
    const std::size_t left = bytes.size() - pos - 8;
    if (size > left) throw WaveError("chunk runs past the end of the file");
    if (std::memcmp(header, "fmt ", 4) == 0) {
      format = header + 8;
      formatSize = size;
    } else if (std::memcmp(header, "data", 4) == 0) {
      data = header + 8;
      dataSize = size;
    }
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14. If the pad byte is
    // absent at the end of the file, the loop just ends.
    pos += 8 + size + (size & 1);
  }
  if (!format) throw WaveError("no format chunk");
  if (!data) throw WaveError("no data chunk");
  // The fields read below reach up to byte 15 of the chunk.
  if (formatSize < 16) throw WaveError("format chunk too short");

  std::uint16_t tag = ReadU16(format);
  const int channels = ReadU16(format + 2);
  const std::uint32_t rate = ReadU32(format + 4);
  const int blockAlign = ReadU16(format + 12);
  const int bits = ReadU16(format + 14);
  if (tag == kFormatExtensible) {
    if (formatSize < 40) throw WaveError("extensible format chunk too short");
    tag = ReadU16(format + 24);  // first two bytes of the sub-format GUID
  }
  if (tag != kFormatPcm) throw WaveError("not PCM data");
  if (channels < 1 || channels > 2) throw WaveError("only mono and stereo are supported");
  if (bits != 8 && bits != 16) throw WaveError("only 8- and 16-bit samples are supported");
  if (rate < 1000 || rate > 192000) throw WaveError("sample rate out of range");
  // Past this check blockAlign is 1, 2 or 4, so the division below never meets a zero.
  if (blockAlign != channels * bits / 8) throw WaveError("inconsistent block alignment");

  Wave wave;
  wave.rate = static_cast<int>(rate);
  wave.channels = channels;
  // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
  const std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
  wave.samples.resize(frames * channels);
  if (bits == 16) {
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
      wave.samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
    }
  } else {
    // 8-bit WAV samples are unsigned around 128.
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
      // Maps 0 to -32768, 128 to 0 and 255 to 32512.
      wave.samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
    }
  }
  return wave;
}

// Failure to read the file is reported as WaveError too, so callers handle one exception type for
// both reading and decoding.
Wave LoadWavFile(const std::string& hostPath) {
  std::vector<std::uint8_t> bytes;
  int error = 0;
  if (!ReadRegularFile(hostPath, bytes, error)) {
    throw WaveError((error == EIO ? "cannot read " : "cannot open ") + hostPath);
  }
  return DecodeWav(bytes);
}

float GainFromHundredthsDb(int volume) {
  if (volume <= -10000) return 0.0f;
  if (volume >= 0) return 1.0f;
  // 2000 hundredths are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5.
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// ---------------------------------------------------------------------------------------------

AudioStream::AudioStream(int rate, int channels, std::size_t bufferBytes)
    : rate_(rate), channels_(channels), bytes_(bufferBytes, 0) {}

void AudioStream::SetNotificationPositions(const std::vector<std::size_t>& offsets) {
  std::lock_guard lock(mutex_);
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
  notifyFrames_.clear();
  // Byte offsets become frame numbers, rounded down: offset 4000 in a stereo stream is frame 1000.
  // The order is kept, since WaitNotification returns an index into this list.
  for (std::size_t offset : offsets) notifyFrames_.push_back(offset / frameBytes);
  signalled_.assign(offsets.size(), false);
}

void AudioStream::Write(std::size_t offset, const void* data, std::size_t bytes) {
  std::lock_guard lock(mutex_);
  const std::size_t size = bytes_.size();
  if (size == 0) return;
  const auto* source = static_cast<const std::uint8_t*>(data);
  offset %= size;
  // A write past the end continues at the start: 300 bytes at offset 900 of a 1000-byte buffer put
  // 100 at the end and 200 at the front.
  while (bytes > 0) {
    const std::size_t part = std::min(bytes, size - offset);
    std::memcpy(bytes_.data() + offset, source, part);
    source += part;
    bytes -= part;
    offset = 0;
  }
}

// Zero bytes are silence in signed 16-bit samples. The cursor and the playing state stay as they
// are.
void AudioStream::Clear() {
  std::lock_guard lock(mutex_);
  std::fill(bytes_.begin(), bytes_.end(), 0);
}

// Does not rewind: after Stop, playback resumes at the cursor where it was left.
void AudioStream::Play(bool looping) {
  std::lock_guard lock(mutex_);
  playing_ = true;
  looping_ = looping;
}

void AudioStream::Stop() {
  std::lock_guard lock(mutex_);
  playing_ = false;
}

bool AudioStream::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

std::size_t AudioStream::PlayCursor() const {
  std::lock_guard lock(mutex_);
  return cursor_ * 2 * static_cast<std::size_t>(channels_);
}

// Takes one flag per call, the lowest index first, and leaves the others for later calls. Returns
// -1 on a timeout or after Wake. A flagged position goes before a wake-up, which then stays set
// for the next call.
int AudioStream::WaitNotification(int timeoutMs) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] {
    return woken_ || std::find(signalled_.begin(), signalled_.end(), true) != signalled_.end();
  };
  signal_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  for (std::size_t i = 0; i < signalled_.size(); ++i) {
    if (signalled_[i]) {
      signalled_[i] = false;
      return static_cast<int>(i);
    }
  }
  woken_ = false;
  return -1;
}

void AudioStream::Wake() {
  {
    // Setting the flag under the lock means a waiter cannot miss it between testing its condition
    // and going to sleep. The lock is released before notifying, so the woken thread need not wait
    // for it.
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  signal_.notify_all();
}

void AudioStream::ResetNotifications() {
  std::lock_guard lock(mutex_);
  signals_ -= static_cast<std::uint64_t>(std::count(signalled_.begin(), signalled_.end(), true));
  signalled_.assign(signalled_.size(), false);
  woken_ = false;
}

std::uint64_t AudioStream::SignalCount() const {
  std::lock_guard lock(mutex_);
  return signals_;
}

// Called from MixInto with the mutex already held, so it must not lock again. The match is exact,
// which works because the cursor moves one frame at a time.
void AudioStream::PassPosition(std::size_t frame) {
  bool any = false;
  for (std::size_t i = 0; i < notifyFrames_.size(); ++i) {
    if (notifyFrames_[i] == frame) {
      signalled_[i] = true;
      ++signals_;
      any = true;
    }
  }
  if (any) signal_.notify_all();
}

// Adds to what mix already holds, so several streams can share one buffer; a stopped or empty
// stream leaves it unchanged.
void AudioStream::MixInto(float* mix, std::size_t frames, int outputRate) {
  std::lock_guard lock(mutex_);
  const std::size_t total = bytes_.size() / (2 * static_cast<std::size_t>(channels_));
  if (!playing_ || total == 0) return;
  const auto sample = [this](std::size_t frame, int channel) {
    std::int16_t value;
    std::memcpy(&value, bytes_.data() + (frame * channels_ + channel) * 2, 2);
    return static_cast<float>(value);
  };
  // Source frames per output frame: a 22050 Hz stream on a 44100 Hz output steps by 0.5, so every
  // second output frame falls halfway between two source frames.
  const double step = static_cast<double>(rate_) / outputRate;
  for (std::size_t i = 0; i < frames; ++i) {
    // The neighbour for interpolation: a looping stream blends its last frame into its first,
    // while a one-shot holds its last frame.
    const std::size_t next = cursor_ + 1 < total ? cursor_ + 1 : (looping_ ? 0 : cursor_);
    const float f = static_cast<float>(fraction_);
    const float l0 = sample(cursor_, 0), l1 = sample(next, 0);
    const float r0 = channels_ > 1 ? sample(cursor_, 1) : l0;
    const float r1 = channels_ > 1 ? sample(next, 1) : l1;
    mix[2 * i] += l0 + (l1 - l0) * f;
    mix[2 * i + 1] += r0 + (r1 - r0) * f;
    fraction_ += step;
    // A step above 1 passes several frames at once. Visiting each in turn keeps a notification
    // position from being skipped.
    while (fraction_ >= 1.0) {
      fraction_ -= 1.0;
      if (++cursor_ >= total) {
        cursor_ = 0;
        // A one-shot ends back at frame 0, ready to play again, and still signals position 0. The
        // rest of the block gets nothing from it.
        if (!looping_) {
          playing_ = false;
          fraction_ = 0.0;
          PassPosition(0);
          return;
        }
      }
      PassPosition(cursor_);
    }
  }
}

// ---------------------------------------------------------------------------------------------

AudioLimiter::AudioLimiter(int rate, float threshold, float ceiling)
    : threshold_(threshold),
      ceiling_(std::max(ceiling, threshold + 1.0f)),
      release_(static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * std::max(rate, 1))))) {}

// Peak level out for an envelope above the threshold: rises with slope 1 at the threshold and
// bends smoothly toward the ceiling, which it never reaches.
float AudioLimiter::Curve(float envelope) const {
  // At least 1, since the constructor keeps the ceiling above the threshold, so the division
  // holds. With threshold 20000 and ceiling 30000, an envelope of 30000 comes out as 20000 + 10000
  // * tanh(1), about 27616.
  const float room = ceiling_ - threshold_;
  return threshold_ + room * std::tanh((envelope - threshold_) / room);
}

void AudioLimiter::Process(float* frames, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    float& left = frames[2 * i];
    float& right = frames[2 * i + 1];
    // One gain for both channels, taken from the louder, keeps the stereo balance.
    const float peak = std::max(std::abs(left), std::abs(right));
    // The envelope jumps to a new peak at once and falls back slowly, so the gain that keeps
    // this frame under the ceiling recovers without pumping.
    envelope_ = std::max(peak, envelope_ * release_);
    // The curve equals the threshold at this point, so the gain meets 1 without a jump.
    if (envelope_ <= threshold_) {
      gain_ = 1.0f;
      continue;
    }
    gain_ = Curve(envelope_) / envelope_;
    // The clamp only catches the last bit of float rounding at the ceiling.
    left = std::clamp(left * gain_, -ceiling_, ceiling_);
    right = std::clamp(right * gain_, -ceiling_, ceiling_);
  }
}

// ---------------------------------------------------------------------------------------------

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate), limiter_(outputRate) {}

void AudioMixer::SetEffectsGain(float gain) {
  std::lock_guard lock(mutex_);
  // A negative gain would invert the signal, so it counts as silence.
  effectsGain_ = std::max(gain, 0.0f);
}

void AudioMixer::SetMusicGain(float gain) {
  std::lock_guard lock(mutex_);
  musicGain_ = std::max(gain, 0.0f);
}

int AudioMixer::CreatePath() {
  std::lock_guard lock(mutex_);
  // The returned handle is the index in this list, and voices store it. Removing or reordering
  // entries would point them at other paths.
  paths_.push_back({});
  return static_cast<int>(paths_.size()) - 1;
}

void AudioMixer::SetPathGain(int path, float gain) {
  std::lock_guard lock(mutex_);
  if (path >= 0 && path < static_cast<int>(paths_.size())) paths_[path].gain = gain;
}

void AudioMixer::SetPathRate(int path, double factor) {
  std::lock_guard lock(mutex_);
  // A factor of zero would hold a voice in place forever, so only positive ones are taken. 2.0
  // doubles both speed and pitch, also for voices already playing.
  if (path >= 0 && path < static_cast<int>(paths_.size()) && factor > 0.0) {
    paths_[path].rate = factor;
  }
}

void AudioMixer::StopPath(int path) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [path](const Voice& v) { return v.path == path; });
}

std::uint64_t AudioMixer::NewTag() {
  std::lock_guard lock(mutex_);
  return nextTag_++;
}

void AudioMixer::Play(int path, std::shared_ptr<const Wave> wave, std::uint64_t tag, int repeats) {
  // An empty wave must not become a voice: in Mix, subtracting a length of zero would never bring
  // its position back, and with endless repeats the loop would not end.
  if (!wave || wave->Frames() == 0) return;
  std::lock_guard lock(mutex_);
  if (path < 0 || path >= static_cast<int>(paths_.size())) return;
  // The repeats come after the first playing: 0 plays once, 2 plays three times and a negative
  // count goes on until stopped.
  voices_.push_back({std::move(wave), tag, path, repeats, 0.0});
}

// Several voices may carry the same tag; this holds until the last of them has gone.
bool AudioMixer::IsPlaying(std::uint64_t tag) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [tag](const Voice& v) { return v.tag == tag; });
}

void AudioMixer::Stop(std::uint64_t tag) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [tag](const Voice& v) { return v.tag == tag; });
}

std::size_t AudioMixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

std::shared_ptr<AudioStream> AudioMixer::CreateStream(int rate, int channels,
                                                      std::size_t bufferBytes) {
  auto stream = std::make_shared<AudioStream>(rate, channels, bufferBytes);
  std::lock_guard lock(mutex_);
  // The mixer keeps only weak references, so a stream lives as long as its holders want it.
  // Entries for released streams are cleared out here.
  std::erase_if(streams_, [](const std::weak_ptr<AudioStream>& s) { return s.expired(); });
  streams_.push_back(stream);
  return stream;
}

void AudioMixer::Mix(std::int16_t* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  scratch_.assign(frames * 2, 0.0f);
  float* mix = scratch_.data();

  for (Voice& voice : voices_) {
    const Wave& wave = *voice.wave;
    const Path& path = paths_[voice.path];
    const std::size_t total = wave.Frames();
    // A 22050 Hz wave at path rate 2.0 on a 44100 Hz output advances by 1.0 per frame.
    const double step = static_cast<double>(wave.rate) * path.rate / outputRate_;
    const float gain = path.gain * effectsGain_;
    const bool stereo = wave.channels == 2;
    const std::int16_t* s = wave.samples.data();
    for (std::size_t i = 0; i < frames; ++i) {
      // A loop, since a large step can run past a short wave more than once. Subtracting the
      // length keeps the fraction: position 100.5 in a wave of 100 frames continues at 0.5.
      while (voice.position >= static_cast<double>(total) && voice.repeatsLeft != 0) {
        if (voice.repeatsLeft > 0) --voice.repeatsLeft;
        voice.position -= static_cast<double>(total);
      }
      if (voice.position >= static_cast<double>(total)) break;
      const std::size_t frame = static_cast<std::size_t>(voice.position);
      const std::size_t next = frame + 1 < total ? frame + 1 : frame;
      const float f = static_cast<float>(voice.position - static_cast<double>(frame));
      float left, right;
      if (stereo) {
        left = s[2 * frame] + (s[2 * next] - s[2 * frame]) * f;
        right = s[2 * frame + 1] + (s[2 * next + 1] - s[2 * frame + 1]) * f;
      } else {
        left = right = s[frame] + (s[next] - s[frame]) * f;
      }
      mix[2 * i] += left * gain;
      mix[2 * i + 1] += right * gain;
      voice.position += step;
    }
  }
  // A voice that reached its end with repeats left is kept; the next block wraps its position
  // first.
  std::erase_if(voices_, [](const Voice& v) {
    return v.repeatsLeft == 0 && v.position >= static_cast<double>(v.wave->Frames());
  });

  // The music is gathered on a bus of its own so that its gain applies once.
  music_.assign(frames * 2, 0.0f);
  for (const std::weak_ptr<AudioStream>& weak : streams_) {
    // The lock keeps the stream alive through MixInto even if its last holder lets go meanwhile.
    if (const std::shared_ptr<AudioStream> stream = weak.lock()) {
      stream->MixInto(music_.data(), frames, outputRate_);
    }
  }
  for (std::size_t i = 0; i < frames * 2; ++i) mix[i] += music_[i] * musicGain_;

  // Runs on the full sum of effects and music. Its envelope carries over from one block to the
  // next, so the blocks have to be mixed in playing order.
  limiter_.Process(mix, frames);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    // The limiter keeps the mix below full scale; the clamp only guards the conversion.
    const float v = std::clamp(mix[i], -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v));
  }
}

std::unique_ptr<AudioOutput> OpenAudioOutput() {
  return CurrentBackend().OpenAudioOutput();
}

}  // namespace platform
