// Reading files that the player or the system controls. A name may stand for a FIFO, a device
// or a directory as easily as for a file: opening one of those the usual way can hold the main
// thread for ever (a FIFO waits for a writer). These open without blocking and refuse anything
// but a regular file, so every reader keeps its own message for a file it cannot use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Opens a host path for reading: a descriptor (close-on-exec, blocking again once known to be a
// regular file), or -1 with `error` set: the errno of open, EISDIR for a directory, EINVAL for
// any other file that is not a regular one.
int OpenRegularFile(const std::string& hostPath, int& error);

// Reads a regular file whole, at most `maxBytes` (EFBIG beyond). False with `error` set as
// above, or the errno of the read.
bool ReadRegularFile(const std::string& hostPath, std::string& content, int& error,
                     std::uint64_t maxBytes = std::uint64_t{1} << 30);
bool ReadRegularFile(const std::string& hostPath, std::vector<std::uint8_t>& content, int& error,
                     std::uint64_t maxBytes = std::uint64_t{1} << 30);

}  // namespace platform
