// The menu screens with the real form, data and widgets on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/MenuSprites.h"
#include "support/FormFixture.h"

using platform::Application;

namespace {

class MenuScreensTest : public testsupport::FormFixture {
 protected:
  void Ticks(int count) { MenuTicks(count); }
};

TEST_F(MenuScreensTest, EscDuringTheSlideOpensTheExitConfirmationAtOnce) {
  Ticks(5);
  ASSERT_GT(form_->Buttons[5]->X, 700 - form_->Buttons[5]->Width) << "still sliding";
  Esc();
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stExitConfirm);
}

TEST_F(MenuScreensTest, ButtonsSlideToTheRightEdgeColumn) {
  Ticks(300);
  for (int i = 0; i < 6; ++i) {
    engine::TVornelButton* button = form_->Buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(button->X + button->Width, 700) << "button " << i;
    EXPECT_EQ(button->Y, 185 + 60 * i);
  }
}

TEST_F(MenuScreensTest, ConfirmationButtonsHiddenUntilThePanelArrives) {
  Esc();
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stExitConfirm);
  engine::TVornelButton* yes = form_->Buttons[0];
  int ticks = 0;
  while (form_->MenuScreen->Y != 140 && ticks < 100) {
    EXPECT_FALSE(yes->Visible) << "panel at " << form_->MenuScreen->Y;
    ClickAt(yes->X + 5, yes->Y + 5);
    EXPECT_EQ(Space.ScreenState, stExitConfirm) << "a hidden button cannot be clicked";
    Ticks(1);
    ++ticks;
  }
  EXPECT_TRUE(yes->Visible);
  EXPECT_TRUE(form_->Buttons[1]->Visible);
}

TEST_F(MenuScreensTest, EscOnOptionsRestoresSettingsAfterWritingTheCancelledOnes) {
  Ticks(300);
  ClickButton(1);  // Настройки
  ASSERT_EQ(Space.ScreenState, stOptions);
  ClickButton(2);  // music toggle
  EXPECT_FALSE(Space.MusicOn);
  Esc();
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_TRUE(Space.MusicOn) << "the setting found on entry is back";
  // The file was written on leaving, before the restore: it holds the cancelled setting.
  std::ifstream file("Config.cfg", std::ios::binary);
  std::string line1, line2;
  std::getline(file, line1);
  std::getline(file, line2);
  if (!line2.empty() && line2.back() == '\r') line2.pop_back();
  EXPECT_EQ(DecodeLine(line2), "false");
}

TEST_F(MenuScreensTest, ApplyKeepsTheNewSettingsAndTheTypedText) {
  Ticks(300);
  ClickButton(1);
  ClickButton(3);             // sound toggle
  platform::QueueChar(0xCC);  // "М"
  platform::QueueChar('1');
  platform::QueueChar('Q');  // Latin: refused
  Application::Instance().ProcessMessages();
  Ticks(30);
  ClickButton(0);  // Применить
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_FALSE(Space.SoundOn);
  EXPECT_EQ(StripPadding(Space.AddInfo),
            "\xcc"
            "1");
}

TEST_F(MenuScreensTest, YesOnTheClearPanelShowsTheDefaultTable) {
  OfferScore(5000, "X");
  Ticks(300);
  ClickButton(2);  // Рекорды
  ASSERT_EQ(Space.ScreenState, stHiScores);
  Ticks(50);
  ClickButton(0);  // Очистить
  ASSERT_EQ(Space.ScreenState, stClearHiScores);
  Ticks(40);
  ClickButton(0);  // Да
  EXPECT_EQ(Space.ScreenState, stHiScores);
  EXPECT_EQ(Space.HiScores[1].Points, "1000");
}

TEST_F(MenuScreensTest, HelpPagesTurnAndShowTheIconsOnPageThree) {
  Ticks(300);
  ClickButton(3);  // Помощь
  ASSERT_EQ(Space.ScreenState, stHelp);
  Ticks(20);
  const auto icons = [this] {
    int count = 0;
    for (int i = 0; i < form_->VornelSprite1->SpriteCount(); ++i) {
      engine::TSprite* sprite = form_->VornelSprite1->GetSprite(i);
      if (sprite->Name == "priz" && !sprite->Dead) ++count;
    }
    return count;
  };
  ClickButton(2);  // Предыдущая on page 1: nothing
  EXPECT_EQ(form_->HelpPage, 1);
  ClickButton(1);
  ClickButton(1);
  EXPECT_EQ(form_->HelpPage, 3);
  EXPECT_EQ(icons(), 7);
  ClickButton(1);
  ClickButton(1);  // Далее on page 4: nothing
  EXPECT_EQ(form_->HelpPage, 4);
  EXPECT_EQ(icons(), 0);
}

TEST_F(MenuScreensTest, APlanetLeavingBelowIsReplacedWhollyAboveTheField) {
  engine::TVornelSprite& sprites = *form_->VornelSprite1;
  const auto livePlanets = [&sprites] {
    std::vector<engine::TSprite*> planets;
    for (int i = 0; i < sprites.SpriteCount(); ++i) {
      engine::TSprite* sprite = sprites.GetSprite(i);
      if (sprite->Name == "planet" && !sprite->Dead) planets.push_back(sprite);
    }
    return planets;
  };
  for (int round = 0; round < 300; ++round) {
    auto* leaving = new TMenuPlanet(&sprites, 300, 600);
    const std::vector<engine::TSprite*> before = livePlanets();
    leaving->Move(0);
    ASSERT_TRUE(leaving->Dead);
    for (engine::TSprite* planet : livePlanets()) {
      if (std::find(before.begin(), before.end(), planet) != before.end()) continue;
      ASSERT_GT(planet->Height, 100) << "the real picture";
      ASSERT_LE(planet->Y + planet->Height, 0) << "round " << round;
      planet->Kill();
    }
    sprites.RemoveDead();
  }
}

TEST_F(MenuScreensTest, LeavingTheMenusAndComingBackLeavesNoSpritesBehind) {
  Ticks(300);
  const int before = form_->VornelSprite1->SpriteCount();
  for (int round = 0; round < 3; ++round) {
    Esc();
    Ticks(1);
    Esc();
    Ticks(1);
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
  EXPECT_LE(form_->VornelSprite1->SpriteCount(), before + 1);
}

}  // namespace
