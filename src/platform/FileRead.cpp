// Non-blocking open of outside files, and whole-file reads on it.
#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenRegularFile(const std::string& hostPath, int& error) {
  // O_NOCTTY keeps a terminal opened by name from becoming the process's controlling terminal.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  // Zeroed so that a failed fstat leaves a mode that is not a directory, and the error below comes
  // out as EINVAL.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return -1;
  }
  // A regular file never blocks; readers that stream it expect ordinary reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

namespace {
// One body serves both the string and the byte vector. The content is emptied first, but a failure
// midway leaves the bytes read so far in it, so callers must go by the result and not by the
// content.
template <typename Bytes>
bool ReadWhole(const std::string& hostPath, Bytes& content, int& error, std::uint64_t maxBytes) {
  content.clear();
  const int fd = OpenRegularFile(hostPath, error);
  if (fd < 0) return false;
  struct stat info {};
  // Checked before the reserve, so an oversized file is refused without allocating for it. If
  // fstat fails, the zeroed size reserves nothing and the limit in the loop still holds.
  if (::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    error = EFBIG;
    return false;
  }
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; this is not an error, so the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may overwrite errno.
      error = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // The file may have grown since fstat.
    if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      error = EFBIG;
      return false;
    }
    content.insert(content.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}
}  // namespace

bool ReadRegularFile(const std::string& hostPath, std::string& content, int& error,
                     std::uint64_t maxBytes) {
  return ReadWhole(hostPath, content, error, maxBytes);
}

bool ReadRegularFile(const std::string& hostPath, std::vector<std::uint8_t>& content, int& error,
                     std::uint64_t maxBytes) {
  return ReadWhole(hostPath, content, error, maxBytes);
}

}  // namespace platform
