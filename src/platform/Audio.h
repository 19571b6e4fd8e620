// Sound output: WAV decoding, our own small mixer and the output device that pulls from it.
//
// The mixer plays one-shot waves on audio paths (each path has a gain and a playback-rate
// factor that apply to everything playing on it, so overlapping sounds mix) and stream buffers
// (a ring buffer with notification points, refilled by whoever waits on them). It is
// thread-safe: the device's callback thread mixes while the main thread and the music threads
// start, stop and refill. An AudioOutput owns one mixer and, on the SDL back end, one SDL
// audio device; on the headless back end nothing pulls until a test calls Pull, so tests read
// exactly what would be heard. With no usable device the game runs silently.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A damaged or unsupported wave file.
class WaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decoded PCM: interleaved signed 16-bit samples.
struct Wave {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
  std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// RIFF WAVE with PCM (or extensible PCM) data, 8 or 16 bits, mono or stereo.
Wave DecodeWav(std::span<const std::uint8_t> bytes);
// Reads and decodes a file (host path). Throws WaveError when it is missing or damaged.
Wave LoadWavFile(const std::string& hostPath);

// Gain factor of a DirectSound-style volume in hundredths of a decibel (0 = full level,
// -10000 = silence).
float GainFromHundredthsDb(int volume);

// A ring buffer played by the mixer: 16-bit PCM at its own rate, looping or once. Passing a
// notification position signals it; a waiting thread takes the signal and refills the half
// that has just been played.
class AudioStream {
 public:
  AudioStream(int rate, int channels, std::size_t bufferBytes);

  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  std::size_t BufferBytes() const { return bytes_.size(); }

  // Byte offsets (rounded down to whole frames) signalled when the play cursor reaches them.
  void SetNotificationPositions(const std::vector<std::size_t>& offsets);
  // Copies into the ring at `offset` (wrapping at the end).
  void Write(std::size_t offset, const void* data, std::size_t bytes);
  void Clear();
  void Play(bool looping);
  void Stop();
  bool Playing() const;
  // Byte offset of the next frame to be heard.
  std::size_t PlayCursor() const;

  // Waits until a notification position is signalled or Wake is called, at most timeoutMs.
  // Returns the index of a signalled position (its signal is reset), or -1.
  int WaitNotification(int timeoutMs);
  // Ends the current or next wait at once (a message for the waiting thread).
  void Wake();
  // Forgets signals nobody has taken yet.
  void ResetNotifications();
  // How many times a notification position has been passed since creation, less the signals
  // that ResetNotifications dropped.
  std::uint64_t SignalCount() const;

 private:
  friend class AudioMixer;
  // Adds `frames` output frames at `outputRate` into `mix` (interleaved stereo floats).
  void MixInto(float* mix, std::size_t frames, int outputRate);
  void PassPosition(std::size_t frame);

  const int rate_;
  const int channels_;
  mutable std::mutex mutex_;
  std::condition_variable signal_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> notifyFrames_;
  std::vector<bool> signalled_;
  bool woken_ = false;
  std::uint64_t signals_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  // Position in frames of the stream, with the fraction left over from resampling.
  std::size_t cursor_ = 0;
  double fraction_ = 0.0;
};

// The end of the mix chain: a stereo-linked peak limiter with a soft knee. Below `threshold`
// (in sample units, full scale 32768) it passes the signal untouched, bit for bit; above it the
// gain follows the loudest recent peak (instant attack, smooth release) so that the output
// never exceeds `ceiling`. The attack needs no look-ahead, so nothing is delayed.
class AudioLimiter {
 public:
  static constexpr float kThreshold = 0.70f * 32768.0f;  // about -3 dBFS
  static constexpr float kCeiling = 0.83f * 32768.0f;    // about -1.6 dBFS
  static constexpr double kReleaseSeconds = 0.12;

  explicit AudioLimiter(int rate, float threshold = kThreshold, float ceiling = kCeiling);
  // Limits interleaved stereo frames in place.
  void Process(float* frames, std::size_t count);
  // Gain applied to the last frame (1 while the signal stays below the threshold).
  float Gain() const { return gain_; }

 private:
  float Curve(float envelope) const;

  const float threshold_;
  const float ceiling_;
  const float release_;
  float envelope_ = 0.0f;
  float gain_ = 1.0f;
};

class AudioMixer {
 public:
  explicit AudioMixer(int outputRate);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int OutputRate() const { return outputRate_; }

  // Audio paths: gain and rate factor apply to every voice on the path, also those playing.
  int CreatePath();
  void SetPathGain(int path, float gain);
  void SetPathRate(int path, double factor);
  void StopPath(int path);

  // Bus gains: every voice (the effects) and every stream (the music) is scaled by its bus
  // before the two are summed and limited. Both 1 unless set.
  void SetEffectsGain(float gain);
  void SetMusicGain(float gain);

  // A fresh tag for a loaded sound; its voices are started, stopped and queried by it.
  std::uint64_t NewTag();
  // Starts one more voice of `wave` on `path`. repeats: extra plays after the first, -1 forever.
  void Play(int path, std::shared_ptr<const Wave> wave, std::uint64_t tag, int repeats);
  bool IsPlaying(std::uint64_t tag) const;
  void Stop(std::uint64_t tag);
  std::size_t ActiveVoices() const;

  // Streams are mixed while the caller keeps the returned pointer.
  std::shared_ptr<AudioStream> CreateStream(int rate, int channels, std::size_t bufferBytes);

  // Mixes `frames` interleaved stereo frames; called by the device (or a test).
  void Mix(std::int16_t* out, std::size_t frames);

 private:
  struct Voice {
    std::shared_ptr<const Wave> wave;
    std::uint64_t tag;
    int path;
    int repeatsLeft;
    double position;  // in frames of the wave
  };
  struct Path {
    float gain = 1.0f;
    double rate = 1.0;
  };

  const int outputRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<Path> paths_;
  std::vector<std::weak_ptr<AudioStream>> streams_;
  std::vector<float> scratch_;
  std::vector<float> music_;
  float effectsGain_ = 1.0f;
  float musicGain_ = 1.0f;
  AudioLimiter limiter_;
  std::uint64_t nextTag_ = 1;
};

// The sound card: a mixer and whatever pulls from it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  AudioMixer& Mixer() { return *mixer_; }
  // False when no device could be opened: everything still works, silently.
  virtual bool HasDevice() const = 0;
  // Headless: mixes the next `frames` frames as the device would and returns them
  // (interleaved stereo). The SDL output pulls on its own and returns nothing here.
  virtual std::vector<std::int16_t> Pull(std::size_t frames) = 0;

 protected:
  explicit AudioOutput(int rate) : mixer_(std::make_unique<AudioMixer>(rate)) {}
  std::unique_ptr<AudioMixer> mixer_;
};

// Opens the output of the current back end (SDL device or headless memory).
std::unique_ptr<AudioOutput> OpenAudioOutput();
std::unique_ptr<AudioOutput> OpenSdlAudioOutput();
std::unique_ptr<AudioOutput> OpenHeadlessAudioOutput();

// Output rate of the headless mixer (the SDL device asks for the same).
constexpr int kOutputRate = 44100;

}  // namespace platform
