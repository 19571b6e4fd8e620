// Chooses the back end for the program's run mode.
#include "platform/RunMode.h"

#include "platform/Backend.h"

namespace platform {

void ChooseRunMode(RunMode mode) {
  switch (mode) {
    case RunMode::Window:
      SelectBackend(BackendKind::Sdl);
      break;
    case RunMode::Headless:
      SelectBackend(BackendKind::Headless);
      break;
    case RunMode::Offscreen:
      UseOffscreenVideo();
      SelectBackend(BackendKind::Sdl);
      break;
  }
}

}  // namespace platform
