// SDL back end: window, event translation, geometry.
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Encoding.h"
#include "platform/Input.h"
#include "platform/Report.h"
#include "platform/sdl/SdlGraphics.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#endif

namespace platform {

// Runs the game's window and input on SDL while giving the caller Windows-style messages.
// PollMessage and WaitMessage pass SDL events to Translate, which queues messages, opens or closes
// pads, or feeds the gamepad translator; PostMessage adds to the same queue. Pointer positions are
// relative to the field rectangle that FieldViewport computes, and the size and origin queries
// rest on it too. Construction starts video first and controllers only if that worked, and
// destruction takes them down in the opposite order.
std::unique_ptr<Backend> CreateSdlBackend() {
  return std::make_unique<SdlBackend>();
}

// The cast is unchecked: it relies on the current back end being an SdlBackend whenever the
// platform is not headless. Callers must expect nullptr otherwise.
SdlBackend* Sdl() {
  if (IsHeadless()) return nullptr;
  return static_cast<SdlBackend*>(&CurrentBackend());
}

SDL_Window* SdlMainWindow() {
  SdlBackend* backend = Sdl();
  return backend ? backend->Window() : nullptr;
}

bool SdlBackend::GraphicsAvailable() {
  return SdlGraphicsAvailable();
}

std::unique_ptr<GraphicsDevice> SdlBackend::CreateGraphicsDevice(DeviceType type,
                                                                 const PresentParams& params,
                                                                 CreateResult* result,
                                                                 std::string* error) {
  return CreateSdlGraphicsDevice(type, params, result, error);
}

void SdlBackend::ShowMouseCursor(bool show) {
  if (SdlGraphicsAvailable()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

std::unique_ptr<AudioOutput> SdlBackend::OpenAudioOutput() {
  return OpenSdlAudioOutput();
}

std::unique_ptr<InputBackend> SdlBackend::CreateInputBackend() {
  return CreateSdlInputBackend();
}

// The hints are set before StartVideo because SDL reads the signal handler one while its event
// subsystem starts.
SdlBackend::SdlBackend() {
#ifndef __EMSCRIPTEN__
  // Mesa's software renderer starts a drawing thread per core; for one 800x600 field at 120
  // frames a second their hand-offs cost more than they save (a quarter of the menu's CPU on 15
  // cores), and one such thread keeps up. A count set by the user stays.
  setenv("LP_NUM_THREADS", "1", 0);
#endif
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SIGINT and SIGTERM keep their default meaning: the window's close query governs the close
  // box, not the system asking the process to end.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The main window's close box arrives once, as its own window event, not as a second "quit".
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Failure here does not stop construction: the object lives on with videoReady_ false, and
  // CreateMainWindow later returns 0 with the reason in windowError_.
  videoReady_ = StartVideo();
  if (!videoReady_) Report("video", videoError_);
  // Pads already plugged in arrive as "added" events like the ones plugged in later.
  if (videoReady_) padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Controllers are optional, so a failure is only reported. Without video they were not tried,
  // and there is nothing to add to the video report.
  if (videoReady_ && !padsReady_) {
    Report("game controllers", SDL_GetError());
  }
  if (padsReady_) virtualPad_ = AttachVirtualPadFromEnvironment();
}

namespace {
// A driver with the display it looks for, as the player would check it.
std::string DriverAndDisplay(const std::string& driver) {
  const char* variable = driver == "x11"       ? "DISPLAY"
                         : driver == "wayland" ? "WAYLAND_DISPLAY"
                                               : nullptr;
  if (!variable) return driver;
  const char* value = SDL_getenv(variable);
  // For x11 with DISPLAY set to ":0" this gives "x11 (DISPLAY=:0)"; a missing or empty value gives
  // "x11 (DISPLAY unset)".
  return driver + " (" + variable + (value && *value ? "=" + std::string(value) : " unset") + ")";
}
}  // namespace

// A driver the user or a test names is used alone. Otherwise only the real displays are tried:
// left to itself SDL falls through to its offscreen driver, and the game would run with no
// window anyone can see.
bool SdlBackend::StartVideo() {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  std::vector<std::string> drivers;
  if (named && *named) {
    drivers.push_back(named);
  } else {
    drivers = {"x11", "wayland"};
  }
  for (const std::string& driver : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // The text is copied at once, since later SDL calls may overwrite SDL's error buffer.
    std::string why = started ? "" : SDL_GetError();
    // An X server named by DISPLAY may refuse a connection for a moment (just started, or busy
    // closing others' connections): a few more tries over two seconds before giving up.
    const char* display = SDL_getenv("DISPLAY");
    int retries = 0;
    // Retries overwrite why, so the first reason is kept apart for the success report; a final
    // failure shows the last one.
    const std::string firstWhy = why;
    // Only x11 with a non-empty DISPLAY is retried. If the first try and the first retry are
    // refused and the next works, retries is 2 and the report says so.
    while (!started && driver == "x11" && display && *display && retries < 8) {
      SDL_Delay(250);
      ++retries;
      started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
      if (!started) why = SDL_GetError();
    }
    // Cleared after success and failure alike, so one driver's name does not linger as a setting
    // beyond its own attempt.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started) {
      if (retries > 0) {
        Report("video", DriverAndDisplay(driver) + " opened after " + std::to_string(retries) +
                            " retries (first: " + firstWhy + ")");
      }
      return true;
    }
    // The reasons of all failed drivers are joined with "; " so that the constructor's report and
    // windowError_ can show every attempt.
    if (!videoError_.empty()) videoError_ += "; ";
    videoError_ += DriverAndDisplay(driver) + ": " + (why.empty() ? "no reason given" : why);
  }
  return false;
}

// The order matters: pads are closed and the virtual pad released while the controller subsystem
// still runs. Left to its member destructor, virtualPad_ would go only after SDL_QuitSubSystem.
// Each subsystem is quit only if its start succeeded.
SdlBackend::~SdlBackend() {
  DestroyMainWindow();
  for (const auto& [id, controller] : pads_) SDL_GameControllerClose(controller);
  pads_.clear();
  virtualPad_.reset();
  if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Returns 1 on success and 0 on failure. The handle is a plain token, not an SDL value, and agrees
// with what MainWindow reports.
WindowHandle SdlBackend::CreateMainWindow(const WindowSpec& spec) {
  if (!videoReady_) {
    windowError_ = "no display could be opened (" + videoError_ + ")";
    return 0;
  }
  // The size asked for becomes the field's logical size. Resizing the window later does not change
  // it; FieldViewport fits this shape into whatever size the window has.
  field_ = {spec.clientWidth, spec.clientHeight};
  // The renderer is an OpenGL one: asking for it now saves SDL from re-creating the window.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if (spec.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(spec.captionUtf8.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, spec.clientWidth, spec.clientHeight, flags);
  if (!window_) {
    windowError_ = std::string(SDL_GetCurrentVideoDriver()) + ": " + SDL_GetError();
    Report("window", windowError_);
    return 0;
  }
  // Smaller than half the field, its captions and the HUD cannot be read.
  if (spec.resizable)
    SDL_SetWindowMinimumSize(window_, spec.clientWidth / 2, spec.clientHeight / 2);
  // The window was created hidden so that its minimum size is in place before it is seen.
  SDL_ShowWindow(window_);
  // SDL sends SDL_TEXTINPUT only while text input is on, and Translate takes the printable WM_CHAR
  // messages from those events.
  SDL_StartTextInput();
  return 1;
}

// The destructor calls this too; clearing window_ makes a second call do nothing and turns
// MainWindow to 0. Messages already queued stay.
void SdlBackend::DestroyMainWindow() {
  if (window_) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

void SdlBackend::SetCaption(const std::string& captionUtf8) {
  if (window_) SDL_SetWindowTitle(window_, captionUtf8.c_str());
}

Rect SdlBackend::FieldViewport() const {
  int width = field_.x, height = field_.y;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
  // With no usable window size the field's own size is returned unscaled, which also keeps the
  // scale below from being zero or negative.
  if (width <= 0 || height <= 0) return {0, 0, field_.x, field_.y};
  // Largest rectangle of the field's aspect that fits, centred.
  const double scale =
      std::min(static_cast<double>(width) / field_.x, static_cast<double>(height) / field_.y);
  // The smaller ratio wins. An 800x600 field in a 1000x600 window has ratios 1.25 and 1, so it
  // stays 800x600 with 100 pixels left over on each side: {100, 0, 900, 600}. The lower limit of 1
  // keeps a very narrow window from giving an empty rectangle.
  const int w = std::max(1, static_cast<int>(std::lround(field_.x * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(field_.y * scale)));
  const int left = (width - w) / 2;
  const int top = (height - h) / 2;
  return {left, top, left + w, top + h};
}

// This is the size the field takes up in the window, without the bars, so it follows resizing: a
// 1600x1200 window gives 1600x1200 for an 800x600 field, unlike FieldSize.
Point SdlBackend::ClientSize() const {
  const Rect field = FieldViewport();
  return {field.Width(), field.Height()};
}

Rect SdlBackend::WindowRect() const {
  if (!window_) return {0, 0, field_.x, field_.y};
  int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  // SDL's position and size describe the area inside the frame, so the borders are added outside.
  // At (100, 100), 800x600, with a top border of 30 and the others 4, the result is {96, 70, 904,
  // 704}.
  return {x - left, y - top, x + w + right, y + h + bottom};
}

Point SdlBackend::ClientOrigin() const {
  if (!window_) return {0, 0};
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const Rect field = FieldViewport();
  // The origin is the field's corner, not the window's, so a desktop position minus this origin is
  // in the same coordinates as PointerPos.
  return {x + field.left, y + field.top};
}

Point SdlBackend::CursorDesktopPos() const {
  int x = 0, y = 0;
  if (videoReady_) SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

void SdlBackend::FocusMainWindow() {
  if (window_) SDL_RaiseWindow(window_);
}

Point SdlBackend::PointerPos() const {
  int x = 0, y = 0;
  if (videoReady_) SDL_GetMouseState(&x, &y);
  const Rect field = FieldViewport();
  // Only the offset is removed, not the scale. Over the left or top bar the result is negative:
  // window x 50 with a field starting at 100 gives -50.
  return {x - field.left, y - field.top};
}

// The inverse of PointerPos: the bars' offset is added back because SDL wants window coordinates.
void SdlBackend::WarpPointer(Point client) {
  if (!window_) return;
  const Rect field = FieldViewport();
  SDL_WarpMouseInWindow(window_, field.left + client.x, field.top + client.y);
}

void SdlBackend::OpenPad(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Report("game controller", SDL_GetError());
    return;
  }
  // The device index only serves to open the pad; later events name it by instance id, so that is
  // the key in pads_ and in the translator.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (!pads_.emplace(id, controller).second) {
    // Already open: SDL counts opens, so give this one back.
    SDL_GameControllerClose(controller);
    return;
  }
  gamepads_.Attach(id);
}

void SdlBackend::ClosePad(SDL_JoystickID id) {
  const auto found = pads_.find(id);
  // An id that was never stored, such as that of a pad that failed to open, is ignored.
  if (found == pads_.end()) return;
  gamepads_.Detach(id);
  SDL_GameControllerClose(found->second);
  pads_.erase(found);
}

// Translate casts SDL's button and axis numbers straight to PadButton and PadAxis. These checks
// stop the build if the two numberings drift apart, instead of letting buttons be misread.
static_assert(SDL_CONTROLLER_BUTTON_MAX == kPadButtons && SDL_CONTROLLER_AXIS_MAX == kPadAxes);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

bool SdlBackend::PollMessage(Message& out) {
#ifdef __EMSCRIPTEN__
  // Input waits for the step whose frame the page shows: what it asks for (a screenshot of the
  // next frame, a changed screen) is then drawn, not skipped.
  if (!WebFrameShown()) return false;
#endif
  if (virtualPad_) virtualPad_->Poll();
  gamepads_.Step();
  SDL_Event event;
  while (queue_.empty() && videoReady_ && SDL_PollEvent(&event)) Translate(event);
  // Some events yield no message, so the loop reads on until one does or SDL has no more. One
  // event may yield several, as Enter does; the rest wait for later calls.
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

// Tells whether a message is queued but leaves it there for PollMessage. A negative timeout waits
// without limit; 0.25 becomes 250 ms.
bool SdlBackend::WaitMessage(double timeoutSeconds) {
  if (!queue_.empty()) return true;
  if (!videoReady_) {
    // Without video there are no events to wait for, so sleeping keeps a caller's loop from
    // spinning. A negative timeout returns at once here instead of blocking for good.
    if (timeoutSeconds > 0) SDL_Delay(static_cast<Uint32>(timeoutSeconds * 1000));
    return false;
  }
  SDL_Event event;
  const int ms = timeoutSeconds < 0 ? -1 : static_cast<int>(timeoutSeconds * 1000.0);
  const int got = ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms);
  // Only one event is taken. If it yields no message, the result is false even though the timeout
  // has not run out.
  if (got) Translate(event);
  return !queue_.empty();
}

void SdlBackend::PostMessage(const Message& message) {
  Message copy = message;
  // Window 0 means the main window; a handle the caller did set is kept.
  if (copy.window == 0) copy.window = MainWindow();
  queue_.push_back(copy);
}

void SdlBackend::Post(std::uint32_t id, std::uintptr_t wParam, std::uint32_t time) {
  Message message;
  message.window = MainWindow();
  message.id = id;
  message.wParam = wParam;
  message.time = time;
  queue_.push_back(message);
}

void SdlBackend::PostMouse(std::uint32_t id, std::uintptr_t wParam, int windowX, int windowY,
                           std::uint32_t time) {
  const Rect field = FieldViewport();
  Message message;
  message.window = MainWindow();
  message.id = id;
  message.wParam = wParam;
  message.x = windowX - field.left;
  message.y = windowY - field.top;
  // Built from the shifted values, so lParam and x, y agree. With the field starting at (100, 0),
  // a click at window (150, 20) arrives as (50, 20).
  message.lParam = MakeLParam(message.x, message.y);
  message.time = time;
  queue_.push_back(message);
}

namespace {
// Asks SDL for the buttons held now instead of taking them from the event. Only the three main
// buttons are reported, with no keyboard modifiers.
std::uintptr_t MouseFlags() {
  const Uint32 state = SDL_GetMouseState(nullptr, nullptr);
  std::uintptr_t flags = 0;
  if (state & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (state & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (state & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  return flags;
}
}  // namespace

void SdlBackend::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Post(WM_CLOSE, 0, event.common.timestamp);
      break;
    case SDL_WINDOWEVENT:
      // A message box's window may leave events behind it; they are not the game window's.
      if (window_ && event.window.windowID != SDL_GetWindowID(window_)) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Post(WM_CLOSE, 0, event.window.timestamp);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The message carries no size; whoever handles it has to ask ClientSize.
          Post(WM_SIZE, 0, event.window.timestamp);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Post(WM_SETFOCUS, 0, event.window.timestamp);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // SDL passes on no pad events while the window is in the background.
          gamepads_.ReleaseAll();
          Post(WM_KILLFOCUS, 0, event.window.timestamp);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Scancodes name physical keys, so key messages do not depend on the keyboard layout; typed
      // characters, which do, come through SDL_TEXTINPUT. Keys without a virtual code are dropped.
      const std::uint16_t key = VirtualKeyFromScancode(event.key.keysym.scancode);
      if (key == 0) break;
      const bool down = event.type == SDL_KEYDOWN;
      Post(down ? WM_KEYDOWN : WM_KEYUP, key, event.key.timestamp);
      // Keys that Windows also turns into characters; printable ones come as text input.
      if (down && (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)) {
        // For these four keys the virtual code equals the character code, so it serves for both
        // messages: Enter gives WM_KEYDOWN 13, then WM_CHAR 13.
        Post(WM_CHAR, key, event.key.timestamp);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      const std::string text = Utf8ToCp1251(event.text.text);
      for (const char c : text) {
        // One message goes out per CP1251 byte. The cast matters where char is signed: byte 0xC0
        // would otherwise be sign-extended into a huge wParam.
        Post(WM_CHAR, static_cast<std::uint8_t>(c), event.text.timestamp);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      PostMouse(WM_MOUSEMOVE, MouseFlags(), event.motion.x, event.motion.y, event.motion.timestamp);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      std::uint32_t id = 0;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          // A double click replaces the second press's WM_LBUTTONDOWN. A third quick click has
          // clicks at 3 and is an ordinary press again. The other buttons have no double-click
          // message.
          id = down ? (event.button.clicks == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
          break;
        case SDL_BUTTON_RIGHT:
          id = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
          break;
        case SDL_BUTTON_MIDDLE:
          id = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
          break;
        default:
          // Leaves the whole function: a break would only end the inner switch and post a message
          // with id 0.
          return;
      }
      PostMouse(id, MouseFlags(), event.button.x, event.button.y, event.button.timestamp);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad, which is a device index; for removal, buttons and axes it is the
      // instance id. The two must not be mixed.
      OpenPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Pad input is handed to the translator under the id that OpenPad attached; nothing is
      // queued directly here.
      gamepads_.Button(event.cbutton.which, static_cast<PadButton>(event.cbutton.button),
                       event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      gamepads_.Axis(event.caxis.which, static_cast<PadAxis>(event.caxis.axis), event.caxis.value);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // Both kinds of renderer reset become the same message; the graphics device itself is not
      // touched here.
      Post(WM_APP_DEVICE_RESET, 0, event.common.timestamp);
      break;
    default:
      break;
  }
}

std::uint16_t VirtualKeyFromScancode(SDL_Scancode sc) {
  // The ranges work because both sides number these keys consecutively: C is 2 past A, which gives
  // 'C'.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  // SDL places 0 after 9, so it cannot share the range above; the keypad's 0 has its own case for
  // the same reason.
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    // Keypad 3 is 2 past keypad 1: VK_NUMPAD0 + 1 + 2, the code of VK_NUMPAD3.
    return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  }
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return VK_BACK;
    case SDL_SCANCODE_TAB:
      return VK_TAB;
    case SDL_SCANCODE_SPACE:
      return VK_SPACE;
    case SDL_SCANCODE_MINUS:
      // The punctuation keys are matched by their place on a US keyboard, whatever character the
      // active layout prints there.
      return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
      return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
      return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
      return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON:
      return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE:
      return VK_OEM_7;
    case SDL_SCANCODE_GRAVE:
      return VK_OEM_3;
    case SDL_SCANCODE_COMMA:
      return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
      return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
      return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK:
      return VK_CAPITAL;
    case SDL_SCANCODE_PAUSE:
      return VK_PAUSE;
    case SDL_SCANCODE_INSERT:
      return VK_INSERT;
    case SDL_SCANCODE_HOME:
      return VK_HOME;
    case SDL_SCANCODE_PAGEUP:
      return VK_PRIOR;
    case SDL_SCANCODE_DELETE:
      return VK_DELETE;
    case SDL_SCANCODE_END:
      return VK_END;
    case SDL_SCANCODE_PAGEDOWN:
      return VK_NEXT;
    case SDL_SCANCODE_RIGHT:
      return VK_RIGHT;
    case SDL_SCANCODE_LEFT:
      return VK_LEFT;
    case SDL_SCANCODE_DOWN:
      return VK_DOWN;
    case SDL_SCANCODE_UP:
      return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK:
      return VK_SCROLL;
    case SDL_SCANCODE_KP_DIVIDE:
      return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
      return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
      return VK_ADD;
    case SDL_SCANCODE_KP_PERIOD:
      return VK_DECIMAL;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      // Left and right modifiers share one code, so receivers cannot tell the sides apart.
      return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return VK_MENU;
    default:
      // Translate takes 0 as "no such key" and posts nothing.
      return 0;
  }
}

}  // namespace platform
