// Windows-style relative paths ("Data\data.oil") on the host file system.
#pragma once

#include <string>

namespace platform {

// Turns backslashes into slashes; a path is relative to the working directory.
std::string HostPath(const std::string& windowsPath);
bool FileExists(const std::string& windowsPath);
bool DirectoryExists(const std::string& windowsPath);
// Directory of the running program.
std::string ProgramDirectory();

}  // namespace platform
