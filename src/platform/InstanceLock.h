// Advisory locks on lock files (flock): the lock goes with the open file, so a process that dies
// drops it, and nothing stale is ever left to clean up. The lock files themselves stay; they are
// empty and harmless.
#pragma once

#include <string>

namespace platform {

class FileLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Unavailable };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the exclusive lock of the (host) file `path`, creating it when missing. `wait` blocks
  // until another holder lets go; otherwise a lock held elsewhere is reported at once.
  // Unavailable: the file cannot be opened or locked (read-only folder, say); `error` says why.
  Result Acquire(const std::string& path, bool wait);
  void Release();
  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace platform
