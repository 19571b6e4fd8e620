// Holds the one back end of the process.
#include "platform/Backend.h"

#include "platform/Clock.h"
#include "platform/PlatformState.h"

namespace platform {
void SelectBackend(BackendKind kind) {
  Process().backend.reset();
  Process().kind = kind;
  // Tests step the clock themselves; the real game reads the performance counter.
  Clock::SetManual(kind == BackendKind::Headless);
}

Backend& CurrentBackend() {
  if (!Process().backend) {
    Process().backend =
        Process().kind == BackendKind::Sdl ? CreateSdlBackend() : CreateHeadlessBackend();
  }
  return *Process().backend;
}

bool IsHeadless() {
  return Process().kind == BackendKind::Headless;
}

Backend* RunningBackend() {
  return Process().backend.get();
}

void ShutdownBackend() {
  Process().backend.reset();
}

}  // namespace platform
