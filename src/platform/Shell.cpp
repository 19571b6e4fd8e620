// Desktop opening and helper programs through posix_spawn.
#include "platform/Shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

// Starts helper programs with posix_spawnp, handing them this process's environment and closing
// descriptors from 3 up in the child. OpenWithDesktop returns once the child is started and leaves
// the waiting to a detached thread, which reports through the shared DesktopOpenEnd.
// ReadProgramOutput blocks instead: it drains the child's standard output through a pipe against a
// deadline, then reaps the child and judges its exit status.
extern char** environ;

namespace platform {

bool OpenWithDesktop(const std::string& target, std::shared_ptr<DesktopOpenEnd> end) {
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
  std::thread([pid, end = std::move(end)] {
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (!end) return;
    // Stored before `ended`, so whoever sees `ended` set reads the final answer here.
    end->opened = reaped == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    end->ended = true;
  }).detach();
  return true;
}

bool ReadProgramOutput(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output) {
  output.clear();
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order added: the write end has to become standard output before
  // everything from 3 up is closed. The copy does not inherit close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held its own write end, read would never report end of file.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  bool timedOut = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The time left is worked out anew each round, so a program that keeps trickling output cannot
    // extend the deadline. Less than a full millisecond counts as none.
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd wait{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      // Zero from poll means time ran out; a negative value is an error and does not count as a
      // timeout.
      timedOut = ready == 0;
      break;
    }
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  // Killed before the wait below, which would otherwise block on a program that hangs. The child
  // is not yet reaped, so the pid is still its own.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // On failure `output` keeps whatever was read so far.
  return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
