// Pads turned into key and mouse messages.
#include "platform/Gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace platform {
namespace {

bool IsFaceButton(int button) {
  return button <= static_cast<int>(PadButton::Y);
}

// What the pad's controls do in play unless the player bound them to something else.
struct UsualMeaning {
  PadControl control;
  std::uint16_t key;
};
constexpr UsualMeaning kUsualMeanings[] = {
    {PadStickControl(PadStick::Left), VK_LEFT},
    {PadStickControl(PadStick::Right), VK_RIGHT},
    {PadStickControl(PadStick::Up), VK_UP},
    {PadStickControl(PadStick::Down), VK_DOWN},
    {PadButtonControl(PadButton::DpadLeft), VK_LEFT},
    {PadButtonControl(PadButton::DpadRight), VK_RIGHT},
    {PadButtonControl(PadButton::DpadUp), VK_UP},
    {PadButtonControl(PadButton::DpadDown), VK_DOWN},
    {PadButtonControl(PadButton::A), VK_SPACE},
    {PadButtonControl(PadButton::B), VK_SPACE},
    {PadButtonControl(PadButton::X), VK_SPACE},
    {PadButtonControl(PadButton::Y), VK_SPACE},
    {PadButtonControl(PadButton::Start), VK_ESCAPE},
};

// A stick pushed this far is taken as a choice when a control is being captured: far enough
// that a resting or drifting stick never is.
constexpr int kCaptureTravel = 16384;

// A stick pushed this far takes a step in the menus.
constexpr int kMenuTravel = 16384;

bool IsDirectionKey(int key) {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

std::int64_t SecondsToTicks(double seconds) {
  return static_cast<std::int64_t>(seconds * static_cast<double>(Clock::Frequency()));
}

// How far past the dead zone an axis is, -1..1.
double Deflection(std::int16_t value) {
  const int magnitude = std::abs(static_cast<int>(value));
  if (magnitude <= kPadDeadZone) return 0;
  const double share = static_cast<double>(magnitude - kPadDeadZone) / (32767 - kPadDeadZone);
  return std::copysign(std::min(share, 1.0), static_cast<double>(value));
}

}  // namespace

void GamepadTranslator::Attach(int pad) {
  pads_.try_emplace(pad);
}

void GamepadTranslator::Detach(int pad) {
  if (pads_.erase(pad) != 0) Sync();
}

void GamepadTranslator::Button(int pad, PadButton button, bool down) {
  const auto found = pads_.find(pad);
  const int index = static_cast<int>(button);
  if (found == pads_.end() || index < 0 || index >= kPadButtons) return;
  found->second.buttons[index] = down;
  if (!down) found->second.stale[index] = false;
  if (down && capture_) {
    found->second.stale[index] = true;
    Report(PadButtonControl(button));
  }
  Sync();
}

void GamepadTranslator::Axis(int pad, PadAxis axis, std::int16_t value) {
  const auto found = pads_.find(pad);
  const int index = static_cast<int>(axis);
  if (found == pads_.end() || index < 0 || index >= kPadAxes) return;
  const std::int16_t before = found->second.axes[index];
  found->second.axes[index] = value;
  const bool stickAxis = axis == PadAxis::LeftX || axis == PadAxis::LeftY;
  if (capture_ && stickAxis && std::abs(int{value}) > kCaptureTravel &&
      std::abs(int{before}) <= kCaptureTravel) {
    const bool x = axis == PadAxis::LeftX;
    Report(PadStickControl(x ? (value < 0 ? PadStick::Left : PadStick::Right)
                             : (value < 0 ? PadStick::Up : PadStick::Down)));
  }
  Sync();
}

void GamepadTranslator::SetPlayBindings(std::vector<PadBinding> bindings) {
  bindings_ = std::move(bindings);
  Sync();
}

void GamepadTranslator::SetCapture(PadCapture* capture) {
  capture_ = capture;
}

void GamepadTranslator::Report(PadControl control) {
  // One choice per capture; the capture may start the next one.
  PadCapture* capture = capture_;
  capture_ = nullptr;
  capture->PadCaught(control);
}

void GamepadTranslator::SetMode(GamepadMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  for (auto& [id, pad] : pads_) {
    for (int b = 0; b < kPadButtons; ++b) {
      if (IsFaceButton(b) && pad.buttons[b]) pad.stale[b] = true;
    }
  }
  Sync();
}

void GamepadTranslator::ReleaseAll() {
  for (auto& [id, pad] : pads_) pad = Pad{};
  Sync();
}

bool GamepadTranslator::Held(const Pad& pad, PadButton button) const {
  const int index = static_cast<int>(button);
  return pad.buttons[index] && !pad.stale[index];
}

bool GamepadTranslator::Active(const Pad& pad, PadControl control) const {
  if (control.kind == PadControl::Kind::Button) {
    return control.index >= 0 && control.index < kPadButtons &&
           Held(pad, static_cast<PadButton>(control.index));
  }
  if (control.kind != PadControl::Kind::Stick) return false;
  const std::int16_t x = pad.axes[static_cast<int>(PadAxis::LeftX)];
  const std::int16_t y = pad.axes[static_cast<int>(PadAxis::LeftY)];
  switch (static_cast<PadStick>(control.index)) {
    case PadStick::Left:
      return x < -kPadDeadZone;
    case PadStick::Right:
      return x > kPadDeadZone;
    case PadStick::Up:
      return y < -kPadDeadZone;
    case PadStick::Down:
      return y > kPadDeadZone;
  }
  return false;
}

bool GamepadTranslator::Bound(PadControl control) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [control](const PadBinding& binding) { return binding.control == control; });
}

