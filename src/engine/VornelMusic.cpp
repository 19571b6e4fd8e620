// Module streaming: load, play, stop, unload, and the refill thread.
#include "engine/VornelMusic.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/VornelSound3D.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"

namespace engine {

// --- refill thread ---------------------------------------------------------------------------

TModPlugEventThread::TModPlugEventThread(std::function<void()> work, std::function<void()> wake)
    : work_(std::move(work)), wake_(std::move(wake)), thread_([this] { Execute(); }) {}

// The flag is set under the mutex, so Execute cannot check it, miss the change and then sleep
// through the notification. A step already running is not aborted: wake_ only cuts its wait short,
// and join returns once that step is over.
TModPlugEventThread::~TModPlugEventThread() {
  {
    std::lock_guard lock(mutex_);
    terminated_ = true;
  }
  changed_.notify_all();
  if (wake_) wake_();
  if (thread_.joinable()) thread_.join();
}

void TModPlugEventThread::Execute() {
  // With an empty work routine the thread ends at once. stepping_ then stays false, so Suspend
  // returns without waiting and the destructor can still join.
  if (!work_) return;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return terminated_ || !suspended_; });
      if (terminated_) return;
      // Set under the same lock as the check of suspended_. Suspend therefore either sees the step
      // as running and waits for it, or stops it from starting.
      stepping_ = true;
    }
    work_();
    {
      std::lock_guard lock(mutex_);
      stepping_ = false;
    }
    // Wakes a Suspend call that is waiting for stepping_ to clear.
    changed_.notify_all();
  }
}

void TModPlugEventThread::Resume() {
  {
    std::lock_guard lock(mutex_);
    suspended_ = false;
  }
  changed_.notify_all();
}

void TModPlugEventThread::Suspend() {
  std::unique_lock lock(mutex_);
  suspended_ = true;
  // A step that suspends its own thread must not wait for itself, as stepping_ clears only after
  // work_ returns. suspended_ is already set, so Execute pauses before the next step.
  if (std::this_thread::get_id() == thread_.get_id()) return;
  if (!stepping_) return;
  // Released because the step needs this mutex to clear stepping_, and so that the wake routine
  // runs without it held.
  lock.unlock();
  // The step may be waiting for a notification; cut that short.
  if (wake_) wake_();
  lock.lock();
  changed_.wait(lock, [this] { return !stepping_; });
}

// --- module items ----------------------------------------------------------------------------

namespace {

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  int error = 0;
  if (platform::ReadRegularFile(platform::HostPath(fileName), bytes, error)) return bytes;
  if (error == EIO) throw SoundError("Read error on file \"" + fileName + "\"");
  throw SoundError("Cannot open file \"" + fileName + "\". " + std::strerror(error));
}

}  // namespace

TModListItem::~TModListItem() {
  Unload();
}

void TModListItem::Load() {
  // Read and parse first: a missing or damaged file leaves the item as it was.
  const std::vector<std::uint8_t> data = ReadWholeFile(FileName);
  auto player = std::make_unique<platform::ModulePlayer>();
  player->SetWaveFormat(kRate, 2, 16);
  try {
    player->Load(data.data(), data.size());
  } catch (const platform::ModuleError&) {
    throw SoundError("Error loading module: " + FileName);
  }

  // RefillStep uses buffer_ without taking lock_, so the thread must be at rest before the buffer
  // is replaced. It stays suspended after a reload until Play resumes it.
  if (thread_) thread_->Suspend();
  std::shared_ptr<platform::AudioStream> buffer =
      owner_.Mixer().CreateStream(kRate, 2, kBufferBytes);
  buffer->SetNotificationPositions({0, kHalfBytes});
  {
    std::lock_guard lock(lock_);
    player_ = std::move(player);
  }
  if (buffer_) buffer_->Stop();
  buffer_ = std::move(buffer);
  refills_ = 0;
  // An existing thread is kept on a reload: both its routines reach buffer_ through the item, so
  // they find the new buffer.
  if (!thread_) {
    thread_ =
        std::make_unique<TModPlugEventThread>([this] { RefillStep(); },
                                              [this] {
                                                if (platform::AudioStream* stream = buffer_.get())
                                                  stream->Wake();
                                              });
  }
  loaded_ = true;
}

void TModListItem::Play() {
  if (!loaded_) Load();
  // The thread rests while the player and the buffer are set up for the new start.
  thread_->Suspend();
  {
    std::lock_guard lock(lock_);
    // Only the loop bit changes; the other mixer flags are kept. Loop is read here, so a change to
    // it takes effect at the next Play.
    player_->SetMixerFlags(Loop ? player_->MixerFlags() | platform::ModulePlayer::kLoopFlag
                                : player_->MixerFlags() & ~platform::ModulePlayer::kLoopFlag);
  }
  // Start silent: nothing stale is replayed, and music arrives as the cursor passes a point.
  {
    std::lock_guard lock(lock_);
    rendered_.assign(kBufferBytes / 2, 0);
  }
  buffer_->Clear();
  buffer_->ResetNotifications();
  thread_->Resume();
  // The buffer starts last, when the thread is already free to wait for its notification points.
  buffer_->Play(true);
}

