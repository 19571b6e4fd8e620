// Termination signals as a flag for the message loop.
#include "platform/Termination.h"

#include <csignal>

namespace platform {

namespace {
volatile std::sig_atomic_t g_requested = 0;

void OnTerminationSignal(int) {
  g_requested = 1;
}
}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for the next event returns, and the loop sees the flag.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // Ctrl+C in the terminal the game was started from ends it the same careful way.
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
  return g_requested != 0;
}

}  // namespace platform
