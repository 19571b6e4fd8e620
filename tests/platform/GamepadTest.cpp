// Pads as the keyboard and the mouse, on the headless back end: the messages the window then
// delivers for scripted pad events, in play and in the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Gamepad.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using namespace platform;

class GamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    ShutdownBackend();
    CurrentBackend().CreateMainWindow(WindowSpec{"pad", 800, 600, true});
    Headless()->SetCursorDesktopPos({400, 300});
    PlugPad(7);
    SetGamepadMode(GamepadMode::Play);
  }
  void TearDown() override { ShutdownBackend(); }

  // The waiting messages: "+37" key down, "-37" key up, "v x,y" / "^ x,y" left button down and
  // up, mouse moves left out.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    Message message;
    while (CurrentBackend().PollMessage(message)) {
      switch (message.id) {
        case WM_KEYDOWN:
          taken.push_back(std::string("+").append(std::to_string(message.wParam)));
          break;
        case WM_KEYUP:
          taken.push_back(std::string("-").append(std::to_string(message.wParam)));
          break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
          std::string text = message.id == WM_LBUTTONDOWN ? "v " : "^ ";
          text.append(std::to_string(message.x)).append(",").append(std::to_string(message.y));
          taken.push_back(text);
          break;
        }
        default:
          break;
      }
    }
    return taken;
  }
  using Keys = std::vector<std::string>;

  // The pointer's way over `seconds` of frames, pads held as they are.
  Point PointerAfter(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 120) {
      Clock::AdvanceSeconds(1.0 / 120);
      Take();
    }
    return CurrentBackend().PointerPos();
  }
};

TEST_F(GamepadTest, InPlaySticksAndButtonsHoldTheGamesKeys) {
  struct Case {
    const char* what;
    bool axis;
    int which;
    int value;  // axis value or 1 for a button
    const char* key;
  };
  const Case cases[] = {
      {"stick left", true, int(PadAxis::LeftX), -20000, "37"},
      {"stick right", true, int(PadAxis::LeftX), 32767, "39"},
      {"stick up", true, int(PadAxis::LeftY), -32768, "38"},
      {"stick down", true, int(PadAxis::LeftY), 9000, "40"},
      {"D-pad left", false, int(PadButton::DpadLeft), 1, "37"},
      {"D-pad right", false, int(PadButton::DpadRight), 1, "39"},
      {"D-pad up", false, int(PadButton::DpadUp), 1, "38"},
      {"D-pad down", false, int(PadButton::DpadDown), 1, "40"},
      {"A", false, int(PadButton::A), 1, "32"},
      {"B", false, int(PadButton::B), 1, "32"},
      {"X", false, int(PadButton::X), 1, "32"},
      {"Y", false, int(PadButton::Y), 1, "32"},
      {"Start", false, int(PadButton::Start), 1, "27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.axis) {
      PadAxisEvent(7, PadAxis(c.which), static_cast<std::int16_t>(c.value));
    } else {
      PadButtonEvent(7, PadButton(c.which), true);
    }
    EXPECT_EQ(Take(), Keys{std::string("+") + c.key});
    if (c.axis) {
      PadAxisEvent(7, PadAxis(c.which), 0);
    } else {
      PadButtonEvent(7, PadButton(c.which), false);
    }
    EXPECT_EQ(Take(), Keys{std::string("-") + c.key});
  }
  // Inside the dead zone a stick is at rest; the right stick, triggers and Back do nothing.
  PadAxisEvent(7, PadAxis::LeftX, -kPadDeadZone);
  PadAxisEvent(7, PadAxis::LeftY, 7000);
  PadAxisEvent(7, PadAxis::RightX, 32767);
  PadAxisEvent(7, PadAxis::TriggerRight, 32767);
  PadButtonEvent(7, PadButton::Back, true);
  EXPECT_EQ(Take(), Keys{});
}

