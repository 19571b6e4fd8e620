// A pad and the window's focus on the real form: the pad steers, fires and opens the quit panel
// in a level, answers the quit panel and enters a name at game over without the keyboard, and
// points and clicks in the menus; the window losing the focus in play opens the quit panel as Esc
// does, and changes nothing anywhere else.
#include <gtest/gtest.h>

#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "game/screens/InGameFixture.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Gamepad.h"
#include "platform/RunMode.h"
#include "shell/MenuSprites.h"
#include "support/FocusWalk.h"

namespace {

using platform::PadAxis;
using platform::PadButton;

class PadAndFocusTest : public InGameFixture {
 protected:
  PadAndFocusTest() { pollWindow_ = true; }
  void Press(PadButton button) {
    platform::PadButtonEvent(1, button, true);
    platform::PadButtonEvent(1, button, false);
  }
};

TEST_F(PadAndFocusTest, PadSteersFiresAndPausesALevel) {
  platform::PlugPad(1);
  TPlayer& player = StartPlaying();
  player.Collide = false;
  const double startX = player.LevelX;
  const float startY = player.Y;
  platform::PadAxisEvent(1, PadAxis::LeftX, -32768);
  Ticks(40);
  EXPECT_EQ(player.LevelX, startX - 80) << "the stick steers left";
  platform::PadAxisEvent(1, PadAxis::LeftX, 3000);  // back inside the dead zone
  Ticks(5);
  EXPECT_EQ(player.WorldShiftX, 0) << "letting go of the stick stops the drift";
  platform::PadButtonEvent(1, PadButton::DpadUp, true);
  Ticks(40);
  EXPECT_LT(player.Y, startY) << "the D-pad steers up";
  EXPECT_EQ(player.LevelX, startX - 80);
  platform::PadButtonEvent(1, PadButton::DpadUp, false);

  Space.ShotTimer = 300;
  const int before = CountNamed("playerpula");
  platform::PadButtonEvent(1, PadButton::A, true);
  Ticks(1);
  EXPECT_GT(CountNamed("playerpula"), before) << "A fires";
  platform::PadButtonEvent(1, PadButton::A, false);

  Press(PadButton::Start);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "Start opens the quit panel";
  Press(PadButton::B);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stPlaying) << "B (Esc) in the panel resumes";
}

TEST_F(PadAndFocusTest, LosingTheFocusInPlayOpensTheQuitPanelAndNowhereElse) {
  // In the main menu the focus going changes nothing.
  platform::QueueFocus(false);
  platform::QueueFocus(true);
  MenuTicks(5);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_FALSE(Space.KeyReleased[platform::VK_ESCAPE]);

  TPlayer& player = StartPlaying();
  platform::QueueFocus(false);
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stInGameMenu);
  const double distance = player.Distance;
  // Away, and back, and away again: the panel just stays.
  platform::QueueFocus(true);
  platform::QueueFocus(false);
  Ticks(30);
  EXPECT_EQ(Space.ScreenState, stInGameMenu);
  EXPECT_EQ(player.Distance, distance) << "the level waits";
  platform::QueueFocus(true);
  Esc();
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stPlaying) << "Esc resumes as after a real Esc";
}

class NameByPadTest : public PadAndFocusTest,
                      public testing::WithParamInterface<testsupport::MenuDevice> {};

TEST_P(NameByPadTest, QuitPanelAndNameEntryWithoutTypingReachTheTable) {
  testsupport::FocusWalker walker(*form_, GetParam());
  StartPlaying();
  Space.Score = 999999;
  walker.Press(platform::VK_ESCAPE);
  Ticks(30);
  ASSERT_EQ(Space.ScreenState, stInGameMenu);
  // The panel: "Нет" first, which resumes; then "Да" gives up.
  walker.Press(platform::VK_DOWN);
  EXPECT_EQ(walker.Focused(), form_->Buttons[0]) << "no";
  walker.Press(platform::VK_RETURN);
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stPlaying);
  walker.Press(platform::VK_ESCAPE);
  Ticks(30);
  ASSERT_TRUE(walker.Choose(form_->Buttons[1]));
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stGameOver);
  Ticks(300);
  ASSERT_TRUE(Space.NameEntryActive);
  form_->EditBox->Text.clear();
  // "БА": Up starts a letter at "А", Up again makes it "Б", Right and Up add an "А".
  for (const std::uint16_t key :
       {platform::VK_UP, platform::VK_UP, platform::VK_RIGHT, platform::VK_UP}) {
    walker.Press(key);
    Ticks(1);
  }
  EXPECT_EQ(form_->EditBox->Text, "\xc1\xc0");
  walker.Press(platform::VK_RETURN);
  Ticks(1);
  ASSERT_FALSE(Space.NameEntryActive);
  EXPECT_EQ(Space.PlayerName, "\xc1\xc0");
  // The send question: "Да" first, framed, so that Enter (A) sends at once.
  Ticks(30);
  EXPECT_EQ(walker.Focused(), form_->Buttons[0]) << "yes";
  walker.Press(platform::VK_RETURN);
  for (int tick = 0; tick < 5 && Space.ScreenState != stHiScores; ++tick) {
    Ticks(1);
    MenuTicks(1);
  }
  ASSERT_EQ(Space.ScreenState, stHiScores);
  EXPECT_EQ(Space.HiScores[1].Name, "\xc1\xc0");
  EXPECT_EQ(Space.HiScores[1].Points, "999999");
}

INSTANTIATE_TEST_SUITE_P(Devices, NameByPadTest,
                         testing::Values(testsupport::MenuDevice::Keys,
                                         testsupport::MenuDevice::Pad),
                         [](const testing::TestParamInfo<testsupport::MenuDevice>& info) {
                           return std::string(testsupport::DeviceName(info.param));
                         });

TEST_F(PadAndFocusTest, InTheMenusTheRightStickMovesTheCursorAndXClicks) {
  platform::PlugPad(1);
  MenuTicks(250);  // the buttons have slid in
  engine::TVornelButton* options = form_->Buttons[1];
  ASSERT_NE(options, nullptr);
  const int targetX = options->X + options->Width / 2;
  const int targetY = options->Y + options->Height / 2;
  platform::Headless()->SetCursorDesktopPos({targetX - 80, targetY});
  platform::PadAxisEvent(1, PadAxis::RightX, 32767);
  int frames = 0;
  while (platform::CurrentBackend().PointerPos().x < targetX - 10 && frames++ < 120) {
    platform::Clock::AdvanceSeconds(1.0 / 120);
    platform::Application::Instance().ProcessMessages();
    MenuTicks(1);
  }
  platform::PadAxisEvent(1, PadAxis::RightX, 0);
  ASSERT_NE(Space.Cursor, nullptr);
  EXPECT_NEAR(Space.Cursor->X, platform::CurrentBackend().PointerPos().x, 1)
      << "the cursor follows the pointer the stick moves";
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  Press(PadButton::X);
  platform::Application::Instance().ProcessMessages();
  EXPECT_EQ(Space.ScreenState, stOptions);
}

}  // namespace
