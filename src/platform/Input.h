// Input devices read by polling: the keyboard (a 256-byte state indexed by DirectInput key
// codes, the PC keyboard's scan codes), the mouse (relative movement, wheel and four buttons
// since the last read) and game controllers (axes scaled to a range with a dead zone, and
// buttons). A device must be acquired before it can be read. A foreground-only device is
// lost when the main window loses the focus: its next read reports InputLost, and it can be
// acquired again only once the window has the focus back.
//
// The raw state comes from an InputBackend: SDL's keyboard state, relative mouse and game
// controller API, or the headless one, whose state a test sets. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Scancodes are USB HID usage ids (the values SDL uses); 0 = none.
constexpr int kScancodeCount = 512;
std::uint8_t DikFromScancode(int scancode);
int ScancodeFromDik(std::uint8_t dik);

enum class InputResult { Ok, InputLost, NotAcquired };

struct MouseState {
  std::int32_t x = 0, y = 0, z = 0;  // movement since the last read; wheel in 120ths of a notch
  std::array<std::uint8_t, 4> buttons{};  // 0x80 = down: left, right, middle, fourth
};

// Axis numbers of a controller: left stick X/Y, triggers (Z), right stick X/Y, and a sixth.
constexpr int kJoystickAxes = 6;
constexpr int kJoystickButtons = 32;

struct JoystickState {
  std::array<std::int32_t, kJoystickAxes> axes{};        // lX, lY, lZ, lRx, lRy, lRz
  std::array<std::uint8_t, kJoystickButtons> buttons{};  // 0x80 = down
};

// Raw controller input: axes -32768..32767 in the order of JoystickState.
struct RawController {
  std::array<std::int16_t, kJoystickAxes> axes{};
  std::array<bool, kJoystickButtons> buttons{};
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual bool WindowFocused() const = 0;
  virtual void ReadKeys(std::array<bool, kScancodeCount>& down) = 0;
  // Movement and wheel since the last call, and the buttons now.
  virtual MouseState TakeMouse() = 0;
  virtual int ControllerCount() = 0;
  virtual std::string ControllerName(int index) = 0;
  virtual int ControllerButtonCount(int index) = 0;
  virtual bool OpenController(int index) = 0;
  virtual void CloseController(int index) = 0;
  // False when the controller is gone.
  virtual bool ReadController(int index, RawController& out) = 0;

  // Back ends that see focus changes themselves report them here.
  void SetFocusListener(std::function<void(bool focused)> listener) {
    focusListener_ = std::move(listener);
  }

 protected:
  std::function<void(bool focused)> focusListener_;
};

class InputSystem;

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Fails for a foreground-only device while the window has no focus.
  bool Acquire();
  void Unacquire() { acquired_ = false; }
  bool Acquired() const { return acquired_; }
  bool ForegroundOnly() const { return foregroundOnly_; }

 protected:
  InputDevice(InputSystem& system, bool foregroundOnly)
      : system_(system), foregroundOnly_(foregroundOnly) {}
  // NotAcquired, or InputLost (and unacquired) when the focus went away since Acquire.
  InputResult Check();
  virtual bool CanAcquire() { return true; }
  virtual void OnAcquire() {}

  InputSystem& system_;

 private:
  bool foregroundOnly_;
  bool acquired_ = false;
  std::uint64_t focusEpoch_ = 0;
};

class KeyboardDevice final : public InputDevice {
 public:
  KeyboardDevice(InputSystem& system, bool foregroundOnly, bool exclusive)
      : InputDevice(system, foregroundOnly), exclusive_(exclusive) {}
  bool Exclusive() const { return exclusive_; }
  // One byte per key code, 0x80 when down.
  InputResult Read(std::array<std::uint8_t, 256>& state);

 private:
  bool exclusive_;
  std::array<bool, kScancodeCount> keys_{};
};

class MouseDevice final : public InputDevice {
 public:
  MouseDevice(InputSystem& system, bool foregroundOnly, bool exclusive)
      : InputDevice(system, foregroundOnly), exclusive_(exclusive) {}
  bool Exclusive() const { return exclusive_; }
  InputResult Read(MouseState& state);

 private:
  // Movement made while the device was not acquired is not reported.
  void OnAcquire() override;
  bool exclusive_;
};

class JoystickDevice final : public InputDevice {
 public:
  JoystickDevice(InputSystem& system, int index, std::string name, int buttons);
  ~JoystickDevice() override;
  int Index() const { return index_; }
  const std::string& ProductName() const { return name_; }
  int AxesCount() const { return kJoystickAxes; }
  int ButtonCount() const { return buttons_; }

  // Reported values run from -range to +range.
  void SetRange(int axis, std::int32_t range);
  // In hundredths of a percent of the axis, 0..10000: values inside report 0.
  void SetDeadZone(int axis, std::int32_t hundredths);
  std::int32_t Range(int axis) const { return range_[axis]; }
  std::int32_t DeadZone(int axis) const { return deadZone_[axis]; }
  // Force feedback is not available; the setting is kept.
  void SetAutocenter(bool on) { autocenter_ = on; }
  bool Autocenter() const { return autocenter_; }

  InputResult Poll();
  InputResult Read(JoystickState& state);

 private:
  bool CanAcquire() override;
  int index_;
  std::string name_;
  int buttons_;
  bool open_ = false;
  bool autocenter_ = true;
  std::array<std::int32_t, kJoystickAxes> range_{};
  std::array<std::int32_t, kJoystickAxes> deadZone_{};
  RawController raw_{};
};

// The process's input: the back end's devices and the main window's focus.
class InputSystem {
 public:
  static InputSystem& Instance();
  // Drops the instance (tests; the next Instance() starts afresh for the current back end).
  static void Reset();

  explicit InputSystem(std::unique_ptr<InputBackend> backend);
  InputBackend& Backend() { return *backend_; }

  std::unique_ptr<KeyboardDevice> CreateKeyboard(bool foregroundOnly, bool exclusive);
  std::unique_ptr<MouseDevice> CreateMouse(bool foregroundOnly, bool exclusive);
  int ControllerCount() { return backend_->ControllerCount(); }
  // nullptr when there is no controller at that position.
  std::unique_ptr<JoystickDevice> CreateJoystick(int index);

  // The main window gained or lost the focus (window events, or the back end itself).
  void NotifyFocus(bool focused);
  bool Focused() const { return focused_ && backend_->WindowFocused(); }
  std::uint64_t FocusLosses() const { return losses_; }

 private:
  std::unique_ptr<InputBackend> backend_;
  bool focused_ = true;
  std::uint64_t losses_ = 0;
};

std::unique_ptr<InputBackend> CreateSdlInputBackend();
std::unique_ptr<InputBackend> CreateHeadlessInputBackend();

// The headless back end's state, which tests set (nullptr on the SDL back end). Keys by
// scancode; mouse movement accumulates until read.
struct HeadlessInputState {
  bool focused = true;
  std::array<bool, kScancodeCount> keys{};
  MouseState mouse;
  struct Controller {
    std::string name = "Test Controller";
    int buttonCount = 21;
    bool attached = true;
    RawController raw;
  };
  std::vector<Controller> controllers;
};
HeadlessInputState* HeadlessInput();

}  // namespace platform
