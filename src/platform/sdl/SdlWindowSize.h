// The main window's size on an X display without a window manager. SDL takes a window switched
// to or from full screen to have its new size at once; a window manager then makes it so, but
// with none the X window keeps its old size, and a picture drawn for the new size comes out
// cropped with the mouse off by the ratio. Here the X window is given the size SDL counts on.
#pragma once

#include <SDL.h>

namespace platform {

// Call before switching full screen on or off: notes the window's place while it is windowed.
void RememberWindowedPlace(SDL_Window* window, SDL_Rect& place);
// Call after the switch. When no window manager runs, a full-screen X window is made the size
// SDL reports (the desktop), and a windowed one goes back to the place noted before; otherwise
// (a manager, or another display system) the size is left to the manager's answer.
void MatchWindowSizeWithoutManager(SDL_Window* window, const SDL_Rect& place);

}  // namespace platform