// Also called by RefillStep on the module's own thread, where Suspend returns at once instead of
// waiting.
void TModListItem::Stop() {
  if (!loaded_) return;
  buffer_->Stop();
  thread_->Suspend();
}

void TModListItem::Unload() {
  if (!loaded_ || !player_) return;
  Stop();
  // The thread has to end before the buffer goes, since both its step and its wake routine use
  // buffer_.
  thread_.reset();
  buffer_.reset();
  {
    std::lock_guard lock(lock_);
    player_.reset();
  }
  loaded_ = false;
}

bool TModListItem::Playing() const {
  return buffer_ && buffer_->Playing();
}

void TModListItem::RefillStep() {
  platform::AudioStream& buffer = *buffer_;
  const int point = buffer.WaitNotification(500);
  // A wake-up with no notification is the thread's "message": nothing to refill.
  if (point < 0) return;
  // Passing the middle (point 1) frees the first half; wrapping to the start (point 0) frees
  // the second half.
  const std::size_t offset = point == 1 ? 0 : kHalfBytes;
  scratch_.resize(kHalfBytes);
  std::size_t produced;
  {
    std::lock_guard lock(lock_);
    produced = player_->Read(scratch_.data(), kHalfBytes);
    // The end of a module leaves silence behind it rather than what played two seconds ago.
    std::fill(scratch_.begin() + static_cast<std::ptrdiff_t>(produced), scratch_.end(), 0);
    rendered_.resize(kBufferBytes / 2);
    // The unscaled samples are kept so that ApplyVolume can scale them again without asking the
    // player for them twice.
    std::memcpy(rendered_.data() + offset / 2, scratch_.data(), kHalfBytes);
    WriteScaled(offset, kHalfBytes);
  }
  ++refills_;
  if (produced == 0) Stop();
}

// The caller holds lock_, which guards rendered_ and the shared scaled_ buffer. Offsets and sizes
// are in bytes, two per sample. Rounding is to nearest, halves away from zero: at factor 0.5 a
// sample of -3 becomes -2.
void TModListItem::WriteScaled(std::size_t offset, std::size_t bytes) {
  const float factor = TVornelSound3D::VolumeFactor(owner_.MusicVolume());
  const std::int16_t* from = rendered_.data() + offset / 2;
  scaled_.resize(bytes / 2);
  for (std::size_t i = 0; i < scaled_.size(); ++i) {
    scaled_[i] = static_cast<std::int16_t>(std::lround(from[i] * factor));
  }
  buffer_->Write(offset, scaled_.data(), bytes);
}

void TModListItem::ApplyVolume() {
  if (!loaded_ || !buffer_) return;
  std::lock_guard lock(lock_);
  // rendered_ is empty until the first Play, so there is nothing to write again yet.
  if (rendered_.size() != kBufferBytes / 2) return;
  WriteScaled(0, kBufferBytes);
}

// The list owns the item. The returned pointer stays valid while the list grows, until Clear or
// the list's destruction.
TModListItem* TModListCollection::Add() {
  items_.push_back(std::make_unique<TModListItem>(owner_));
  return items_.back().get();
}

void TModListCollection::Clear() {
  while (!items_.empty()) items_.pop_back();
}

TModListItem* TModListCollection::Items(int index) const {
  return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

// With duplicate names the earliest added item is found.
TModListItem* TModListCollection::Find(const std::string& name) const {
  for (const auto& item : items_) {
    if (item->Name == name) return item.get();
  }
  return nullptr;
}

// --- song list -------------------------------------------------------------------------------

void TSongListItem::SetVolume(int value) {
  volume_ = std::clamp(value, 0, 100);
}

void TSongListItem::SetPan(int value) {
  pan_ = std::clamp(value, -100, 100);
}

void TVornelMusic::LoadFormSettings() {
  // Clearing first keeps a second call from doubling the table, but ends any reference to an
  // earlier song.
  songs_.clear();
  struct SongEntry {
    const char* name;
    const char* file;
    int volume;
  };
  static const SongEntry kSongs[] = {
      {"shot", "Sounds\\BIGGUN.wav", 40},     {"fshot", "Sounds\\Explosion1.wav", 100},
      {"smexp", "Sounds\\us_explosion", 100}, {"exp", "Sounds\\explosion.wav", 100},
      {"check", "Sounds\\BULLET13.wav", 100},
  };
  for (const SongEntry& entry : kSongs) {
    TSongListItem song;
    song.Name = entry.name;
    song.FileName = entry.file;
    song.SetVolume(entry.volume);
    songs_.push_back(song);
  }
}

void TVornelMusic::Update() {
  for (TSongListItem& song : songs_) {
    // Duration() is fixed at 0, so a looping song at position 3.0 goes back to 0.0.
    if (song.Loop && song.Position() >= song.Duration()) song.SetPosition(0.0);
  }
}

}  // namespace engine
