// Holds the one back end of the process.
#include "platform/Backend.h"

#include "platform/Clock.h"

namespace platform {
namespace {
std::unique_ptr<Backend> g_backend;
BackendKind g_kind = BackendKind::Sdl;
}  // namespace

void SelectBackend(BackendKind kind) {
  g_backend.reset();
  g_kind = kind;
  // Tests step the clock themselves; the real game reads the performance counter.
  Clock::SetManual(kind == BackendKind::Headless);
}

Backend& CurrentBackend() {
  if (!g_backend) {
    g_backend = g_kind == BackendKind::Sdl ? CreateSdlBackend() : CreateHeadlessBackend();
  }
  return *g_backend;
}

bool IsHeadless() {
  return g_kind == BackendKind::Headless;
}

Backend* RunningBackend() {
  return g_backend.get();
}

void ShutdownBackend() {
  g_backend.reset();
}

}  // namespace platform
