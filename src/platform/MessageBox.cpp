// Message boxes on SDL, or on standard error without a display.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Backend.h"
#include "platform/Encoding.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {
std::vector<ShownMessage> g_shown;

int DefaultResult(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo ? IDYES : IDOK;
}
}  // namespace

int ShowMessageBox(const std::string& textCp1251, const std::string& captionCp1251,
                   MessageButtons buttons, MessageIcon icon) {
  g_shown.push_back({textCp1251, captionCp1251});
  const std::string text = Cp1251ToUtf8(textCp1251);
  const std::string caption = Cp1251ToUtf8(captionCp1251);
  // Every box is also written to standard error, so that a report survives in logs.
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  SDL_Window* window = SdlMainWindow();
  if (!IsHeadless() && window) {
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
    const SDL_MessageBoxData box{flags, window, caption.c_str(), text.c_str(),
                                 count, data,   nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0 && pressed != 0) return pressed;
  }
  return DefaultResult(buttons);
}

const std::vector<ShownMessage>& ShownMessages() {
  return g_shown;
}
void ClearShownMessages() {
  g_shown.clear();
}

}  // namespace platform
