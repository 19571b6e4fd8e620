// Opening documents and starting programs the way the desktop does, always with an argument
// vector (never through a shell command line).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens a URL or file with the desktop's handler (xdg-open). Returns false when it could not
// be started.
bool OpenWithDesktop(const std::string& target);
// Starts a program with arguments, without waiting for it.
bool StartProgram(const std::string& hostPath, const std::vector<std::string>& arguments);
// Runs a program found on PATH and waits for it (two seconds at most, then it is stopped),
// collecting what it writes to standard output. False when it could not be started, did not
// finish in time or did not exit with 0.
bool ReadProgramOutput(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output);

}  // namespace platform
