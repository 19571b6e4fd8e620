// Desktop opening through posix_spawn.
#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

bool OpenWithDesktop(const std::string& target) {
  std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()),
                          nullptr};
  // The browser may outlive the game: it must not hold the game's lock file, sockets or audio
  // device open, whichever of them lack close-on-exec.
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  pid_t pid = 0;
  int result = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (result == 0) result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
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

}  // namespace platform