TEST_F(GamepadTest, BoundControlsHoldTheirActionsKeyAndTheRestKeepTheirMeaning) {
  GamepadTranslator& pads = CurrentBackend().Gamepads();
  pads.SetPlayBindings({{PadButtonControl(PadButton::RightShoulder), VK_SPACE},
                        {PadButtonControl(PadButton::Y), VK_ESCAPE},
                        {PadButtonControl(PadButton::DpadUp), VK_LEFT},
                        {PadStickControl(PadStick::Down), VK_SPACE}});
  struct Case {
    const char* what;
    bool axis;
    int which;
    int value;
    const char* key;  // "" for nothing
  };
  const Case cases[] = {
      {"a bound shoulder", false, int(PadButton::RightShoulder), 1, "32"},
      {"a face button bound to pause", false, int(PadButton::Y), 1, "27"},
      {"a D-pad direction bound to left", false, int(PadButton::DpadUp), 1, "37"},
      {"the stick bound to fire", true, int(PadAxis::LeftY), 20000, "32"},
      {"an unbound face button still fires", false, int(PadButton::B), 1, "32"},
      {"an unbound D-pad direction still steers", false, int(PadButton::DpadDown), 1, "40"},
      {"the unbound shoulder does nothing", false, int(PadButton::LeftShoulder), 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.axis) {
      PadAxisEvent(7, PadAxis(c.which), static_cast<std::int16_t>(c.value));
    } else {
      PadButtonEvent(7, PadButton(c.which), true);
    }
    EXPECT_EQ(Take(), *c.key ? Keys{std::string("+") + c.key} : Keys{});
    if (c.axis) {
      PadAxisEvent(7, PadAxis(c.which), 0);
    } else {
      PadButtonEvent(7, PadButton(c.which), false);
    }
    EXPECT_EQ(Take(), *c.key ? Keys{std::string("-") + c.key} : Keys{});
  }
  // The key messages say they come from a pad, so the keyboard's bindings pass them by.
  PadButtonEvent(7, PadButton::A, true);
  Message message;
  ASSERT_TRUE(CurrentBackend().PollMessage(message));
  EXPECT_EQ(message.id, static_cast<std::uint32_t>(WM_KEYDOWN));
  EXPECT_NE(message.lParam & kKeyFromPad, 0);
}

TEST_F(GamepadTest, ACaptureTakesTheNextControlWhichThenDoesNothingUntilLetGo) {
  GamepadTranslator& pads = CurrentBackend().Gamepads();
  std::vector<PadControl> caught;
  struct Catcher : platform::PadCapture {
    std::vector<PadControl>* caught = nullptr;
    void PadCaught(PadControl c) override { caught->push_back(c); }
  } catcher;
  catcher.caught = &caught;
  const auto listen = [&] { pads.SetCapture(&catcher); };
  listen();
  PadAxisEvent(7, PadAxis::LeftX, 12000);  // past the dead zone, not far enough to choose
  PadButtonEvent(7, PadButton::X, true);
  EXPECT_EQ(Take(), Keys{"+39"}) << "X was taken; the stick still steers";
  PadButtonEvent(7, PadButton::Y, true);
  EXPECT_EQ(Take(), Keys{"+32"}) << "one control per capture";
  PadButtonEvent(7, PadButton::X, false);
  PadButtonEvent(7, PadButton::Y, false);
  PadAxisEvent(7, PadAxis::LeftX, 0);
  Take();
  listen();
  PadAxisEvent(7, PadAxis::LeftY, -30000);
  ASSERT_EQ(caught.size(), 2u);
  EXPECT_EQ(caught[0], PadButtonControl(PadButton::X));
  EXPECT_EQ(caught[1], PadStickControl(PadStick::Up));
}

TEST_F(GamepadTest, AKeyHeldByTwoButtonsOrTwoPadsGoesUpWithTheLast) {
  PlugPad(8);
  PadButtonEvent(7, PadButton::A, true);
  PadButtonEvent(7, PadButton::X, true);
  PadButtonEvent(8, PadButton::B, true);
  PadAxisEvent(7, PadAxis::LeftX, -30000);
  PadButtonEvent(8, PadButton::DpadLeft, true);
  EXPECT_EQ(Take(), (Keys{"+32", "+37"}));
  PadButtonEvent(7, PadButton::A, false);
  PadButtonEvent(8, PadButton::B, false);
  PadAxisEvent(7, PadAxis::LeftX, 0);
  EXPECT_EQ(Take(), Keys{});
  // A pad pulled out lets go of what it held; its later events and unknown pads count for
  // nothing.
  UnplugPad(8);
  EXPECT_EQ(Take(), Keys{"-37"});
  PadButtonEvent(8, PadButton::Y, true);
  PadButtonEvent(3, PadButton::Y, true);
  EXPECT_EQ(Take(), Keys{});
  PadButtonEvent(7, PadButton::X, false);
  EXPECT_EQ(Take(), Keys{"-32"});
  // Plugged in again, it counts again.
  PlugPad(8);
  PadButtonEvent(8, PadButton::Start, true);
  EXPECT_EQ(Take(), Keys{"+27"});
}

