// The display's message box: a small window of its own, drawn with the game's fonts (SDL's own
// box draws with the X server's core fonts, which many systems lack, and shows Russian text as
// other letters). With a main window the box is centred over it and kept above it; while it is
// up the mouse is free and the system pointer visible, or the player could not reach its button.
// The box is modal: the game's own input waits, other events are handed back afterwards.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxPicture.h"
#include "platform/Report.h"
#include "platform/Termination.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// Drivers that show nothing anyone could answer.
bool DriverShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  return name != "offscreen" && name != "dummy";
}

bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

class BoxWindow {
 public:
  BoxWindow(const MessageBoxPicture& picture, const std::string& captionUtf8, SDL_Window* owner)
      : picture_(picture) {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (owner) {
      int ox = 0, oy = 0, ow = 0, oh = 0;
      SDL_GetWindowPosition(owner, &ox, &oy);
      SDL_GetWindowSize(owner, &ow, &oh);
      x = ox + (ow - picture.Width()) / 2;
      y = oy + (oh - picture.Height()) / 2;
    }
    // Window managers keep a dialog above its owner and decorate it as one; the end-to-end
    // scripts find boxes by this type too.
    // The box's pixels go to the window as they are: a renderer behind its surface would make
    // SDL create the window anew, as a plain one.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(captionUtf8.c_str(), x, y, picture.Width(), picture.Height(),
                               SDL_WINDOW_HIDDEN);
    if (!window_) return;
    if (owner) SDL_SetWindowModalFor(window_, owner);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
  }
  ~BoxWindow() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  Uint32 Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

  bool Draw(int focused) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return false;
    std::vector<std::uint32_t> pixels = picture_.Render(focused);
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture_.Width(), picture_.Height(), 32,
                                           picture_.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return false;
    const bool drawn = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 &&
                       SDL_UpdateWindowSurface(window_) == 0;
    SDL_FreeSurface(source);
    return drawn;
  }

 private:
  const MessageBoxPicture& picture_;
  SDL_Window* window_ = nullptr;
};

// Runs the box until a button is chosen; the button's answer, or -1 when the box was closed
// by its title bar (the caller then takes the default answer).
int RunBox(BoxWindow& box, const MessageBoxPicture& picture) {
  const std::vector<MessageBoxButton>& buttons = picture.Buttons();
  const int count = static_cast<int>(buttons.size());
  int focused = picture.ReturnButton();
  int pressedOn = -1;
  std::vector<SDL_Event> handBack;
  int answer = 0;
  box.Draw(focused);
  while (answer == 0) {
    SDL_Event event;
    // A termination signal while the box waits takes its default answer.
    if (TerminationRequested()) {
      answer = -1;
      break;
    }
    SDL_ClearError();
    if (!SDL_WaitEventTimeout(&event, 100)) {
      if (SDL_GetError()[0] == '\0') continue;  // no event within the wait
      Report("message box", SDL_GetError());
      answer = -1;
      break;
    }
    const Uint32 id = box.Id();
    switch (event.type) {
      case SDL_WINDOWEVENT:
        if (event.window.windowID != id) {
          handBack.push_back(event);
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          answer = -1;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SHOWN ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          box.Draw(focused);
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.windowID != id) break;
        switch (event.key.keysym.scancode) {
          case SDL_SCANCODE_RETURN:
          case SDL_SCANCODE_KP_ENTER:
          case SDL_SCANCODE_SPACE:
            answer = buttons[static_cast<std::size_t>(focused)].result;
            break;
          case SDL_SCANCODE_ESCAPE:
            answer = buttons[static_cast<std::size_t>(picture.EscapeButton())].result;
            break;
          case SDL_SCANCODE_TAB:
          case SDL_SCANCODE_RIGHT:
          case SDL_SCANCODE_DOWN:
            focused = (focused + 1) % count;
            box.Draw(focused);
            break;
          case SDL_SCANCODE_LEFT:
          case SDL_SCANCODE_UP:
            focused = (focused + count - 1) % count;
            box.Draw(focused);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT) {
          pressedOn = picture.ButtonAt({event.button.x, event.button.y});
          if (pressedOn >= 0 && pressedOn != focused) {
            focused = pressedOn;
            box.Draw(focused);
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // A click is a press and a release on the same button.
        if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT) {
          const int on = picture.ButtonAt({event.button.x, event.button.y});
          if (on >= 0 && on == pressedOn) answer = buttons[static_cast<std::size_t>(on)].result;
          pressedOn = -1;
        }
        break;
      default:
        if (!IsInputEvent(event.type)) handBack.push_back(event);
        break;
    }
  }
  for (SDL_Event& event : handBack) SDL_PushEvent(&event);
  return answer;
}

}  // namespace

int SdlBackend::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                               MessageButtons buttons, MessageIcon icon) {
  // Without a display nobody could answer: the copy on stderr is all there is.
  if (!videoReady_ || !DriverShowsWindows()) return 0;
  const MessageBoxPicture picture(Utf8ToCp1251(textUtf8), buttons, icon);
  if (!picture.Valid()) {
    Report("message box", "no font to draw it with");
    return 0;
  }
  SDL_Window* owner = window_;
  const SDL_bool relative = owner ? SDL_GetRelativeMouseMode() : SDL_FALSE;
  const int cursor = owner ? SDL_ShowCursor(SDL_QUERY) : SDL_ENABLE;
  if (owner) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  int pressed = 0;
  {
    BoxWindow box(picture, captionUtf8, owner);
    if (box.Window()) {
      pressed = RunBox(box, picture);
    } else {
      Report("message box", std::string("failed: ") + SDL_GetError());
    }
  }
  if (owner) {
    SDL_ShowCursor(cursor);
    SDL_SetRelativeMouseMode(relative);
    SDL_RaiseWindow(owner);
  }
  return pressed < 0 ? 0 : pressed;
}

}  // namespace platform
