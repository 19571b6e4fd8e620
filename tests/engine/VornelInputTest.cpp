// TVornelInput on the headless back end: the 32 states, their edges, focus and controllers.
#include <gtest/gtest.h>

#include "engine/VornelInput.h"
#include "platform/PlatformState.h"

namespace {

using namespace engine;

// Feeds raw key, mouse and controller values into the shared headless state, polls with Update,
// and checks the resulting bit sets. States holds what is active at a poll and Pressed what has
// newly become so; a raw change shows up at a later Update, not at once. Make must run after the
// reset in SetUp, and controllers are attached before Initialize so that it can find them. The
// constants index the headless key array, whose numbers differ from the codes in Assigns: Esc is
// 41 here and 1 there.
constexpr int kUpArrow = 82, kRightArrow = 79, kSpace = 44, kEsc = 41;

// Turns state numbers into a mask with one bit each: Set({0, 4}) is 0x11.
TInputStates Set(std::initializer_list<int> states) {
  TInputStates bits = 0;
  for (int s : states) bits |= TInputStates{1} << s;
  return bits;
}

class VornelInputTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetPlatformState();
    state = platform::HeadlessInput();
    ASSERT_NE(state, nullptr);
  }
  // The component goes first, while the platform state it was set up on is still in place.
  void TearDown() override {
    input.reset();
    platform::ResetPlatformState();
  }

  // The form's component, set up as when the window is created.
  TVornelInput& Make() {
    input = std::make_unique<TVornelInput>(&form);
    input->LoadFormSettings();
    input->Initialize();
    return *input;
  }

  // Declared before input, and so destroyed after it, because the component is given a pointer to
  // the form.
  TComponentOwner form;
  std::unique_ptr<TVornelInput> input;
  platform::HeadlessInputState* state = nullptr;
};

TEST_F(VornelInputTest, NeedsAFormAndSetsUpWithTheDevice) {
  try {
    TVornelInput orphan(nullptr);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "VornelInput: No Form present!");
  }
  input = std::make_unique<TVornelInput>(&form);
  form.AddComponent(input.get());
  EXPECT_EQ(form.Components()[0]->Kind(), ComponentKind::Input);
  EXPECT_FALSE(input->Initialized());
  input->LoadFormSettings();
  // The screen tells its components when the device exists.
  form.Components()[0]->DeviceInit();
  EXPECT_TRUE(input->Initialized());
  EXPECT_TRUE(input->Keyboard().Initialized());
  EXPECT_TRUE(input->Mouse().Initialized());
  EXPECT_FALSE(input->Joystick().Initialized());
  // Destroying the component also takes it out of the form's list, so no dangling pointer is left
  // there.
  input.reset();
  EXPECT_TRUE(form.Components().empty());
}

TEST_F(VornelInputTest, PressedOnlyAtThePollAStateBecomesActive) {
  TVornelInput& in = Make();
  TKeyboard& keyboard = in.Keyboard();
  struct Step {
    bool upDown;
    TInputStates states;
    TInputStates pressed;
  };
  // Hold for three polls, release, press again.
  const Step steps[] = {{true, Set({0}), Set({0})},
                        {true, Set({0}), 0},
                        {true, Set({0}), 0},
                        {false, 0, 0},
                        {true, Set({0}), Set({0})}};
  int poll = 0;
  for (const Step& step : steps) {
    state->keys[kUpArrow] = step.upDown;
    in.Update();
    EXPECT_EQ(keyboard.States, step.states) << "poll " << poll;
    EXPECT_EQ(keyboard.Pressed, step.pressed) << "poll " << poll;
    ++poll;
  }
  // A second key pressed while the first is held is new on its own.
  state->keys[kSpace] = true;
  // State 0 was already active at the previous poll, so only the bit that space adds, state 4,
  // counts as new.
  in.Update();
  EXPECT_EQ(keyboard.States, Set({0, 4}));
  EXPECT_EQ(keyboard.Pressed, Set({4}));
}