TEST_F(GamepadTest, LosingTheFocusLetsGoOfEverything) {
  PadButtonEvent(7, PadButton::A, true);
  PadAxisEvent(7, PadAxis::LeftY, 30000);
  EXPECT_EQ(Take(), (Keys{"+32", "+40"}));
  QueueFocus(false);
  EXPECT_EQ(Take(), (Keys{"-32", "-40"}));
  // The pad's state is forgotten: its next change counts afresh.
  QueueFocus(true);
  PadButtonEvent(7, PadButton::A, false);
  EXPECT_EQ(Take(), Keys{});
  PadButtonEvent(7, PadButton::Y, true);
  EXPECT_EQ(Take(), Keys{"+32"});
}

TEST_F(GamepadTest, InMenusThePadIsTheMenusKeys) {
  SetGamepadMode(GamepadMode::Menu);
  const struct {
    PadButton button;
    const char* down;
    const char* up;
  } presses[] = {
      {PadButton::A, "+13", "-13"},        {PadButton::B, "+27", "-27"},
      {PadButton::Start, "+27", "-27"},    {PadButton::DpadLeft, "+37", "-37"},
      {PadButton::DpadUp, "+38", "-38"},   {PadButton::DpadRight, "+39", "-39"},
      {PadButton::DpadDown, "+40", "-40"}, {PadButton::X, "v 400,300", "^ 400,300"},
  };
  for (const auto& press : presses) {
    PadButtonEvent(7, press.button, true);
    PadButtonEvent(7, press.button, false);
    EXPECT_EQ(Take(), (Keys{press.down, press.up})) << static_cast<int>(press.button);
  }
  // The stick takes a step only when pushed well past the dead zone, once per push.
  PadAxisEvent(7, PadAxis::LeftX, -12000);
  EXPECT_EQ(Take(), Keys{});
  PadAxisEvent(7, PadAxis::LeftX, -30000);
  PadAxisEvent(7, PadAxis::LeftX, -32000);
  PadAxisEvent(7, PadAxis::LeftX, 0);
  PadAxisEvent(7, PadAxis::LeftY, 30000);
  PadAxisEvent(7, PadAxis::LeftY, 0);
  EXPECT_EQ(Take(), (Keys{"+37", "-37", "+40", "-40"}));
  // Y presses nothing here.
  PadButtonEvent(7, PadButton::Y, true);
  EXPECT_EQ(Take(), Keys{});
}

TEST_F(GamepadTest, AButtonHeldAcrossAChangeOfModeMeansNothingUntilLetGo) {
  PadButtonEvent(7, PadButton::A, true);
  PadAxisEvent(7, PadAxis::LeftX, 30000);
  EXPECT_EQ(Take(), (Keys{"+32", "+39"}));
  // The ship dies with fire and right held: no click in the menu that follows.
  SetGamepadMode(GamepadMode::Menu);
  PadAxisEvent(7, PadAxis::LeftX, 0);
  EXPECT_EQ(Take(), (Keys{"-32", "-39"}));
  PadButtonEvent(7, PadButton::A, false);
  EXPECT_EQ(Take(), Keys{});
  // Back in play A fires from its next press only; a stick pushed holds its key at once.
  PadButtonEvent(7, PadButton::A, true);
  EXPECT_EQ(Take(), Keys{"+13"});
  SetGamepadMode(GamepadMode::Play);
  PadAxisEvent(7, PadAxis::LeftX, 30000);
  EXPECT_EQ(Take(), (Keys{"-13", "+39"}));
  PadButtonEvent(7, PadButton::A, false);
  PadButtonEvent(7, PadButton::A, true);
  EXPECT_EQ(Take(), Keys{"+32"});
}

