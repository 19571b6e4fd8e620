// The menu screens with the real form, data and widgets on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "platform/RunMode.h"
#include "platform/headless/HeadlessGraphics.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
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

// The star field is six strips of sparse stars, every one shown and blended: a texel of alpha 0
// is transparent black, so the parts that hold no star are never drawn and change nothing.
TEST_F(MenuScreensTest, StarFieldStripsAreAllShownBlendedAndSparse) {
  Ticks(300);
  std::vector<TTitleSpace*> strips;
  for (int i = 0; i < Sprites().SpriteCount(); ++i) {
    auto* strip = dynamic_cast<TTitleSpace*>(Sprites().GetSprite(i));
    if (strip) strips.push_back(strip);
  }
  ASSERT_EQ(strips.size(), 6u);
  for (const TTitleSpace* strip : strips) {
    EXPECT_TRUE(strip->Visible);
    const platform::Texture& texture = *strip->Image->Texture;
    int stars = 0;
    for (int v = 0; v < strip->Image->TileHeight; ++v) {
      for (int u = 0; u < strip->Image->TileWidth; ++u) {
        std::uint32_t texel;
        std::memcpy(&texel, texture.Bits() + v * texture.Pitch() + 4 * u, 4);
        if (texel >> 24 == 0) {
          ASSERT_EQ(texel, 0u) << "at (" << u << ", " << v << ")";
        }
        stars += texel != 0;
      }
    }
    EXPECT_GT(stars, 0);
    EXPECT_LT(stars, strip->Image->TileWidth * strip->Image->TileHeight / 4) << "sparse";
  }
  platform::ForgetRecordedDrawing();
  Ticks(1);
  const auto& device =
      *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
  for (const auto& draw : device.Draws()) {
    for (const TTitleSpace* strip : strips) {
      if (draw.texture == strip->Image->Texture.get()) {
        EXPECT_TRUE(draw.alphaBlend);
      }
    }
  }
}

// A strip covers the same square of the screen whatever the size of its picture: the picture is
// drawn enlarged about the strip's centre, (X + 768, Y + 768), so that the sky reaches every
// corner of the field as it turns.
TEST_F(MenuScreensTest, StarFieldStripCoversItsSquareAboutItsCentre) {
  Ticks(300);
  for (const int layer : {0, 1}) {
    KillSprites("titlespace");
    Sprites().RemoveDead();
    auto* strip = new TTitleSpace(&Sprites(), -209, -599, layer);
    platform::ForgetRecordedDrawing();
    Ticks(1);
    const auto& device =
        *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& draw : device.Draws()) {
      if (draw.texture != strip->Image->Texture.get()) continue;
      for (const platform::Vertex& v : draw.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
    }
    ASSERT_LT(left, right) << "layer " << layer << " drew nothing";
    // Stars lie within the square's inscribed disc; the strip has turned a fraction of a degree.
    constexpr float kSide = TTitleSpace::kStripSide, kSlack = 4;
    EXPECT_GE(left, -209 - kSlack) << layer;
    EXPECT_LE(right, -209 + kSide + kSlack) << layer;
    EXPECT_GE(top, -599 - kSlack) << layer;
    EXPECT_LE(bottom, -599 + kSide + kSlack) << layer;
    EXPECT_GT(right - left, 0.85f * kSide) << layer;
    EXPECT_GT(bottom - top, 0.85f * kSide) << layer;
    EXPECT_NEAR((left + right) / 2, -209 + kSide / 2, 40) << layer;
    EXPECT_NEAR((top + bottom) / 2, -599 + kSide / 2, 40) << layer;
  }
}

// The screen draws into the form's window from its creation on, and keeps it through the full
// screen switch and back.
TEST_F(MenuScreensTest, TheScreenKeepsTheFormsWindowThroughFullScreenSwitches) {
  const platform::WindowHandle window = Application::Instance().MainWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(form_->VornelScreen1->WindowHandle(), window);
  for (int toggle = 0; toggle < 3; ++toggle) {
    form_->VornelScreen1->ToggleFullScreen();
    EXPECT_EQ(form_->VornelScreen1->WindowHandle(), window) << toggle;
  }
}