void GamepadTranslator::Sync() {
  std::array<bool, 256> wanted{};
  bool left = false;
  for (const auto& [id, pad] : pads_) {
    if (mode_ == GamepadMode::Play) {
      for (const PadBinding& binding : bindings_) {
        if (binding.key < 256 && Active(pad, binding.control)) wanted[binding.key] = true;
      }
      for (const UsualMeaning& usual : kUsualMeanings) {
        if (!Bound(usual.control) && Active(pad, usual.control)) wanted[usual.key] = true;
      }
    } else {
      // The menus' keys: directions move the focus, A presses, B and Start back out.
      wanted[VK_ESCAPE] =
          wanted[VK_ESCAPE] || Held(pad, PadButton::Start) || Held(pad, PadButton::B);
      wanted[VK_RETURN] = wanted[VK_RETURN] || Held(pad, PadButton::A);
      const std::int16_t x = pad.axes[static_cast<int>(PadAxis::LeftX)];
      const std::int16_t y = pad.axes[static_cast<int>(PadAxis::LeftY)];
      // A menu step wants a clear push: a stick at rest or drifting never takes one.
      wanted[VK_LEFT] = wanted[VK_LEFT] || Held(pad, PadButton::DpadLeft) || x < -kMenuTravel;
      wanted[VK_RIGHT] = wanted[VK_RIGHT] || Held(pad, PadButton::DpadRight) || x > kMenuTravel;
      wanted[VK_UP] = wanted[VK_UP] || Held(pad, PadButton::DpadUp) || y < -kMenuTravel;
      wanted[VK_DOWN] = wanted[VK_DOWN] || Held(pad, PadButton::DpadDown) || y > kMenuTravel;
      left = left || Held(pad, PadButton::X);
    }
  }
  // Releases first, so that a key a pad hands over to another never looks released.
  for (int key = 0; key < 256; ++key) {
    if (keysDown_[key] && !wanted[key]) PostKey(static_cast<std::uint16_t>(key), false);
  }
  if (leftDown_ && !left) PostLeftButton(false);
  if (repeatKey_ != 0 && (!keysDown_[repeatKey_] || mode_ != GamepadMode::Menu)) repeatKey_ = 0;
  for (int key = 0; key < 256; ++key) {
    if (!keysDown_[key] && wanted[key]) {
      PostKey(static_cast<std::uint16_t>(key), true);
      if (mode_ == GamepadMode::Menu && IsDirectionKey(key)) {
        repeatKey_ = static_cast<std::uint16_t>(key);
        repeatAt_ = Clock::Counter() + SecondsToTicks(kPadRepeatDelay);
      }
    }
  }
  if (!leftDown_ && left) PostLeftButton(true);
}

