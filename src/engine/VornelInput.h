// TVornelInput: the keyboard, the mouse and game controllers as 32 logical states each
// (0 up, 1 down, 2 left, 3 right, 4..31 buttons 1..28), polled once per game tick, with the
// states that became active at the last poll. Devices are set up when the form's window and
// the display device are created, and re-acquired when the window gets the focus back.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/Component.h"
#include "platform/Input.h"

namespace engine {

class TVornelInput;

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bit i is state i.
using TInputStates = std::uint32_t;

class TCustomInput {
 public:
  explicit TCustomInput(TVornelInput& input) : Input(input) {}
  virtual ~TCustomInput() = default;
  TCustomInput(const TCustomInput&) = delete;
  TCustomInput& operator=(const TCustomInput&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Initialized() const { return initialized_; }
  bool ForegroundOnly() const { return foregroundOnly_; }
  void SetForegroundOnly(bool value);
  bool Exclusive() const { return exclusive_; }
  void SetExclusive(bool value);

  // Active at the last poll; became active at the last poll; active at the poll before.
  TInputStates States = 0;
  TInputStates Pressed = 0;
  TInputStates Held = 0;
  bool InStates(int state) const { return (States >> state) & 1u; }
  bool InPressed(int state) const { return (Pressed >> state) & 1u; }

  // Makes the device (releasing the old one first); a failure leaves it uninitialised.
  virtual void Setup() {}
  // Lets go of the device.
  virtual void Release();
  void Acquire();
  // Reads the device and updates States, Pressed and Held.
  void Poll();

  TVornelInput& Input;

 protected:
  virtual platform::InputDevice* Device() const = 0;
  virtual void DropDevice() = 0;
  // Reads the raw state into `states`; the device's result tells lost from other failures.
  virtual platform::InputResult Read(TInputStates& states) = 0;

  bool enabled_ = false;
  bool initialized_ = false;
  bool foregroundOnly_ = true;
  bool exclusive_ = false;
};

class TKeyboard final : public TCustomInput {
 public:
  explicit TKeyboard(TVornelInput& input);
  // One key code (DirectInput numbering) per state; 0 = no key.
  std::array<std::int32_t, 32> Assigns;
  // The form's stored "Assigns" (or "Assigns2"): 32 little-endian 32-bit codes. Other sizes
  // are ignored.
  void ReadAssigns(std::span<const std::uint8_t> bytes);
  void Setup() override;

 private:
  platform::InputDevice* Device() const override { return device_.get(); }
  void DropDevice() override { device_.reset(); }
  platform::InputResult Read(TInputStates& states) override;
  std::unique_ptr<platform::KeyboardDevice> device_;
};

class TMouse final : public TCustomInput {
 public:
  using TCustomInput::TCustomInput;
  std::int32_t X = 0, Y = 0, Z = 0;
  std::array<std::uint8_t, 4> Buttons{};
  void Setup() override;

 private:
  platform::InputDevice* Device() const override { return device_.get(); }
  void DropDevice() override { device_.reset(); }
  platform::InputResult Read(TInputStates& states) override;
  std::unique_ptr<platform::MouseDevice> device_;
};

class TJoystick final : public TCustomInput {
 public:
  // Byte offsets of the axes in the joystick state record.
  static constexpr int kOffsetX = 0, kOffsetY = 4, kOffsetZ = 8;
  static constexpr int kOffsets = 80;

  explicit TJoystick(TVornelInput& input);