TEST_F(GamepadTest, InMenusTheRightStickMovesThePointerWithinTheField) {
  SetGamepadMode(GamepadMode::Menu);
  PadAxisEvent(7, PadAxis::RightX, 32767);
  const Point right = PointerAfter(0.25);
  // Full deflection: 0.8 of the field's width a second (and a frame's way at once).
  EXPECT_NEAR(right.x, 400 + 170, 12);
  EXPECT_EQ(right.y, 300);
  PadAxisEvent(7, PadAxis::RightX, 0);
  PadAxisEvent(7, PadAxis::RightY, -32768);
  const Point up = PointerAfter(0.25);
  EXPECT_EQ(up.x, right.x);
  EXPECT_NEAR(up.y, 300 - 170, 12);
  PadAxisEvent(7, PadAxis::RightY, 0);
  // The D-pad and the left stick move the focus, not the pointer; nor does the dead zone.
  PadButtonEvent(7, PadButton::DpadUp, true);
  PadAxisEvent(7, PadAxis::LeftX, 32767);
  PadAxisEvent(7, PadAxis::RightY, kPadDeadZone);
  EXPECT_EQ(PointerAfter(0.25), up);
  PadButtonEvent(7, PadButton::DpadUp, false);
  PadAxisEvent(7, PadAxis::LeftX, 0);
  // In play the pointer stays.
  SetGamepadMode(GamepadMode::Play);
  PadAxisEvent(7, PadAxis::RightY, 32767);
  EXPECT_EQ(PointerAfter(0.25), up);
  // Held long, it stops at the field's edge; a click lands where it stopped.
  SetGamepadMode(GamepadMode::Menu);
  PadAxisEvent(7, PadAxis::RightX, -32768);
  const Point corner = PointerAfter(3);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 599);
  Take();
  PadButtonEvent(7, PadButton::X, true);
  EXPECT_EQ(Take(), Keys{"v 0,599"});
}

TEST_F(GamepadTest, InMenusAHeldDirectionStepsAgainAfterAPauseThenSteadilyUntilLetGo) {
  SetGamepadMode(GamepadMode::Menu);
  Take();
  // The keys that came over `seconds` of frames, at 120 a second.
  const auto over = [this](double seconds) {
    Keys keys;
    for (int frame = 0; frame < static_cast<int>(seconds * 120 + 0.5); ++frame) {
      Clock::AdvanceSeconds(1.0 / 120);
      for (const std::string& key : Take()) keys.push_back(key);
    }
    return keys;
  };
  const struct {
    const char* what;
    bool axis;
    int which;
    int value;
    const char* key;
  } holds[] = {
      {"D-pad down", false, int(PadButton::DpadDown), 1, "+40"},
      {"stick left", true, int(PadAxis::LeftX), -30000, "+37"},
      {"stick up", true, int(PadAxis::LeftY), -32768, "+38"},
  };
  for (const auto& hold : holds) {
    const auto set = [&](bool held) {
      if (hold.axis) {
        PadAxisEvent(7, PadAxis(hold.which), static_cast<std::int16_t>(held ? hold.value : 0));
      } else {
        PadButtonEvent(7, PadButton(hold.which), held);
      }
    };
    set(true);
    EXPECT_EQ(Take(), Keys{hold.key}) << hold.what;
    EXPECT_EQ(over(kPadRepeatDelay - 0.05), Keys{}) << hold.what << ": not before the delay";
    EXPECT_EQ(over(0.1), Keys{hold.key}) << hold.what << ": once the delay is over";
    EXPECT_EQ(over(kPadRepeatInterval * 5), Keys(5, hold.key)) << hold.what << ": steadily";
    set(false);
    EXPECT_EQ(Take().size(), 1u) << hold.what << ": let go";
    EXPECT_EQ(over(1), Keys{}) << hold.what << ": no step once let go";
  }

  // Of two directions held, the one pressed last repeats, as on a keyboard; letting it go ends
  // the repeat even though the other is still held.
  PadButtonEvent(7, PadButton::DpadDown, true);
  EXPECT_EQ(over(0.2), Keys{"+40"});
  PadButtonEvent(7, PadButton::DpadLeft, true);
  EXPECT_EQ(over(kPadRepeatDelay + 0.01), (Keys{"+37", "+37"}));
  PadButtonEvent(7, PadButton::DpadLeft, false);
  EXPECT_EQ(over(1), Keys{"-37"});
  PadButtonEvent(7, PadButton::DpadDown, false);
  Take();

  // A stall longer than many intervals gives one step, not a burst.
  PadButtonEvent(7, PadButton::DpadRight, true);
  Take();
  Clock::AdvanceSeconds(3);
  EXPECT_EQ(Take(), Keys{"+39"});
  EXPECT_EQ(over(kPadRepeatInterval - 0.02), Keys{});
  PadButtonEvent(7, PadButton::DpadRight, false);
  Take();

  // In play a held direction is a held key: pressed once, let go once.
  SetGamepadMode(GamepadMode::Play);
  PadAxisEvent(7, PadAxis::LeftX, 32767);
  EXPECT_EQ(over(1), Keys{"+39"});
  // Nor does it start repeating when the menus come with it still held.
  SetGamepadMode(GamepadMode::Menu);
  EXPECT_EQ(over(1), Keys{});
}

}  // namespace
