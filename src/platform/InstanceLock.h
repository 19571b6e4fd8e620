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
  // A file that can only be read (a read-only folder, another user's file) is locked all the same.
  // Unavailable: the file cannot be opened or locked; Error() and ErrorCode() say why.
  Result Acquire(const std::string& path, bool wait);
  void Release();
  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }
  int ErrorCode() const { return errorCode_; }

 private:
  int fd_ = -1;
  std::string error_;
  int errorCode_ = 0;
};

}  // namespace platform
