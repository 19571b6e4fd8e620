// Input devices turned into 32 logical states with edge detection.
#include "engine/VornelInput.h"

#include <algorithm>

namespace engine {

using platform::InputResult;

namespace {

// Axis of the controller at a byte offset of the state record, or -1.
int AxisAt(int offset) {
  // Axis values are four bytes wide, so offset 4 is axis 1, while offset 6 falls inside an axis
  // and gives -1.
  return offset % 4 == 0 && offset / 4 < platform::kJoystickAxes ? offset / 4 : -1;
}

// Bits 0 to 3 stand for up, down, left and right on every device; buttons start at bit 4. A state
// must lie in 0..31.
constexpr TInputStates Bit(int state) {
  return TInputStates{1} << state;
}

}  // namespace

// --- common ----------------------------------------------------------------------------------

void TCustomInput::SetEnabled(bool value) {
  if (value) {
    // Set before Setup, which creates no device while this flag is false. If the component is not
    // initialized yet, only the flag is stored and Initialize creates the device later.
    enabled_ = true;
    if (!initialized_ && Input.Initialized()) {
      Setup();
      Acquire();
    }
  } else {
    if (initialized_) Release();
    enabled_ = false;
  }
}

void TCustomInput::SetForegroundOnly(bool value) {
  // Keyboard and mouse receive this mode when their device is created, so a live device has to be
  // rebuilt and then acquired again.
  foregroundOnly_ = value;
  if (initialized_) {
    Setup();
    Acquire();
  }
}

void TCustomInput::SetExclusive(bool value) {
  exclusive_ = value;
  if (initialized_) {
    Setup();
    Acquire();
  }
}

void TCustomInput::Release() {
  // The null check lets Setup call Release first even when there is no device yet.
  if (platform::InputDevice* device = Device()) device->Unacquire();
  DropDevice();
  initialized_ = false;
}

void TCustomInput::Acquire() {
  if (platform::InputDevice* device = Device()) device->Acquire();
}

void TCustomInput::Poll() {
  // Cleared up front so that a failed read reports nothing down. Held is left alone, so a key kept
  // down across a failed read does not count as a new press afterwards.
  States = 0;
  Pressed = 0;
  if (!initialized_ || !Device()) return;
  TInputStates now = 0;
  const InputResult result = Read(now);
  if (result == InputResult::InputLost) {
    // This poll stays empty; the reacquired device is read on the next one.
    Acquire();
    return;
  }
  if (result != InputResult::Ok) return;
  States = now;
  // Edge detection: a key down for three polls is in States all three times but in Pressed only
  // the first time. Held remembers it until a successful read finds it up.
  for (int i = 0; i < 32; ++i) {
    if (States & Bit(i)) {
      if (!(Held & Bit(i))) {
        Pressed |= Bit(i);
        Held |= Bit(i);
      }
    } else {
      Held &= ~Bit(i);
    }
  }
}

// --- keyboard --------------------------------------------------------------------------------

TKeyboard::TKeyboard(TVornelInput& input) : TCustomInput(input) {
  enabled_ = true;
  // The index is the logical state and the value is the key code, so 200 in slot 0 makes the up
  // arrow raise bit 0.
  Assigns.fill(0);
  // Arrows, Space, left Ctrl, Enter; Esc and left Alt as the last two buttons.
  Assigns[0] = 200;
  Assigns[1] = 208;
  Assigns[2] = 203;
  Assigns[3] = 205;
  Assigns[4] = 57;
  Assigns[5] = 29;
  Assigns[6] = 28;
  Assigns[30] = 1;
  Assigns[31] = 56;
}

void TKeyboard::ReadAssigns(std::span<const std::uint8_t> bytes) {
  // Any other length leaves the current key assignments untouched.
  if (bytes.size() != Assigns.size() * 4) return;
  for (std::size_t i = 0; i < Assigns.size(); ++i) {
    const std::uint8_t* p = bytes.data() + 4 * i;
    // Little-endian: bytes C8 00 00 00 give 200. Shifting as unsigned keeps a high top byte out of
    // the sign bit.
    Assigns[i] = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
  }
}

void TKeyboard::Setup() {
  Release();
  if (!enabled_ || !Input.DirectInput()) return;
  device_ = Input.DirectInput()->CreateKeyboard(foregroundOnly_, exclusive_);
  // Setup does not acquire; its callers do that next. A failed creation leaves the keyboard
  // uninitialized, and Poll then reports nothing.
  initialized_ = device_ != nullptr;
}

InputResult TKeyboard::Read(TInputStates& states) {
  std::array<std::uint8_t, 256> keys{};
  const InputResult result = device_->Read(keys);
  if (result != InputResult::Ok) return result;
  for (int i = 0; i < 32; ++i) {
    // A code outside the byte table can name no key.
    const std::int32_t code = Assigns[i];
    if (code >= 0 && code < 256 && (keys[code] & 0x80)) states |= Bit(i);
  }
  return InputResult::Ok;
}

// --- mouse -----------------------------------------------------------------------------------

void TMouse::Setup() {
  Release();
  if (!enabled_ || !Input.DirectInput()) return;
  device_ = Input.DirectInput()->CreateMouse(foregroundOnly_, exclusive_);
  initialized_ = device_ != nullptr;
}

InputResult TMouse::Read(TInputStates& states) {
  platform::MouseState mouse;
  const InputResult result = device_->Read(mouse);
  if (result != InputResult::Ok) return result;
  // Reached only after a good read, so a failed one leaves the previous values in X, Y, Z and
  // Buttons.
  X = mouse.x;
  Y = mouse.y;
  Z = mouse.z;
  Buttons = mouse.buttons;
  // Only the sign counts here: X = -5 with Y = 3 sets bits 2 and 1, giving states 6.
  if (X > 0) states |= Bit(3);
  if (X < 0) states |= Bit(2);
  if (Y > 0) states |= Bit(1);
  if (Y < 0) states |= Bit(0);
  for (int b = 0; b < 4; ++b) {
    if (Buttons[b] & 0x80) states |= Bit(4 + b);
  }
  return InputResult::Ok;
}

// --- joystick --------------------------------------------------------------------------------

TJoystick::TJoystick(TVornelInput& input) : TCustomInput(input) {
  // Both tables are indexed by byte offset, not by axis number. Entries at offsets that start no
  // axis are stored but never reach the device.
  ranges_.fill(1000);
  deadZones_.fill(20);
}

void TJoystick::ApplyOffset(int offset) {
  const int axis = AxisAt(offset);
  // Without a device the values simply stay in the tables until Setup applies them.
  if (!device_ || axis < 0) return;
  device_->SetRange(axis, ranges_[offset]);
  // The device counts dead zones in hundredths of a percent.
  device_->SetDeadZone(axis, deadZones_[offset] * 100);
}

void TJoystick::SetAutocenter(bool value) {
  if (value == autocenter_) return;
  autocenter_ = value;
  if (device_) device_->SetAutocenter(value);
}

void TJoystick::SetRange(int offset, std::int32_t value) {
  if (offset < 0 || offset >= kOffsets) return;
  ranges_[offset] = std::max(value, 0);
  ApplyOffset(offset);
}

void TJoystick::SetDeadZone(int offset, std::int32_t percent) {
  if (offset < 0 || offset >= kOffsets) return;
  // Kept as a percentage; 20 is sent to the device as 2000.
  deadZones_[offset] = std::clamp(percent, 0, 100);
  ApplyOffset(offset);
}

void TJoystick::SetID(int value) {
  id_ = value;
  if (initialized_) Setup();
}

void TJoystick::CopySettingsFrom(const TJoystick& other) {
  // Plain copies with no device calls. The id is not copied, so the caller must set it.
  autocenter_ = other.autocenter_;
  ranges_ = other.ranges_;
  deadZones_ = other.deadZones_;
  foregroundOnly_ = other.foregroundOnly_;
  exclusive_ = other.exclusive_;
  enabled_ = other.enabled_;
}

void TJoystick::Setup() {
  Release();
  platform::InputSystem* system = Input.DirectInput();
  if (!system) return;
  if (id_ < 0 || id_ >= system->ControllerCount() || !enabled_) return;
  device_ = system->CreateJoystick(id_);
  if (!device_) return;
  productName_ = device_->ProductName();
  axesCount_ = device_->AxesCount();
  buttonCount_ = device_->ButtonCount();
  // A new device knows none of the stored settings, so they are all sent again here.
  device_->SetAutocenter(autocenter_);
  for (int offset = 0; offset < kOffsets; ++offset) ApplyOffset(offset);
  initialized_ = true;
}

InputResult TJoystick::Read(TInputStates& states) {
  // Some controllers refresh their state only when polled, so this comes before Read. A loss
  // reported here also leads the base Poll to reacquire.
  const InputResult polled = device_->Poll();
  if (polled != InputResult::Ok) return polled;
  const InputResult result = device_->Read(state_);
  if (result != InputResult::Ok) return result;
  const std::int32_t x = state_.axes[0];
  const std::int32_t y = state_.axes[1];
  // There is no threshold here; the dead zone set on the device is what keeps a resting stick at
  // 0.
  if (x > 0) states |= Bit(3);
  if (x < 0) states |= Bit(2);
  if (y > 0) states |= Bit(1);
  if (y < 0) states |= Bit(0);
  // 28 buttons fill bits 4 to 31; further ones have no state.
  for (int b = 0; b < std::min(buttonCount_, 28); ++b) {
    if (state_.buttons[b] & 0x80) states |= Bit(4 + b);
  }
  return InputResult::Ok;
}

// --- the component ---------------------------------------------------------------------------

TVornelInput::TVornelInput(TComponentOwner* form) : form_(form) {
  if (!form_) throw InputError("VornelInput: No Form present!");
  keyboard_ = std::make_unique<TKeyboard>(*this);
  mouse_ = std::make_unique<TMouse>(*this);
  joysticks_.push_back(std::make_unique<TJoystick>(*this));
}

TVornelInput::~TVornelInput() {
  Finalize();
  // Finalize keeps the first joystick's device, so it is released separately.
  joysticks_.front()->Release();
  form_->RemoveComponent(this);
}

void TVornelInput::LoadFormSettings() {
  keyboard_->SetEnabled(true);
  keyboard_->SetForegroundOnly(true);
  keyboard_->SetExclusive(false);
  mouse_->SetEnabled(true);
  mouse_->SetForegroundOnly(true);
  mouse_->SetExclusive(false);
  TJoystick& joystick = Joystick();
  joystick.SetEnabled(false);
  joystick.SetAutocenter(true);
  for (int offset : {TJoystick::kOffsetX, TJoystick::kOffsetY, TJoystick::kOffsetZ}) {
    joystick.SetDeadZone(offset, 20);
    joystick.SetRange(offset, 1000);
  }
}

void TVornelInput::Initialize() {
  // Makes repeated calls possible: joysticks added by an earlier call are dropped before new ones
  // are created.
  Finalize();
  // Must precede the Setup calls, which get the input system through this component.
  directInput_ = &platform::InputSystem::Instance();
  initialized_ = true;
  keyboard_->Setup();
  mouse_->Setup();
  const int controllers = directInput_->ControllerCount();
  // The constructor already made the first joystick, so three controllers add ids 1 and 2. The
  // additions copy its settings, including whether it is enabled.
  for (int id = 1; id < controllers; ++id) {
    auto joystick = std::make_unique<TJoystick>(*this);
    joystick->CopySettingsFrom(Joystick());
    joystick->SetID(id);
    joysticks_.push_back(std::move(joystick));
  }
  for (const auto& joystick : joysticks_) joystick->Setup();
  keyboard_->Acquire();
  mouse_->Acquire();
  for (const auto& joystick : joysticks_) joystick->Acquire();
}

void TVornelInput::Finalize() {
  initialized_ = false;
  keyboard_->Release();
  mouse_->Release();
  // The first joystick keeps its device until its next Setup.
  joysticks_.resize(1);
  directInput_ = nullptr;
}

void TVornelInput::Update() {
  // All devices are polled before any handler runs, so a handler sees the current states of each.
  // Handlers repeat on every update while something is down, and the final release triggers no
  // call.
  keyboard_->Poll();
  mouse_->Poll();
  for (const auto& joystick : joysticks_) joystick->Poll();
  if (OnKeyboard && (keyboard_->States || keyboard_->Pressed)) OnKeyboard(*this);
  if (OnMouse && (mouse_->States || mouse_->Pressed)) OnMouse(*this);
  TJoystick& first = Joystick();
  if (OnJoystick && (first.States || first.Pressed)) OnJoystick(*this);
}

void TVornelInput::FocusLost() {
  platform::InputSystem::Instance().NotifyFocus(false);
}

void TVornelInput::FocusGained() {
  // Focus is reported before acquiring, since a foreground-only device cannot be acquired without
  // it.
  platform::InputSystem::Instance().NotifyFocus(true);
  keyboard_->Acquire();
  mouse_->Acquire();
  for (const auto& joystick : joysticks_) joystick->Acquire();
}

}  // namespace engine
