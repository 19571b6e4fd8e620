// The window's close box on the real form: it never closes the window outside the exit screen,
// but leads into the way out: the exit question in the menus, the quit panel in a level.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/screens/InGameFixture.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using platform::Application;

class CloseBoxTest : public InGameFixture {
 protected:
  void CloseBox() {
    platform::QueueClose();
    Application::Instance().ProcessMessages();
  }
};

TEST_F(CloseBoxTest, InTheMenusItAsksTheExitQuestion) {
  for (const std::uint8_t state :
       {stMainMenu, stHelp, stOptions, stHiScores, stClearHiScores, stExitConfirm}) {
    SCOPED_TRACE(testing::Message() << "state " << int(state));
    if (state != stMainMenu) {
      LeaveScreen(stMainMenu);
      EnterScreen(state);
    }
    MenuTicks(3);
    const bool soundOn = Space.SoundOn;
    if (state == stOptions) Space.SoundOn = !soundOn;  // changed, not applied
    std::filesystem::remove("Config.cfg");
    CloseBox();
    MenuTicks(3);
    EXPECT_EQ(Space.ScreenState, stExitConfirm);
    EXPECT_FALSE(Application::Instance().Terminated());
    EXPECT_EQ(Space.SoundOn, soundOn) << "options not applied are put back";
    if (state != stExitConfirm) {
      EXPECT_TRUE(std::filesystem::exists("Config.cfg")) << "written as by the exit button";
    }
    // "Нет" leads back to the main menu, as from the exit button.
    Esc();
    MenuTicks(3);
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
}

TEST_F(CloseBoxTest, InALevelItOpensTheQuitPanelOnce) {
  StartPlaying();
  CloseBox();
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stInGameMenu);
  CloseBox();
  Ticks(20);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "a second use keeps the panel";
  Esc();
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stPlaying);
  EXPECT_FALSE(Application::Instance().Terminated());
}

TEST_F(CloseBoxTest, DuringTheIntroThePanelOpensWhenPlayBegins) {
  StartNewGame();
  Ticks(100);
  ASSERT_EQ(Space.ScreenState, stLevelIntro);
  CloseBox();
  Ticks(600);
  EXPECT_EQ(Space.ScreenState, stLevelIntro) << "the intro runs to its end";
  Ticks(52);
  EXPECT_EQ(Space.ScreenState, stInGameMenu);
  Esc();
  Ticks(30);
  EXPECT_EQ(Space.ScreenState, stPlaying) << "one use, one panel";
}

}  // namespace
