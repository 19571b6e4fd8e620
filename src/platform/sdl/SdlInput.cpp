// SDL input: keyboard state, relative mouse motion (the wheel through an event watch) and game
// controllers. SDL keeps these up to date while the message loop pumps its events.
#include <SDL.h>

#include <vector>

#include "platform/Input.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// Turns SDL's keyboard, mouse and game controller state into the values the InputBackend interface
// asks for. Most of it is read on demand; wheel turns and focus changes arrive through Watch,
// which adds notches to a running total that TakeMouse hands out and clears, and passes focus
// changes to the listener. Controllers are numbered by their place among the devices SDL
// recognises as game controllers, and one must be opened under its number before ReadController
// returns data for it.
class SdlInputBackend final : public InputBackend {
 public:
  SdlInputBackend() {
    controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    SDL_AddEventWatch(&SdlInputBackend::Watch, this);
  }

  ~SdlInputBackend() override {
    // The watch goes first, so SDL can't call back into a half-destroyed object; controllers are
    // closed while their subsystem still runs. The pair passed here must match the one registered.
    SDL_DelEventWatch(&SdlInputBackend::Watch, this);
    for (SDL_GameController* controller : open_) {
      if (controller) SDL_GameControllerClose(controller);
    }
    if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  bool WindowFocused() const override {
    SDL_Window* window = SdlMainWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

  void ReadKeys(std::array<bool, kScancodeCount>& down) override {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // Scancodes past the end of SDL's array read as up.
    for (int i = 0; i < kScancodeCount; ++i) down[i] = i < count && state[i] != 0;
  }

  MouseState TakeMouse() override {
    MouseState mouse;
    int dx = 0, dy = 0;
    // SDL reports the motion since the previous call of this function, so each call uses up the
    // movement it returns.
    SDL_GetRelativeMouseState(&dx, &dy);
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    mouse.x = dx;
    mouse.y = dy;
    mouse.z = wheel_;
    wheel_ = 0;
    mouse.buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    mouse.buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    mouse.buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
    mouse.buttons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    return mouse;
  }

  int ControllerCount() override { return static_cast<int>(DeviceIndices().size()); }

  std::string ControllerName(int index) override {
    const int device = DeviceIndex(index);
    const char* name = device >= 0 ? SDL_GameControllerNameForIndex(device) : nullptr;
    return name ? name : "";
  }

  int ControllerButtonCount(int) override { return SDL_CONTROLLER_BUTTON_MAX; }

  bool OpenController(int index) override {
    const int device = DeviceIndex(index);
    if (device < 0) return false;
    // Slots skipped over stay null, meaning closed. A negative index never gets here, as
    // DeviceIndex turns it into -1.
    if (static_cast<int>(open_.size()) <= index) open_.resize(index + 1, nullptr);
    if (!open_[index]) open_[index] = SDL_GameControllerOpen(device);
    return open_[index] != nullptr;
  }

  void CloseController(int index) override {
    if (index < 0 || index >= static_cast<int>(open_.size()) || !open_[index]) return;
    SDL_GameControllerClose(open_[index]);
    open_[index] = nullptr;
  }

  bool ReadController(int index, RawController& out) override {
    // On either false return `out` is left untouched.
    if (index < 0 || index >= static_cast<int>(open_.size()) || !open_[index]) return false;
    SDL_GameController* controller = open_[index];
    if (!SDL_GameControllerGetAttached(controller)) return false;
    SDL_GameControllerUpdate();
    const auto axis = [controller](SDL_GameControllerAxis a) {
      return SDL_GameControllerGetAxis(controller, a);
    };
    out.axes[0] = axis(SDL_CONTROLLER_AXIS_LEFTX);
    // Each trigger runs from 0 to 32767, so halving the difference keeps it in 16 bits: left fully
    // pressed alone gives 16383, right alone -16383, both equally 0.
    out.axes[1] = axis(SDL_CONTROLLER_AXIS_LEFTY);
    // The triggers share one axis, as on the classic driver of such pads.
    out.axes[2] = static_cast<std::int16_t>(
        (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 2);
    out.axes[3] = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    out.axes[4] = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    out.axes[5] = 0;
    for (int b = 0; b < kJoystickButtons; ++b) {
      out.buttons[b] =
          b < SDL_CONTROLLER_BUTTON_MAX &&
          SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)) != 0;
    }
    return true;
  }

 private:
  // Maps controller numbers to SDL device indices: if device 0 is a plain joystick and 1 and 2 are
  // controllers, the list is {1, 2} and controller 0 is device 1. Without the subsystem it is
  // empty, so no controller can be opened.
  std::vector<int> DeviceIndices() const {
    std::vector<int> indices;
    if (!controllersReady_) return indices;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
      if (SDL_IsGameController(i)) indices.push_back(i);
    }
    return indices;
  }

  int DeviceIndex(int index) const {
    const std::vector<int> indices = DeviceIndices();
    return index >= 0 && index < static_cast<int>(indices.size()) ? indices[index] : -1;
  }

  static int SDLCALL Watch(void* userdata, SDL_Event* event) {
    auto* self = static_cast<SdlInputBackend*>(userdata);
    if (event->type == SDL_MOUSEWHEEL) {
      // A flipped wheel reports the opposite sign; negating it keeps the direction the same on
      // either setting. Two notches up and one down between reads total 120.
      const int notches =
          event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
      self->wheel_ += notches * 120;
    } else if (event->type == SDL_WINDOWEVENT && self->focusListener_) {
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) self->focusListener_(false);
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) self->focusListener_(true);
    }
    // SDL ignores a watch's return value; the event still reaches the queue.
    return 1;
  }

  bool controllersReady_ = false;
  // Indexed by controller number, not SDL device index; non-null entries are owned here.
  std::vector<SDL_GameController*> open_;
  std::int32_t wheel_ = 0;
};

}  // namespace

std::unique_ptr<InputBackend> CreateSdlInputBackend() {
  return std::make_unique<SdlInputBackend>();
}

}  // namespace platform
