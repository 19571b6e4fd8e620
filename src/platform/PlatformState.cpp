// The platform layer's state and its reset.
#include "platform/PlatformState.h"

#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Paths.h"

namespace platform {

PlatformState& Platform() {
  static PlatformState state;
  return state;
}

PlatformProcess::PlatformProcess() : kind(BackendKind::Sdl) {}
PlatformProcess::~PlatformProcess() = default;

PlatformProcess& Process() {
  static PlatformProcess process;
  return process;
}

void ResetPlatformState() {
  Application::Instance().Reset();
  PlatformState& state = Platform();
  state.manualCounter = kManualClockStart;
  state.msBase = -1;
  state.shownMessages.clear();
  // The input system's devices go with it; the headless input state signs off as they do.
  state.input.reset();
  state.failDeviceCreations = 0;
}

}  // namespace platform
