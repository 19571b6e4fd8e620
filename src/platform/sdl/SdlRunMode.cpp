// The offscreen run mode on SDL: no X server, no audio device. The variables are set before SDL
// starts; naming a driver loses SDL's render batching unless it is asked for.
#include <cstdlib>

#include "platform/RunMode.h"

namespace platform {

void UseOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_BATCHING", "1", 1);
}

}  // namespace platform