// F11 and Alt+Enter switch full screen from the menus (the options screen keeps its own switch),
// kept in Config.cfg; the Enter of Alt+Enter presses no button.
TEST_F(MenuScreensTest, F11AndAltEnterSwitchFullScreenOutsideTheOptions) {
  Ticks(300);
  ASSERT_FALSE(Space.FullScreen);
  platform::QueueKeyDown(platform::VK_MENU);
  PressKey(platform::VK_RETURN);
  platform::QueueKeyUp(platform::VK_MENU);
  Application::Instance().ProcessMessages();
  Ticks(1);
  EXPECT_TRUE(Space.FullScreen);
  EXPECT_TRUE(form_->VornelScreen1->FullScreen);
  EXPECT_EQ(Space.ScreenState, stMainMenu) << "no button pressed";
  std::ifstream file("Config.cfg", std::ios::binary);
  std::string line1;
  std::getline(file, line1);
  if (!line1.empty() && line1.back() == '\r') line1.pop_back();
  EXPECT_EQ(DecodeLine(line1), std::string("\0true", 5));
  PressKey(platform::VK_F11);
  EXPECT_FALSE(Space.FullScreen);
  EXPECT_FALSE(form_->VornelScreen1->FullScreen);
  ClickButton(1);  // Настройки
  ASSERT_EQ(Space.ScreenState, stOptions);
  PressKey(platform::VK_F11);
  EXPECT_FALSE(Space.FullScreen) << "the options screen's switch stands for it there";
}

TEST_F(MenuScreensTest, FrameIsDrawnAsItsInkedCellsOnly) {
  Ticks(300);
  platform::ForgetRecordedDrawing();
  Ticks(1);
  const auto& device =
      *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
  const engine::TImageListItem& frame = *form_->VornelImageList1->Find("mainback");
  const platform::Texture& texture = *frame.Texture;
  // Every texel with any alpha is drawn exactly once, onto its own pixel; empty cells are not.
  std::vector<int> drawn(800 * 600, 0);
  long pixels = 0;
  for (const auto& draw : device.Draws()) {
    if (draw.texture != &texture) continue;
    const int left = static_cast<int>(draw.vertices[0].x + 0.5f);
    const int top = static_cast<int>(draw.vertices[0].y + 0.5f);
    const int right = static_cast<int>(draw.vertices[2].x + 0.5f);
    const int bottom = static_cast<int>(draw.vertices[2].y + 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[0].u * texture.Width(), static_cast<float>(left));
    EXPECT_FLOAT_EQ(draw.vertices[2].v * texture.Height(), static_cast<float>(bottom));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) ++drawn[y * 800 + x];
    }
    pixels += static_cast<long>(right - left) * (bottom - top);
  }
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const bool ink = texture.Bits()[y * texture.Pitch() + 4 * x + 3] != 0;
      ASSERT_EQ(drawn[y * 800 + x], ink ? 1 : drawn[y * 800 + x]) << x << ", " << y;
      ASSERT_LE(drawn[y * 800 + x], 1) << x << ", " << y;
    }
  }
  EXPECT_LT(pixels, 800 * 600 / 2) << "the transparent window is left out";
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

// Esc and "Отмена" put back the settings found on entry, and the file holds those: a cancelled
// change never reaches Config.cfg.
TEST_F(MenuScreensTest, CancelAndEscOnOptionsRestoreSettingsAndNeverSaveTheCancelledOnes) {
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "Отмена");
    Ticks(300);
    ClickButton(1);  // Настройки
    ASSERT_EQ(Space.ScreenState, stOptions);
    ClickButton(2);  // music toggle
    EXPECT_FALSE(Space.MusicOn);
    if (esc) {
      Esc();
      Ticks(1);
    } else {
      Ticks(30);
      ClickButton(4);  // Отмена
    }
    EXPECT_EQ(Space.ScreenState, stMainMenu);
    EXPECT_TRUE(Space.MusicOn) << "the setting found on entry is back";
    std::ifstream file("Config.cfg", std::ios::binary);
    std::string line1, line2;
    std::getline(file, line1);
    std::getline(file, line2);
    if (!line2.empty() && line2.back() == '\r') line2.pop_back();
    EXPECT_EQ(DecodeLine(line2), std::string("\0true", 5)) << "the file holds the restored setting";
  }
}

TEST_F(MenuScreensTest, ApplyKeepsTheNewSettingsAndTheTypedText) {
  Ticks(300);
  ClickButton(1);
  ClickButton(3);             // sound toggle
  platform::QueueChar(0xCC);  // "М"
  platform::QueueChar('1');
  platform::QueueChar('Q');   // Latin: taken
  platform::QueueChar(0xB9);  // "№": not in the boxes' set, refused
  Application::Instance().ProcessMessages();
  Ticks(30);
  ClickButton(0);  // Применить
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_FALSE(Space.SoundOn);
  EXPECT_EQ(StripPadding(Space.AddInfo),
            "\xcc"
            "1Q");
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
