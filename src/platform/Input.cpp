// Input devices over the back end's raw state: key-code mapping, acquisition and focus loss,
// axis scaling.
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Backend.h"
#include "platform/PlatformState.h"

namespace platform {

namespace {

// Key code (PC scan code, as DirectInput numbers keys) and USB HID usage id of each key.
constexpr std::pair<std::uint8_t, std::uint16_t> kKeys[] = {
    {0x01, 41},  {0x02, 30}, {0x03, 31}, {0x04, 32},  {0x05, 33},  {0x06, 34},  {0x07, 35},
    {0x08, 36},  {0x09, 37}, {0x0A, 38}, {0x0B, 39},  {0x0C, 45},  {0x0D, 46},  {0x0E, 42},
    {0x0F, 43},  {0x10, 20}, {0x11, 26}, {0x12, 8},   {0x13, 21},  {0x14, 23},  {0x15, 28},
    {0x16, 24},  {0x17, 12}, {0x18, 18}, {0x19, 19},  {0x1A, 47},  {0x1B, 48},  {0x1C, 40},
    {0x1D, 224}, {0x1E, 4},  {0x1F, 22}, {0x20, 7},   {0x21, 9},   {0x22, 10},  {0x23, 11},
    {0x24, 13},  {0x25, 14}, {0x26, 15}, {0x27, 51},  {0x28, 52},  {0x29, 53},  {0x2A, 225},
    {0x2B, 49},  {0x2C, 29}, {0x2D, 27}, {0x2E, 6},   {0x2F, 25},  {0x30, 5},   {0x31, 17},
    {0x32, 16},  {0x33, 54}, {0x34, 55}, {0x35, 56},  {0x36, 229}, {0x37, 85},  {0x38, 226},
    {0x39, 44},  {0x3A, 57}, {0x3B, 58}, {0x3C, 59},  {0x3D, 60},  {0x3E, 61},  {0x3F, 62},
    {0x40, 63},  {0x41, 64}, {0x42, 65}, {0x43, 66},  {0x44, 67},  {0x45, 83},  {0x46, 71},
    {0x47, 95},  {0x48, 96}, {0x49, 97}, {0x4A, 86},  {0x4B, 92},  {0x4C, 93},  {0x4D, 94},
    {0x4E, 87},  {0x4F, 89}, {0x50, 90}, {0x51, 91},  {0x52, 98},  {0x53, 99},  {0x56, 100},
    {0x57, 68},  {0x58, 69}, {0x9C, 88}, {0x9D, 228}, {0xB5, 84},  {0xB7, 70},  {0xB8, 230},
    {0xC5, 72},  {0xC7, 74}, {0xC8, 82}, {0xC9, 75},  {0xCB, 80},  {0xCD, 79},  {0xCF, 77},
    {0xD0, 81},  {0xD1, 78}, {0xD2, 73}, {0xD3, 76},  {0xDB, 227}, {0xDC, 231}, {0xDD, 101},
};

// Both directions of kKeys as direct lookups, with 0 for "no such key". The pair {0x1E, 4} gives
// dikOf[4] = 0x1E and scancodeOf[0x1E] = 4. A new pair must keep its usage id below
// kScancodeCount, because the constructor does not check it.
struct KeyTables {
  std::array<std::uint8_t, kScancodeCount> dikOf{};
  std::array<std::uint16_t, 256> scancodeOf{};
  KeyTables() {
    for (const auto& [dik, scancode] : kKeys) {
      dikOf[scancode] = dik;
      scancodeOf[dik] = scancode;
    }
  }
};

const KeyTables& Tables() {
  static const KeyTables tables;
  return tables;
}

}  // namespace

std::uint8_t DikFromScancode(int scancode) {
  return scancode > 0 && scancode < kScancodeCount ? Tables().dikOf[scancode] : 0;
}

// Needs no range check: a byte cannot pass the end of the 256 entries. Unmapped codes give 0.
int ScancodeFromDik(std::uint8_t dik) {
  return Tables().scancodeOf[dik];
}

// --- devices ---------------------------------------------------------------------------------

bool InputDevice::Acquire() {
  if (foregroundOnly_ && !system_.Focused()) return false;
  if (!CanAcquire()) return false;
  if (!acquired_) OnAcquire();
  acquired_ = true;
  focusEpoch_ = system_.FocusLosses();
  return true;
}

// Every Read goes through here first. A loss of focus is reported once as InputLost; after that
// the answer is NotAcquired until Acquire succeeds.
InputResult InputDevice::Check() {
  if (!acquired_) return InputResult::NotAcquired;
  // Focused() alone would miss a loss that was made good between two reads. Acquired at a count of
  // 3, a device whose window lost and regained focus sees 4 and still reports the loss.
  if (foregroundOnly_ && (focusEpoch_ != system_.FocusLosses() || !system_.Focused())) {
    acquired_ = false;
    return InputResult::InputLost;
  }
  return InputResult::Ok;
}

// Turns the back end's keys, indexed by usage id, into a table indexed by key code. Keys without a
// code are left out. If Check fails, `state` is not touched.
InputResult KeyboardDevice::Read(std::array<std::uint8_t, 256>& state) {
  const InputResult result = Check();
  if (result != InputResult::Ok) return result;
  system_.Backend().ReadKeys(keys_);
  state.fill(0);
  for (int scancode = 1; scancode < kScancodeCount; ++scancode) {
    if (!keys_[scancode]) continue;
    // 0x80 is the high bit that DirectInput sets for a pressed key.
    if (const std::uint8_t dik = DikFromScancode(scancode)) state[dik] = 0x80;
  }
  return InputResult::Ok;
}

void MouseDevice::OnAcquire() {
  // The result is dropped, so what this call hands out does not show up in the first Read.
  system_.Backend().TakeMouse();
}

InputResult MouseDevice::Read(MouseState& state) {
  const InputResult result = Check();
  if (result != InputResult::Ok) return result;
  state = system_.Backend().TakeMouse();
  return InputResult::Ok;
}

// The defaults are a range of 1000 and a dead zone of 20 percent. A controller that fails to open
// still makes a device, but one that cannot be acquired. The button count is clamped so that it
// never exceeds the state's array.
JoystickDevice::JoystickDevice(InputSystem& system, int index, std::string name, int buttons)
    : InputDevice(system, true),
      index_(index),
      name_(std::move(name)),
      buttons_(std::clamp(buttons, 0, kJoystickButtons)) {
  range_.fill(1000);
  deadZone_.fill(2000);
  open_ = system_.Backend().OpenController(index_);
}

JoystickDevice::~JoystickDevice() {
  if (open_) system_.Backend().CloseController(index_);
}

bool JoystickDevice::CanAcquire() {
  // Reading into raw_ also gives a Read right after Acquire fresh values, before the first Poll.
  return open_ && system_.Backend().ReadController(index_, raw_);
}

void JoystickDevice::SetRange(int axis, std::int32_t range) {
  // A negative range becomes 0, which holds the axis at 0. An unknown axis is ignored.
  if (axis >= 0 && axis < kJoystickAxes) range_[axis] = std::max(range, 0);
}

// In hundredths of a percent of the travel: 2000 is 20 percent, and 10000 silences the axis.
void JoystickDevice::SetDeadZone(int axis, std::int32_t hundredths) {
  if (axis >= 0 && axis < kJoystickAxes) deadZone_[axis] = std::clamp(hundredths, 0, 10000);
}

// Poll fetches the controller's state and Read only converts it, so without a new Poll or Acquire,
// Read repeats the same values. A failed fetch is reported like a loss of focus.
InputResult JoystickDevice::Poll() {
  const InputResult result = Check();
  if (result != InputResult::Ok) return result;
  if (!system_.Backend().ReadController(index_, raw_)) {
    Unacquire();
    return InputResult::InputLost;
  }
  return InputResult::Ok;
}

InputResult JoystickDevice::Read(JoystickState& state) {
  const InputResult result = Check();
  if (result != InputResult::Ok) return result;
  for (int axis = 0; axis < kJoystickAxes; ++axis) {
    // The clamp is for -32768, which would otherwise come out slightly beyond -1.
    const double value = std::clamp(raw_.axes[axis] / 32767.0, -1.0, 1.0);
    const double dead = deadZone_[axis] / 10000.0;
    const double magnitude = std::abs(value);
    // Inside the dead zone nothing moves; outside it the rest of the travel covers the range.
    const double scaled =
        magnitude <= dead || dead >= 1.0 ? 0.0 : (magnitude - dead) / (1.0 - dead);
    // With the defaults, a raw 16384 is about 0.5, scales to (0.5 - 0.2) / 0.8 = 0.375 and gives
    // 375; full travel gives 1000. The sign was set aside for the dead zone and returns here, so
    // both directions behave alike.
    state.axes[axis] =
        static_cast<std::int32_t>(std::lround(std::copysign(scaled, value) * range_[axis]));
  }
  for (int b = 0; b < kJoystickButtons; ++b) {
    // Buttons past the controller's own count read as released, whatever raw_ holds.
    state.buttons[b] = b < buttons_ && raw_.buttons[b] ? 0x80 : 0;
  }
  return InputResult::Ok;
}

// --- the system ------------------------------------------------------------------------------

InputSystem& InputSystem::Instance() {
  std::unique_ptr<InputSystem>& instance = Platform().input;
  if (!instance) {
    instance = std::make_unique<InputSystem>(CurrentBackend().CreateInputBackend());
  }
  return *instance;
}

// Devices hold a reference to the system, and a joystick uses it even in its destructor, so
// destroy them all before this call.
void InputSystem::Reset() {
  Platform().input.reset();
}

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {
  // The listener captures `this`, so the system must stay at one address while the back end can
  // call it.
  backend_->SetFocusListener([this](bool focused) { NotifyFocus(focused); });
}

std::unique_ptr<KeyboardDevice> InputSystem::CreateKeyboard(bool foregroundOnly, bool exclusive) {
  return std::make_unique<KeyboardDevice>(*this, foregroundOnly, exclusive);
}

std::unique_ptr<MouseDevice> InputSystem::CreateMouse(bool foregroundOnly, bool exclusive) {
  return std::make_unique<MouseDevice>(*this, foregroundOnly, exclusive);
}

// Null means there is no controller at this index. A device that is returned may still have failed
// to open, which shows when Acquire returns false.
std::unique_ptr<JoystickDevice> InputSystem::CreateJoystick(int index) {
  if (index < 0 || index >= backend_->ControllerCount()) return nullptr;
  return std::make_unique<JoystickDevice>(*this, index, backend_->ControllerName(index),
                                          backend_->ControllerButtonCount(index));
}

void InputSystem::NotifyFocus(bool focused) {
  // Counts only the step from focused to unfocused, so repeated notices of the same loss add
  // nothing. It must run before focused_ is overwritten.
  if (focused_ && !focused) ++losses_;
  focused_ = focused;
}

}  // namespace platform