void GamepadTranslator::PostKey(std::uint16_t key, bool down) {
  keysDown_[key] = down;
  Message message;
  message.id = down ? WM_KEYDOWN : WM_KEYUP;
  message.wParam = key;
  message.lParam = kKeyFromPad;
  backend_.PostMessage(message);
}

void GamepadTranslator::PostLeftButton(bool down) {
  leftDown_ = down;
  const Point at = backend_.PointerPos();
  Message message;
  message.id = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  message.wParam = down ? std::uintptr_t{MK_LBUTTON} : 0;
  message.x = at.x;
  message.y = at.y;
  message.lParam = MakeLParam(at.x, at.y);
  backend_.PostMessage(message);
}

void GamepadTranslator::Step() {
  if (pads_.empty()) return;
  const std::int64_t now = Clock::Counter();
  StepRepeat(now);
  StepPointer(now);
}

void GamepadTranslator::StepRepeat(std::int64_t now) {
  if (repeatKey_ == 0 || now < repeatAt_) return;
  // A second press of a key still down, as the keyboard repeats one.
  PostKey(repeatKey_, true);
  const std::int64_t interval = SecondsToTicks(kPadRepeatInterval);
  repeatAt_ += interval;
  // After a stall (a slow frame, a message box) the steps go on from now, not in a burst.
  if (repeatAt_ <= now) repeatAt_ = now + interval;
}

void GamepadTranslator::StepPointer(std::int64_t now) {
  double dx = 0, dy = 0;
  if (mode_ == GamepadMode::Menu) {
    for (const auto& [id, pad] : pads_) {
      dx += Deflection(pad.axes[static_cast<int>(PadAxis::RightX)]);
      dy += Deflection(pad.axes[static_cast<int>(PadAxis::RightY)]);
    }
  }
  dx = std::clamp(dx, -1.0, 1.0);
  dy = std::clamp(dy, -1.0, 1.0);
  if (dx == 0 && dy == 0) {
    lastStep_ = -1;
    carryX_ = carryY_ = 0;
    return;
  }
  if (lastStep_ < 0) {
    // The first step of a push moves the pointer at once, by one frame's way.
    lastStep_ = now - Clock::Frequency() / 60;
  }
  const double elapsed = static_cast<double>(now - lastStep_) / Clock::Frequency();
  if (elapsed < 1.0 / 60) return;
  lastStep_ = now;
  // Full deflection crosses the field's width in a little over a second, at any window size.
  const Point client = backend_.ClientSize();
  const double speed = 0.8 * client.x;
  const double seconds = std::min(elapsed, 0.05);
  carryX_ += dx * speed * seconds;
  carryY_ += dy * speed * seconds;
  const int moveX = static_cast<int>(carryX_);
  const int moveY = static_cast<int>(carryY_);
  if (moveX == 0 && moveY == 0) return;
  carryX_ -= moveX;
  carryY_ -= moveY;
  const Point at = backend_.PointerPos();
  const Point to{std::clamp(at.x + moveX, 0, std::max(0, client.x - 1)),
                 std::clamp(at.y + moveY, 0, std::max(0, client.y - 1))};
  if (to.x != at.x || to.y != at.y) backend_.WarpPointer(to);
}

void SetGamepadMode(GamepadMode mode) {
  if (Backend* backend = RunningBackend()) backend->Gamepads().SetMode(mode);
}

void SetGamepadPlayBindings(std::vector<PadBinding> bindings) {
  if (Backend* backend = RunningBackend()) backend->Gamepads().SetPlayBindings(std::move(bindings));
}

void SetGamepadCapture(PadCapture* capture) {
  if (Backend* backend = RunningBackend()) backend->Gamepads().SetCapture(capture);
}

}  // namespace platform
