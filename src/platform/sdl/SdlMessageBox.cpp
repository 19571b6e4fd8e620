// The display's message box through SDL. With a main window the box is its child and stays over
// it (full screen included); without one it is a window of its own. While it is up the mouse is
// free and the system pointer visible, or the player could not reach its button.
#include <SDL.h>

#include <cstdio>

#include "platform/MessageBox.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {

int SdlBackend::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                          MessageButtons buttons, MessageIcon icon) {
  SDL_MessageBoxButtonData data[2];
  int count = 0;
  switch (buttons) {
    case MessageButtons::Ok:
      data[count++] = {
          SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
          "OK"};
      break;
    case MessageButtons::OkCancel:
      data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
      data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
      break;
    case MessageButtons::YesNo:
      data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
      data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
      break;
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (icon == MessageIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
  if (icon == MessageIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;
  SDL_Window* window = SdlMainWindow();
  const SDL_bool relative = window ? SDL_GetRelativeMouseMode() : SDL_FALSE;
  const int cursor = window ? SDL_ShowCursor(SDL_QUERY) : SDL_ENABLE;
  if (window) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  SDL_MessageBoxData box{flags, window, captionUtf8.c_str(), textUtf8.c_str(), count,
                         data,  nullptr};
  int pressed = -1;
  bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  if (!shown && window) {
    // A box that could not be put over the window is still shown, as a window of its own.
    std::fprintf(stderr, "message box over the window failed: %s\n", SDL_GetError());
    box.window = nullptr;
    pressed = -1;
    shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  }
  if (!shown) std::fprintf(stderr, "message box failed: %s\n", SDL_GetError());
  // A box closed by its title bar reports -1: the caller then takes the default answer.
  if (pressed < 0) pressed = 0;
  if (window) {
    SDL_ShowCursor(cursor);
    SDL_SetRelativeMouseMode(relative);
  }
  return pressed;
}

}  // namespace platform