  bool Autocenter() const { return autocenter_; }
  void SetAutocenter(bool value);
  // Per byte offset 0..79 of the state record; only the axes' offsets reach the device.
  std::int32_t Range(int offset) const { return ranges_[offset]; }
  void SetRange(int offset, std::int32_t value);  // negative values become 0
  std::int32_t DeadZone(int offset) const { return deadZones_[offset]; }
  void SetDeadZone(int offset, std::int32_t percent);  // clamped to 0..100
  std::int32_t RangeX() const { return ranges_[kOffsetX]; }
  void SetRangeX(std::int32_t v) { SetRange(kOffsetX, v); }
  std::int32_t RangeY() const { return ranges_[kOffsetY]; }
  void SetRangeY(std::int32_t v) { SetRange(kOffsetY, v); }
  std::int32_t RangeZ() const { return ranges_[kOffsetZ]; }
  void SetRangeZ(std::int32_t v) { SetRange(kOffsetZ, v); }
  std::int32_t DeadZoneX() const { return deadZones_[kOffsetX]; }
  void SetDeadZoneX(std::int32_t v) { SetDeadZone(kOffsetX, v); }
  std::int32_t DeadZoneY() const { return deadZones_[kOffsetY]; }
  void SetDeadZoneY(std::int32_t v) { SetDeadZone(kOffsetY, v); }
  std::int32_t DeadZoneZ() const { return deadZones_[kOffsetZ]; }
  void SetDeadZoneZ(std::int32_t v) { SetDeadZone(kOffsetZ, v); }

  std::int32_t AxesCount() const { return axesCount_; }
  std::int32_t ButtonCount() const { return buttonCount_; }
  // Which attached controller, 0 = the first.
  int ID() const { return id_; }
  void SetID(int value);
  const std::string& ProductName() const { return productName_; }
  // The state record of the last poll.
  const platform::JoystickState& State() const { return state_; }

  void Setup() override;
  // Copies the settings a further joystick inherits from the first.
  void CopySettingsFrom(const TJoystick& other);

 private:
  platform::InputDevice* Device() const override { return device_.get(); }
  void DropDevice() override { device_.reset(); }
  platform::InputResult Read(TInputStates& states) override;
  void ApplyOffset(int offset);

  std::unique_ptr<platform::JoystickDevice> device_;
  bool autocenter_ = true;
  std::array<std::int32_t, kOffsets> ranges_;
  std::array<std::int32_t, kOffsets> deadZones_;
  std::int32_t axesCount_ = 0;
  std::int32_t buttonCount_ = 0;
  int id_ = 0;
  std::string productName_;
  platform::JoystickState state_;
};

class TVornelInput final : public TComponent {
 public:
  using NotifyEvent = std::function<void(TVornelInput& sender)>;

  // Raises "VornelInput: No Form present!" without a form. Once the form lists it among its
  // components, the screen calls Initialize through DeviceInit; it leaves the list when
  // destroyed.
  explicit TVornelInput(TComponentOwner* form);
  ~TVornelInput() override;

  ComponentKind Kind() const override { return ComponentKind::Input; }
  void DeviceInit() override { Initialize(); }

  // The form's settings: keyboard and mouse on, foreground-only, not exclusive; joystick off.
  void LoadFormSettings();

  TKeyboard& Keyboard() { return *keyboard_; }
  TMouse& Mouse() { return *mouse_; }
  // The first joystick; Joysticks() holds one per attached controller (at least one).
  TJoystick& Joystick() { return *joysticks_.front(); }
  const std::vector<std::unique_ptr<TJoystick>>& Joysticks() const { return joysticks_; }
  bool Initialized() const { return initialized_; }
  // The input system while initialised, else nullptr.
  platform::InputSystem* DirectInput() const { return directInput_; }

  NotifyEvent OnKeyboard, OnMouse, OnJoystick;

  // Sets up every device afresh (the window or the display device was created).
  void Initialize();
  void Finalize();
  // Polls every device, then fires the events of devices with active or new states.
  void Update();

  // The main window's focus events: losing it loses foreground devices; regaining it
  // acquires every device again.
  void FocusLost();
  void FocusGained();

 private:
  TComponentOwner* form_;
  std::unique_ptr<TKeyboard> keyboard_;
  std::unique_ptr<TMouse> mouse_;
  std::vector<std::unique_ptr<TJoystick>> joysticks_;
  platform::InputSystem* directInput_ = nullptr;
  bool initialized_ = false;
};

}  // namespace engine