TEST_F(VornelInputTest, DefaultAssignsLeaveStatesSevenToTwentyNineDead) {
  TVornelInput& in = Make();
  state->keys.fill(true);
  in.Update();
  EXPECT_EQ(in.Keyboard().States, Set({0, 1, 2, 3, 4, 5, 6, 30, 31}));

  // The form's stored table: 32 little-endian codes; Esc moved to state 7.
  std::vector<std::uint8_t> bytes(128, 0);
  // Entry 7 starts at byte 28, and its low byte comes first. The zeros elsewhere clear the other
  // assignments, so Esc can raise only state 7.
  bytes[7 * 4] = 1;
  in.Keyboard().ReadAssigns(bytes);
  in.Keyboard().ReadAssigns(std::vector<std::uint8_t>(5, 0xFF));  // wrong size: ignored
  EXPECT_EQ(in.Keyboard().Assigns[7], 1);
  EXPECT_EQ(in.Keyboard().Assigns[0], 0);
  state->keys.fill(false);
  state->keys[kEsc] = true;
  in.Update();
  EXPECT_EQ(in.Keyboard().States, Set({7}));
}

TEST_F(VornelInputTest, MouseMovementAndButtons) {
  TVornelInput& in = Make();
  state->mouse.x = 12;
  state->mouse.y = -4;
  state->mouse.buttons[0] = 0x80;
  state->mouse.buttons[3] = 0x80;
  in.Update();
  // Positive x raises state 3 and negative y state 0; button index n raises state 4 + n, so index
  // 3 gives 7.
  EXPECT_EQ(in.Mouse().States, Set({3, 0, 4, 7})) << "right and up together, buttons 1 and 4";
  EXPECT_EQ(in.Mouse().X, 12);
  EXPECT_EQ(in.Mouse().Y, -4);
  state->mouse.x = -1;
  state->mouse.y = 2;
  state->mouse.buttons = {};
  in.Update();
  EXPECT_EQ(in.Mouse().States, Set({2, 1}));
  EXPECT_EQ(in.Mouse().Pressed, Set({2, 1}));
  // The test has not reset the raw movement: the previous poll has used it up.
  in.Update();
  EXPECT_EQ(in.Mouse().States, 0u) << "no movement since the last poll";
}

TEST_F(VornelInputTest, FocusLossEmptiesPollsUntilTheWindowIsActiveAgain) {
  TVornelInput& in = Make();
  state->keys[kRightArrow] = true;
  in.Update();
  ASSERT_EQ(in.Keyboard().States, Set({3}));

  in.FocusLost();
  state->focused = false;
  in.Update();
  EXPECT_EQ(in.Keyboard().States, 0u) << "lost: the poll re-acquires and stops";
  in.Update();
  EXPECT_EQ(in.Keyboard().States, 0u) << "re-acquiring fails while the window is inactive";

  state->focused = true;
  in.FocusGained();
  in.Update();
  EXPECT_EQ(in.Keyboard().States, Set({3}));
  // The edge is taken against the states from before the loss, not against the empty polls in
  // between.
  EXPECT_EQ(in.Keyboard().Pressed, 0u) << "held through the loss, so not new";

  // Losing the focus between two polls without the window telling: the next poll re-acquires.
  platform::InputSystem::Instance().NotifyFocus(false);
  platform::InputSystem::Instance().NotifyFocus(true);
  // This poll only finds the loss and re-acquires; the key is read again at the following one.
  in.Update();
  EXPECT_EQ(in.Keyboard().States, 0u);
  in.Update();
  EXPECT_EQ(in.Keyboard().States, Set({3}));
}

