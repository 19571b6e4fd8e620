// Opening documents the way the desktop does, always with an argument vector (never through a
// shell command line). The game starts no other program but the desktop's own helpers.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// How the desktop's handler ended, filled in from the background: `ended` once it has, with
// `opened` set when it exited with 0. A handler that hands the target to a running browser ends
// at once; one that finds no browser ends with a failure.
struct DesktopOpenEnd {
  std::atomic<bool> ended{false};
  std::atomic<bool> opened{false};
};

// Opens a URL or file with the desktop's handler (xdg-open, looked up in PATH). The child gets
// none of the game's open files but standard input, output and error, and is reaped in the
// background, which fills in `end` when one is given. Returns false when it could not be
// started.
bool OpenWithDesktop(const std::string& target, std::shared_ptr<DesktopOpenEnd> end = nullptr);
// Runs a program found on PATH and waits for it (two seconds at most, then it is stopped),
// collecting what it writes to standard output. False when it could not be started, did not
// finish in time or did not exit with 0.
bool ReadProgramOutput(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output);

}  // namespace platform
