// Input devices on the headless back end: key codes, acquisition and focus loss, mouse
// movement, controller axes.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/PlatformState.h"

namespace {

using namespace platform;

// Drives the input layer with no real devices: a test writes raw values into the headless state,
// and the devices created by the input system must report them in their own terms. SetUp resets
// the platform before fetching the state pointer, and TearDown resets it again so that keys, focus
// and controllers do not leak into the next test. A device has to be acquired before it can be
// read. The key code test needs none of this and runs without the fixture.
class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformState();
    state = HeadlessInput();
    ASSERT_NE(state, nullptr);
  }
  void TearDown() override { ResetPlatformState(); }

  InputSystem& System() { return InputSystem::Instance(); }
  HeadlessInputState* state = nullptr;
};

TEST(InputKeyCodes, KeyCodesMapToScancodesBothWays) {
  struct Case {
    std::uint8_t dik;
    int scancode;
  };
  // Arrows, Space, Ctrl, Enter, Esc, Alt, letters of all three rows, keypad, right-hand keys.
  const Case cases[] = {{200, 82},  {208, 81},  {203, 80},  {205, 79},  {57, 44},    {29, 224},
                        {28, 40},   {1, 41},    {56, 226},  {0x1E, 4},  {0x10, 20},  {0x2C, 29},
                        {0x32, 16}, {0x0B, 39}, {0x52, 98}, {0x9C, 88}, {0xB8, 230}, {0xD3, 76}};
  for (const Case& c : cases) {
    EXPECT_EQ(DikFromScancode(c.scancode), c.dik) << c.scancode;
    EXPECT_EQ(ScancodeFromDik(c.dik), c.scancode) << int(c.dik);
  }
  EXPECT_EQ(ScancodeFromDik(0), 0);
  EXPECT_EQ(DikFromScancode(0), 0);
  EXPECT_EQ(DikFromScancode(-1), 0);
  // The count is one past the last scancode, so this and -1 test both edges of the range.
  EXPECT_EQ(DikFromScancode(kScancodeCount), 0);
  // Every key that has a code maps back to the same scancode.
  for (int scancode = 1; scancode < kScancodeCount; ++scancode) {
    // Scancodes without a key code give 0 and are skipped. Two scancodes sharing one code would
    // fail here, since the code can map back to just one of them.
    if (const std::uint8_t dik = DikFromScancode(scancode)) {
      EXPECT_EQ(ScancodeFromDik(dik), scancode);
    }
  }
}

TEST_F(InputTest, KeyboardReadsByKeyCodeAndIsLostWithTheFocus) {
  auto keyboard = System().CreateKeyboard(true, false);
  std::array<std::uint8_t, 256> keys{};
  EXPECT_EQ(keyboard->Read(keys), InputResult::NotAcquired);
  ASSERT_TRUE(keyboard->Acquire());
  // The state is indexed by scancode but the result by key code: 82 set here appears as keys[200].
  state->keys[82] = true;  // up arrow
  ASSERT_EQ(keyboard->Read(keys), InputResult::Ok);
  EXPECT_EQ(keys[200], 0x80);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x80), 1);

  // Losing the focus, even briefly, loses the device once; it cannot be had back unfocused.
  System().NotifyFocus(false);
  // The focus is already back before the next read, yet the loss must still be reported, once as
  // InputLost and then as NotAcquired.
  System().NotifyFocus(true);
  EXPECT_EQ(keyboard->Read(keys), InputResult::InputLost);
  EXPECT_EQ(keyboard->Read(keys), InputResult::NotAcquired);
  // NotifyFocus delivers the change as an event; this flag is the current focus that Acquire
  // depends on.
  state->focused = false;
  EXPECT_FALSE(keyboard->Acquire());
  state->focused = true;
  EXPECT_TRUE(keyboard->Acquire());
  EXPECT_EQ(keyboard->Read(keys), InputResult::Ok);

  // A background device keeps reading without the focus.
  auto background = System().CreateKeyboard(false, false);
  ASSERT_TRUE(background->Acquire());
  System().NotifyFocus(false);
  state->focused = false;
  EXPECT_EQ(background->Read(keys), InputResult::Ok);
  EXPECT_EQ(keys[200], 0x80);
}

