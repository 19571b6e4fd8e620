// The message box in the page: a dialog drawn by the page over the canvas (the desktop's box is a
// window of its own, which a page cannot open). Modal as on the desktop: the game waits for the
// answer while the browser goes on drawing and listening.
#include <emscripten.h>
#include <emscripten/threading.h>

#include "platform/MessageBox.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// Buttons: 0 OK, 1 OK/Cancel, 2 Yes/No; icon: 0 none, 1 error, 2 warning, 3 information.
// Resolves with the Windows result of the button pressed (Esc: Cancel or No, Enter: the first).
EM_ASYNC_JS(int, ShowPageMessageBox, (const char* text, const char* caption, int buttons, int icon), {
  return await Module.showMessageBox(UTF8ToString(text), UTF8ToString(caption), buttons, icon);
});

}  // namespace

int SdlBackend::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                               MessageButtons buttons, MessageIcon icon) {
  // Only the page's own thread can show anything; the copy on stderr is all the others have.
  if (!emscripten_is_main_browser_thread()) return 0;
  // The pointer must be free to reach the dialog's buttons.
  const SDL_bool relative = window_ ? SDL_GetRelativeMouseMode() : SDL_FALSE;
  if (relative) SDL_SetRelativeMouseMode(SDL_FALSE);
  const int pressed = ShowPageMessageBox(textUtf8.c_str(), captionUtf8.c_str(),
                                         static_cast<int>(buttons), static_cast<int>(icon));
  // Keys and clicks meant for the dialog are not the game's.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  if (relative) SDL_SetRelativeMouseMode(SDL_TRUE);
  return pressed;
}

}  // namespace platform
