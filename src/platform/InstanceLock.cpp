// Lock files through flock(2).
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// Holds an exclusive flock through one descriptor: Acquire gives up any earlier lock first and
// keeps the new descriptor only once the lock is taken, so fd_ >= 0 means held.
FileLock::~FileLock() {
  Release();
}

FileLock::Result FileLock::Acquire(const std::string& path, bool wait) {
  Release();
  error_.clear();
  errorCode_ = 0;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock needs no right to write.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    const int cannotWrite = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Nothing there to read: the reason is that none can be made.
    if (fd < 0 && errno == ENOENT) errno = cannotWrite;
  }
  if (fd < 0) {
    errorCode_ = errno;
    error_ = std::strerror(errno);
    return Result::Unavailable;
  }
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldElsewhere;
    errorCode_ = error;
    error_ = std::strerror(error);
    return Result::Unavailable;
  }
  fd_ = fd;
  return Result::Acquired;
}

void FileLock::Release() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
  }
}

}  // namespace platform