TEST_F(InputTest, MouseReportsMovementSinceTheLastRead) {
  auto mouse = System().CreateMouse(true, false);
  state->mouse.x = 40;  // moved before the device was acquired: not reported
  // Acquiring takes the present position as the starting point, so x going from 40 to 45 reads as
  // 5.
  ASSERT_TRUE(mouse->Acquire());
  state->mouse.x += 5;
  state->mouse.y -= 3;
  state->mouse.z += 120;
  state->mouse.buttons[1] = 0x80;
  MouseState read;
  ASSERT_EQ(mouse->Read(read), InputResult::Ok);
  EXPECT_EQ(read.x, 5);
  EXPECT_EQ(read.y, -3);
  EXPECT_EQ(read.z, 120);
  EXPECT_EQ(read.buttons[1], 0x80);
  ASSERT_EQ(mouse->Read(read), InputResult::Ok);
  EXPECT_EQ(read.x, 0);
  EXPECT_EQ(read.y, 0);
  EXPECT_EQ(read.buttons[1], 0x80) << "buttons are a state, not a movement";
}

TEST_F(InputTest, JoystickAxesScaleWithRangeAndDeadZone) {
  // With one controller present, index 0 gives a device and index 1 gives null.
  state->controllers.resize(1);
  auto joystick = System().CreateJoystick(0);
  ASSERT_NE(joystick, nullptr);
  EXPECT_EQ(System().CreateJoystick(1), nullptr);
  EXPECT_EQ(joystick->ButtonCount(), 21);
  ASSERT_TRUE(joystick->Acquire());

  struct Case {
    std::int16_t raw;
    std::int32_t range;
    std::int32_t deadZone;  // hundredths of a percent
    std::int32_t reported;
  };
  // Values are scaled from the edge of the dead zone, not from the centre. A dead zone of 2000 is
  // 20%, about 6553 of 32767, so 6000 reads 0, while 19660 is (19660 - 6553) / (32767 - 6553),
  // half of the way, giving 500. A dead zone of 10000 swallows even full deflection.
  const Case cases[] = {
      {32767, 1000, 2000, 1000}, {-32768, 1000, 2000, -1000}, {6000, 1000, 2000, 0},
      {-6000, 1000, 2000, 0},    {19660, 1000, 2000, 500},    {16384, 100, 0, 50},
      {32767, 0, 2000, 0},       {32767, 1000, 10000, 0},
  };
  for (const Case& c : cases) {
    joystick->SetRange(0, c.range);
    joystick->SetDeadZone(0, c.deadZone);
    state->controllers[0].raw.axes[0] = c.raw;
    JoystickState read;
    // Poll comes before Read in each round so that the new raw value and settings are the ones
    // reported.
    ASSERT_EQ(joystick->Poll(), InputResult::Ok);
    ASSERT_EQ(joystick->Read(read), InputResult::Ok);
    EXPECT_EQ(read.axes[0], c.reported) << c.raw << " range " << c.range << " dz " << c.deadZone;
  }

  state->controllers[0].raw.buttons[2] = true;
  state->controllers[0].raw.buttons[25] = true;  // beyond the controller's 21 buttons
  JoystickState read;
  joystick->Poll();
  joystick->Read(read);
  EXPECT_EQ(read.buttons[2], 0x80);
  EXPECT_EQ(read.buttons[25], 0);

  // The device is still acquired when the controller goes, so the loss shows up at the next Poll.
  state->controllers[0].attached = false;
  EXPECT_EQ(joystick->Poll(), InputResult::InputLost);
  EXPECT_FALSE(joystick->Acquire()) << "a detached controller cannot be acquired";
}

}  // namespace
