// The way through a game on the real form and data: new game, the level intro, the quit panel
// with "no" back to play and "yes" to game over, the name typed, and back to the menus with or
// without sending the result.
#include <gtest/gtest.h>

#include "engine/VornelImageList.h"
#include "game/Player.h"
#include "shell/MenuSprites.h"
#include "support/FormFixture.h"

namespace {

struct LeaveCase {
  const char* name;
  int button;  // Buttons[0] sends the result, Buttons[1] does not
  std::int32_t score;
  std::uint8_t screenAfter;
};

void PrintTo(const LeaveCase& leave, std::ostream* out) {
  *out << leave.name;
}

class GameFlowTest : public testsupport::FormFixture,
                     public testing::WithParamInterface<LeaveCase> {
 protected:
  // Ticks until the quit panel (or the send panel) has shown its buttons.
  void WaitForButtons() {
    for (int tick = 0; tick < 40 && !form_->Buttons[0]->Visible; ++tick) GameTicks(1);
    ASSERT_TRUE(form_->Buttons[0]->Visible);
    ASSERT_TRUE(form_->Buttons[1]->Visible);
  }
  void StartGame() {
    MenuTicks(300);
    // The game's seed comes from the generator the clock seeded: fixed here, the level spawns
    // the same things at the same ticks on every run.
    RandSeed(12);
    ClickButton(0);  // Новая игра
    ASSERT_EQ(Space.ScreenState, stLevelIntro);
    ASSERT_EQ(platform::Application::Instance().IdleHandlerOwner(), &form_->GameTimer);
    EXPECT_EQ(FindImage("mainback"), nullptr) << "the in-game archive replaced the menu's";
    EXPECT_NE(FindImage("hyper"), nullptr);
  }
};

// The intro's keys change nothing of it; an Esc among them opens the quit panel once play has
// begun, as the close box does.
TEST_F(GameFlowTest, IntroLastsExactly750TicksAndKeepsItsEscForPlay) {
  StartGame();
  for (int tick = 1; tick < 750; ++tick) {
    if (tick % 100 == 0) Esc();
    GameTicks(1);
    ASSERT_EQ(Space.ScreenState, stLevelIntro) << "tick " << tick;
  }
  EXPECT_NE(form_->Hyper, nullptr);
  GameTicks(1);
  EXPECT_EQ(Space.ScreenState, stPlaying);
  EXPECT_EQ(form_->Hyper, nullptr);
  GameTicks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu);
}

TEST_F(GameFlowTest, AnIntroWithoutEscGoesIntoPlay) {
  StartGame();
  GameTicks(760);
  EXPECT_EQ(Space.ScreenState, stPlaying);
}

TEST_P(GameFlowTest, QuitPanelNameEntryAndBackToTheMenus) {
  const LeaveCase& leave = GetParam();
  StartGame();
  GameTicks(750);
  ASSERT_EQ(Space.ScreenState, stPlaying);
  GameTicks(1);  // frees the jump gate
  const int levelSprites = form_->VornelSprite1->SpriteCount();

  // Esc opens the quit panel; "no" resumes the level as it was.
  Esc();
  GameTicks(1);
  ASSERT_EQ(Space.ScreenState, stInGameMenu);
  WaitForButtons();
  ClickButton(0);  // Нет
  EXPECT_EQ(Space.ScreenState, stPlaying);
  EXPECT_EQ(form_->MenuScreen, nullptr);
  GameTicks(2);
  EXPECT_EQ(form_->VornelSprite1->SpriteCount(), levelSprites) << "the panel left nothing";

  // Esc again and "yes": game over.
  Space.Score = leave.score;  // nothing scores in play yet
  Esc();
  GameTicks(1);
  WaitForButtons();
  ClickButton(1);  // Да
  ASSERT_EQ(Space.ScreenState, stGameOver);
  EXPECT_FALSE(form_->EditBox->Visible);
  EXPECT_FALSE(form_->Buttons[0]->Visible);

  // After the slide the name box opens; Enter on an empty box waits for a character.
  GameTicks(300);
  ASSERT_TRUE(Space.NameEntryActive);
  ASSERT_TRUE(form_->EditBox->Visible);
  form_->EditBox->Text.clear();
  PressKey(platform::VK_RETURN);
  GameTicks(1);
  EXPECT_TRUE(Space.NameEntryActive);
  Type("\xc7\xf3\xe1");  // "Зуб"
  GameTicks(1);
  EXPECT_FALSE(Space.NameEntryActive) << "the pending Enter is taken at once";
  EXPECT_EQ(Space.PlayerName, "\xc7\xf3\xe1");
  EXPECT_FALSE(form_->EditBox->Visible);
  WaitForButtons();

  ClickButton(leave.button);
  EXPECT_EQ(Space.ScreenState, leave.screenAfter);
  EXPECT_TRUE(Space.ReturnToMenu);
  EXPECT_EQ(platform::Application::Instance().IdleHandlerOwner(), &form_->VornelTimer1);
  EXPECT_NE(FindImage("mainback"), nullptr) << "the menu archive is back";
  const bool placed = leave.screenAfter == stHiScores;
  EXPECT_EQ(Space.HiScores[1].Name == "\xc7\xf3\xe1", placed);
  MenuTicks(50);
  EXPECT_EQ(Space.ScreenState, leave.screenAfter);
}