TEST_F(VornelInputTest, JoysticksFollowTheAttachedControllers) {
  // Attached before Make, so that Initialize finds all three.
  state->controllers.resize(3);
  TVornelInput& in = Make();
  // Disabled as on the form: every controller beyond the first still gets its object.
  ASSERT_EQ(in.Joysticks().size(), 3u);
  for (const auto& joystick : in.Joysticks()) EXPECT_FALSE(joystick->Initialized());
  EXPECT_EQ(in.Joysticks()[2]->ID(), 2);
  state->controllers[0].raw.axes[0] = 32767;
  in.Update();
  EXPECT_EQ(in.Joystick().States, 0u);

  in.Joystick().SetEnabled(true);
  ASSERT_TRUE(in.Joystick().Initialized());
  EXPECT_EQ(in.Joystick().AxesCount(), 6);
  EXPECT_EQ(in.Joystick().ButtonCount(), 21);
  state->controllers[0].raw.axes[1] = -32768;
  state->controllers[0].raw.buttons[0] = true;
  state->controllers[0].raw.buttons[20] = true;
  in.Update();
  // Axis 0 is still fully right from above, giving 3; axis 1 fully up gives 0; buttons 0 and 20
  // give 4 and 24.
  EXPECT_EQ(in.Joystick().States, Set({3, 0, 4, 24}));
  EXPECT_EQ(in.Joystick().State().axes[0], 1000);

  // A stick inside the dead zone is centred.
  state->controllers[0].raw = {};
  // 3000 of 32767 is about 9 percent of full deflection, inside the default dead zone of 20
  // percent.
  state->controllers[0].raw.axes[0] = 3000;
  in.Update();
  EXPECT_EQ(in.Joystick().States, 0u);

  // Re-initialising (the display device was recreated) keeps one object per controller.
  state->controllers.resize(2);
  in.Initialize();
  EXPECT_EQ(in.Joysticks().size(), 2u);
  EXPECT_TRUE(in.Joysticks()[1]->Enabled()) << "copied from the first, enabled by now";
  EXPECT_TRUE(in.Joysticks()[1]->Initialized());

  in.Joystick().SetEnabled(false);
  EXPECT_FALSE(in.Joystick().Initialized());
}

TEST_F(VornelInputTest, JoystickSettingsAreClamped) {
  TVornelInput& in = Make();
  TJoystick& joystick = in.Joystick();
  EXPECT_EQ(joystick.DeadZoneX(), 20);
  EXPECT_EQ(joystick.RangeZ(), 1000);
  joystick.SetDeadZoneX(150);
  EXPECT_EQ(joystick.DeadZoneX(), 100);
  joystick.SetDeadZoneY(-3);
  EXPECT_EQ(joystick.DeadZoneY(), 0);
  joystick.SetRangeY(-5);
  EXPECT_EQ(joystick.RangeY(), 0);
  joystick.SetRange(79, 7);
  EXPECT_EQ(joystick.Range(79), 7) << "kept for every offset, used only for axes";
  joystick.SetRange(80, 7);  // outside the record: ignored

  // Settings reach the device once it exists.
  state->controllers.resize(1);
  // Make ran with no controller attached, so the set-up has to be repeated to find the new one.
  in.Initialize();
  // With no dead zone the axis scales straight to the range: 16384 / 32767 * 10 is just over 5,
  // stored as 5.
  joystick.SetDeadZoneX(0);
  joystick.SetRangeX(10);
  joystick.SetEnabled(true);
  state->controllers[0].raw.axes[0] = 16384;
  in.Update();
  EXPECT_EQ(joystick.State().axes[0], 5);
}

TEST_F(VornelInputTest, EventsFireForActiveOrNewStates) {
  TVornelInput& in = Make();
  int keyboardEvents = 0, mouseEvents = 0, joystickEvents = 0;
  in.OnKeyboard = [&](TVornelInput&) { ++keyboardEvents; };
  in.OnMouse = [&](TVornelInput&) { ++mouseEvents; };
  in.OnJoystick = [&](TVornelInput&) { ++joystickEvents; };
  // Nothing is active at this first poll, so the count of 2 comes from the two polls with space
  // down.
  in.Update();
  state->keys[kSpace] = true;
  in.Update();
  in.Update();
  EXPECT_EQ(keyboardEvents, 2) << "held keys keep firing";
  EXPECT_EQ(mouseEvents, 0);
  EXPECT_EQ(joystickEvents, 0);
}

}  // namespace
