// Game controllers as the keyboard and the mouse. A pad's buttons and sticks become the window
// messages the keyboard and the mouse send, so whatever reads keys and clicks (the game, its
// widgets, recorded runs) takes a pad without knowing it.
//
// In play the left stick (past a dead zone) and the D-pad hold the arrow keys, the face buttons
// hold Space and Start is Esc, unless the player bound a control to another of these keys. In the
// menus the left stick (pushed well past the dead zone) and the D-pad are the arrow keys that move
// the widgets' focus (held, they step again after a pause and then steadily, as a held arrow key
// does), A is Enter, B and Start are Esc; the right stick moves the pointer and X is
// the left mouse button at the pointer, for whatever takes the mouse alone. Pads may come and go at
// any time; the keys a pad held are let go when it goes or the window loses the focus.
//
// The back end feeds the translator with its controllers' events (SDL game controllers, or what
// a test scripts on the headless back end) and the translator posts the messages through it.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class Backend;

// The buttons and axes of a pad, numbered as SDL's game controller API numbers them.
enum class PadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
constexpr int kPadButtons = 21;
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
constexpr int kPadAxes = 6;

// Set in lParam of the key messages a pad stands behind: the player's key bindings apply to the
// keyboard only, the pad having bindings of its own.
constexpr std::intptr_t kKeyFromPad = std::intptr_t{1} << 29;

// A stick counts as pushed past this much of its travel (about a quarter).
constexpr int kPadDeadZone = 8000;

// A direction held in the menus steps again after the first delay, then once every interval,
// in seconds of the platform clock.
constexpr double kPadRepeatDelay = 0.4;
constexpr double kPadRepeatInterval = 0.1;

enum class GamepadMode { Play, Menu };

// One control of a pad an action can be bound to: a button (the D-pad's directions are buttons)
// or the left stick pushed one way past the dead zone.
enum class PadStick : int { Left, Right, Up, Down };
struct PadControl {
  enum class Kind : std::uint8_t { None, Button, Stick };
  Kind kind = Kind::None;
  int index = 0;  // a PadButton or a PadStick
  friend bool operator==(const PadControl&, const PadControl&) = default;
};
constexpr PadControl PadButtonControl(PadButton button) {
  return {PadControl::Kind::Button, static_cast<int>(button)};
}
constexpr PadControl PadStickControl(PadStick stick) {
  return {PadControl::Kind::Stick, static_cast<int>(stick)};
}
// In play, the control holds the key.
struct PadBinding {
  PadControl control;
  std::uint16_t key = 0;
};

// What waits for the next pad control the player presses (the controls screen's slot).
class PadCapture {
 public:
  virtual ~PadCapture() = default;
  virtual void PadCaught(PadControl control) = 0;
};

class GamepadTranslator {
 public:
  explicit GamepadTranslator(Backend& backend) : backend_(backend) {}

  // `pad` is the back end's own number for the controller.
  void Attach(int pad);
  void Detach(int pad);
  bool Attached(int pad) const { return pads_.count(pad) != 0; }
  int PadCount() const { return static_cast<int>(pads_.size()); }
  void Button(int pad, PadButton button, bool down);
  void Axis(int pad, PadAxis axis, std::int16_t value);

  // Face buttons held when the mode changes mean nothing until they are let go: a button held
  // to fire must not click whatever the menu that follows has under the pointer.
  void SetMode(GamepadMode mode);
  GamepadMode Mode() const { return mode_; }
  // The player's bindings in play. A stick direction, D-pad direction, face button or Start
  // bound to nothing keeps its usual meaning (steer, fire, Esc).
  void SetPlayBindings(std::vector<PadBinding> bindings);
  const std::vector<PadBinding>& PlayBindings() const { return bindings_; }
  // While a capture is set, the next button pressed or stick pushed (past half its travel) on
  // any pad is handed to it instead of acting (once: the capture is then over); the button means
  // nothing until let go. nullptr ends the capture. Not owned.
  void SetCapture(PadCapture* capture);

  // Lets go of every key and button the pads hold and forgets their state (the window lost the
  // focus, and with it the pads' events): a pad counts again from its next change.
  void ReleaseAll();
  // Moves the pointer while the right stick is held in the menus, at most once per sixtieth of
  // a second, and repeats a held direction's key; back ends call it whenever they look for
  // messages.
  void Step();

 private:
  struct Pad {
    std::array<bool, kPadButtons> buttons{};
    std::array<bool, kPadButtons> stale{};
    std::array<std::int16_t, kPadAxes> axes{};
  };
  bool Held(const Pad& pad, PadButton button) const;
  bool Active(const Pad& pad, PadControl control) const;
  bool Bound(PadControl control) const;
  void Report(PadControl control);
  // Posts the key and button changes between what is held and what the pads now ask for.
  void Sync();
  void PostKey(std::uint16_t key, bool down);
  void PostLeftButton(bool down);
  void StepPointer(std::int64_t now);
  void StepRepeat(std::int64_t now);

  Backend& backend_;
  std::map<int, Pad> pads_;
  GamepadMode mode_ = GamepadMode::Menu;
  std::vector<PadBinding> bindings_;
  PadCapture* capture_ = nullptr;
  std::array<bool, 256> keysDown_{};
  bool leftDown_ = false;
  std::int64_t lastStep_ = -1;
  double carryX_ = 0, carryY_ = 0;
  // The direction key that repeats (the last one a pad pressed in the menus, while held; 0 for
  // none) and when it next does.
  std::uint16_t repeatKey_ = 0;
  std::int64_t repeatAt_ = 0;
};

// Tells the back end's translator whether the game is in play (nothing when no back end runs).
void SetGamepadMode(GamepadMode mode);
// The same for the player's bindings and for a capture of the next control.
void SetGamepadPlayBindings(std::vector<PadBinding> bindings);
void SetGamepadCapture(PadCapture* capture);

}  // namespace platform