// The pointer rests on a spot while the panels change under it: a click there without a move
// hits the button that is there now.
TEST_F(GameFlowTest, ClicksCountWhereThePointerRestsWhileThePanelsChange) {
  struct Case {
    const char* name;
    bool byDeath;  // else Esc and the quit panel's "Да" clicked in place
    int x, y;      // where the pointer rests from before the level's end
    int sendPanelButton;
    std::int32_t score;
    std::uint8_t screenAfter;
  };
  const Case cases[] = {
      {"quit panel Да, then send panel Да on the same spot", false, 470, 455, 0, 5000, stHiScores},
      {"death, then send panel Нет", true, 545, 456, 1, 0, stMainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rest = [&c] {
      platform::Clock::AdvanceSeconds(0.02);
      platform::QueueMouseMove(c.x, c.y);
      platform::Application::Instance().ProcessMessages();
    };
    const auto clickInPlace = [&c] {
      platform::QueueMouseButton(platform::MouseButton::Left, true, c.x, c.y);
      platform::QueueMouseButton(platform::MouseButton::Left, false, c.x, c.y);
      platform::Application::Instance().ProcessMessages();
    };
    const auto under = [this, &c](int slot) {
      const engine::TVornelButton* b = form_->Buttons[static_cast<std::size_t>(slot)];
      return b->X <= c.x && c.x <= b->X + b->Width && b->Y <= c.y && c.y <= b->Y + b->Height;
    };
    StartGame();
    GameTicks(751);
    ASSERT_EQ(Space.ScreenState, stPlaying);
    rest();
    Space.Score = c.score;
    if (c.byDeath) {
      Space.Lives = 1;
      Space.Player->TakeDamage(500);
    } else {
      Esc();
      GameTicks(1);
      WaitForButtons();
      ASSERT_TRUE(under(1)) << "the quit panel's Да";
      clickInPlace();
    }
    ASSERT_EQ(Space.ScreenState, stGameOver);
    GameTicks(300);
    ASSERT_TRUE(Space.NameEntryActive);
    Type("\xc7\xf3\xe1");  // "Зуб"
    PressKey(platform::VK_RETURN);
    GameTicks(1);
    WaitForButtons();
    ASSERT_TRUE(under(c.sendPanelButton));
    clickInPlace();
    EXPECT_EQ(Space.ScreenState, c.screenAfter);
    MenuTicks(1);
    // Back to the main menu for the next case.
    if (Space.ScreenState != stMainMenu) {
      Esc();
      MenuTicks(1);
    }
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
}

INSTANTIATE_TEST_SUITE_P(LeaveAfterGameOver, GameFlowTest,
                         testing::Values(LeaveCase{"DontSendPlacedScore", 1, 5000, stHiScores},
                                         LeaveCase{"SendPlacedScore", 0, 5000, stHiScores},
                                         LeaveCase{"DontSendScoreBelowTheTable", 1, 0, stMainMenu}),
                         [](const testing::TestParamInfo<LeaveCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
