// Chooses the back end for the program's run mode.
#include "platform/RunMode.h"

#include <cstdlib>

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

// No X server and no audio device. The variables are set before SDL starts; naming a driver
// loses SDL's render batching unless it is asked for. A page draws on its canvas all the same.
void UseOffscreenVideo() {
#ifndef __EMSCRIPTEN__
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_BATCHING", "1", 1);
}

}  // namespace platform
