// Music: tracker modules streamed into a 2-second ring buffer of the sound component's mixer
// (22050 Hz, 16-bit stereo), refilled half a buffer at a time by one thread per module as the
// play cursor passes the buffer's two notification points. Also TVornelMusic, the song-list
// component of the form, which holds a table of songs and never plays one.
//
// Threads: the main thread loads, plays, stops and unloads; the module's thread only renders
// into the buffer (under the item's lock) and may stop the module when it ends. Stopping from
// the main thread waits for the thread's current step, so the player is never shared.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/ModulePlayer.h"

namespace engine {

class TVornelSound3D;

// A worker that calls its work routine repeatedly while resumed. Created suspended.
class TModPlugEventThread {
 public:
  // `wake` interrupts a work step that is waiting, so that a pause is not held up by it.
  TModPlugEventThread(std::function<void()> work, std::function<void()> wake);
  // Asks the thread to end and waits for it.
  ~TModPlugEventThread();
  TModPlugEventThread(const TModPlugEventThread&) = delete;
  TModPlugEventThread& operator=(const TModPlugEventThread&) = delete;

  void Resume();
  // From another thread: returns once the current step (if any) has finished. From the
  // thread itself: no further step starts until the next Resume.
  void Suspend();

 private:
  void Execute();

  std::function<void()> work_;
  std::function<void()> wake_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool suspended_ = true;
  bool terminated_ = false;
  bool stepping_ = false;
  std::thread thread_;
};

class TModListItem {
 public:
  // Stream format: 22050 Hz, 2 channels, 16 bits; two seconds; notification at 0 and half.
  static constexpr int kRate = 22050;
  static constexpr int kBufferBytes = 176400;
  static constexpr int kHalfBytes = 88200;

  explicit TModListItem(TVornelSound3D& owner) : owner_(owner) {}
  // Unloads (stopping and ending the thread).
  ~TModListItem();
  TModListItem(const TModListItem&) = delete;
  TModListItem& operator=(const TModListItem&) = delete;

  std::string Name;
  std::string FileName;  // changing it does not reload
  bool Loop = false;
  std::uint32_t RepeatCount = 0;  // stored only
  int Volume = 100;               // stored only: modules play at the player's music volume

  bool Loaded() const { return loaded_; }
  void Load();
  void Play();
  void Stop();
  void Unload();

  // The stream buffer is playing (false after Stop or once a non-looping module ended).
  bool Playing() const;
  bool HasThread() const { return thread_ != nullptr; }
  // Refill steps completed since the last load (tests wait on it).
  std::uint64_t RefillCount() const { return refills_; }
  platform::AudioStream* Stream() const { return buffer_.get(); }
  // Writes the buffer again at the owner's music volume, so a change is heard at once.
  void ApplyVolume();

 private:
  void RefillStep();
  // Writes `bytes` of the rendered music at `offset` of the buffer at the current volume.
  void WriteScaled(std::size_t offset, std::size_t bytes);

  TVornelSound3D& owner_;
  bool loaded_ = false;
  std::unique_ptr<platform::ModulePlayer> player_;
  std::shared_ptr<platform::AudioStream> buffer_;
  std::unique_ptr<TModPlugEventThread> thread_;
  // Guards the player while the thread renders.
  std::mutex lock_;
  std::vector<std::uint8_t> scratch_;
  // The buffer's music as rendered, before the volume; guarded by lock_.
  std::vector<std::int16_t> rendered_;
  std::vector<std::int16_t> scaled_;
  std::atomic<std::uint64_t> refills_{0};
};

class TModListCollection {
 public:
  explicit TModListCollection(TVornelSound3D& owner) : owner_(owner) {}
  ~TModListCollection() { Clear(); }
  TModListItem* Add();
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TModListItem* Items(int index) const;
  // Exact, case-sensitive; nullptr when absent.
  TModListItem* Find(const std::string& name) const;

 private:
  TVornelSound3D& owner_;
  std::vector<std::unique_ptr<TModListItem>> items_;
};

class TSongListItem {
 public:
  std::string Name;
  std::string FileName;
  bool Loop = false;
  int Volume() const { return volume_; }
  void SetVolume(int value);  // clamped to 0..100
  int Pan() const { return pan_; }
  void SetPan(int value);  // clamped to -100..100
  // Songs are never loaded in this program: position and duration read 0.
  double Position() const { return position_; }
  double Duration() const { return 0.0; }
  void SetPosition(double value) { position_ = value; }

 private:
  int volume_ = 100;
  int pan_ = 0;
  double position_ = 0.0;
};

class TVornelMusic {
 public:
  // The form's song table.
  void LoadFormSettings();
  std::vector<TSongListItem>& Songs() { return songs_; }
  // Rewinds every looping song that has reached its end.
  void Update();

 private:
  std::vector<TSongListItem> songs_;
};

}  // namespace engine
