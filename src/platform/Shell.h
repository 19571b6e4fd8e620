// Opening documents the way the desktop does, always with an argument vector (never through a
// shell command line). The game starts no other program.
#pragma once

#include <string>

namespace platform {

// Opens a URL or file with the desktop's handler (xdg-open, looked up in PATH). The child gets
// none of the game's open files but standard input, output and error, and is reaped in the
// background. Returns false when it could not be started.
bool OpenWithDesktop(const std::string& target);

}  // namespace platform
