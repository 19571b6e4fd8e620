// Desktop opening through posix_spawn.
#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {
namespace {
bool Spawn(const std::string& file, const std::vector<std::string>& arguments, bool searchPath) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(file.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int result = searchPath
                         ? posix_spawnp(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ)
                         : posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ);
  if (result != 0) return false;
  // The child is reaped in the background. SIGCHLD keeps its default: ignoring it process-wide
  // would break every other wait, the display's message boxes among them.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
}  // namespace

bool OpenWithDesktop(const std::string& target) {
  return Spawn("xdg-open", {target}, true);
}

bool StartProgram(const std::string& hostPath, const std::vector<std::string>& arguments) {
  return Spawn(hostPath, arguments, false);
}

}  // namespace platform
