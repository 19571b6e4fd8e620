// X11 window size without a window manager.
#include "platform/sdl/SdlWindowSize.h"

#include <SDL_syswm.h>

namespace platform {

// Notes a window's position and size while it is windowed, then after a full-screen switch
// corrects the X window when no window manager is there to do it. The caller keeps the noted
// rectangle and passes it to both calls, the first before the switch and the second after it.
// Builds without X11 get an empty second step.
void RememberWindowedPlace(SDL_Window* window, SDL_Rect& place) {
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  SDL_GetWindowPosition(window, &place.x, &place.y);
  SDL_GetWindowSize(window, &place.w, &place.h);
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// A window manager in the EWMH sense announces itself on the root window.
bool ManagerRuns(Display* display) {
  // With only-if-exists set, an atom that no client has created comes back as None, which settles
  // the question without reading a property.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    AnyPropertyType, &type, &format, &count, &after, &data);
  const bool found = rc == Success && type != None && count > 0;
  if (data) XFree(data);
  return found;
}
}  // namespace

void MatchWindowSizeWithoutManager(SDL_Window* window, const SDL_Rect& place) {
  if (!window) return;
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (ManagerRuns(display)) return;
  // The mask includes the bit of plain full screen, so either kind counts.
  const bool fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!fullScreen) {
    // Back to the window as it was; SDL moves the X window itself and follows its answer.
    if (place.w > 0 && place.h > 0) {
      SDL_SetWindowSize(window, place.w, place.h);
      SDL_SetWindowPosition(window, place.x, place.y);
    }
    return;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return;
  if (attributes.width == width && attributes.height == height) return;
  XMoveResizeWindow(display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XRaiseWindow(display, info.info.x11.window);
  XSync(display, False);
}
#else
void MatchWindowSizeWithoutManager(SDL_Window*, const SDL_Rect&) {}
#endif

}  // namespace platform
