// The menu screens with the real form, data and widgets on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "platform/RunMode.h"
#include "platform/headless/HeadlessGraphics.h"
#include "publisher/ShareTestFiles.h"
#include "shell/Config.h"
#include "shell/Controls.h"
#include "shell/HiScores.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "support/FormFixture.h"
#include "text/Texts.h"

using platform::Application;

namespace {

// The tests share one pattern: run the menu with Ticks, feed it input through the fixture's
// helpers, then read Space, the form's widgets or the draws recorded by the headless device. After
// Esc they run one more tick before reading Space.ScreenState, while after ClickButton they read
// it straight away. Screens reuse the same button slots, so an index means something only together
// with the current screen state.
class MenuScreensTest : public testsupport::FormFixture {
 protected:
  void Ticks(int count) { MenuTicks(count); }
};

// "Другие игры" and the logo lead to the pages their shortcut files name: without such a file
// (or with one naming no web page) they are dimmed and a press does nothing.
TEST_F(MenuScreensTest, ShortcutButtonsWithoutAPageAreDimmedAndDoNothing) {
  sharetest::FakeXdgOpen opener(dir_.Path());
  const struct {
    const char* name;
    const char* moregames;  // the files' text, nullptr for no file
    const char* website;
    bool moregamesLit, websiteLit;
  } cases[] = {
      {"no files", nullptr, nullptr, false, false},
      {"no web page", "[InternetShortcut]\nURL=file:///etc/hostname\n", "hello", false, false},
      {"one page", "[InternetShortcut]\nURL=http://127.0.0.1/more\n", nullptr, true, false},
      {"both pages", "[InternetShortcut]\nURL=http://127.0.0.1/more\n",
       "[InternetShortcut]\r\nURL=https://127.0.0.1/site\r\n", true, true},
  };
  int opened = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [file, text] :
         {std::pair{"moregames.url", c.moregames}, std::pair{"website.url", c.website}}) {
      std::filesystem::remove(file);
      if (text) std::ofstream(file) << text;
    }
    LeaveScreen(stMainMenu);
    EnterScreen(stMainMenu);
    Ticks(300);
    for (const auto& [slot, lit] : {std::pair{4, c.moregamesLit}, std::pair{6, c.websiteLit}}) {
      const engine::TVornelButton& button = *form_->Buttons[static_cast<std::size_t>(slot)];
      EXPECT_EQ(button.StateImages[0].Color, lit ? 0xFFFFFFFFu : kDimmedColor) << slot;
      EXPECT_EQ(button.StateImages[1].Image != nullptr, lit) << "hover look of " << slot;
      ClickButton(slot);
      Ticks(1);
      EXPECT_EQ(Space.ScreenState, stMainMenu);
      opened += lit;
    }
  }
  // Only the lit buttons opened their pages, each once; the openers run side by side, so their
  // lines may come in any order.
  std::istringstream log(opener.WaitForLog(opened));
  std::vector<std::string> pages;
  for (std::string line; std::getline(log, line);) pages.push_back(line);
  std::sort(pages.begin(), pages.end());
  EXPECT_EQ(pages, (std::vector<std::string>{"http://127.0.0.1/more", "http://127.0.0.1/more",
                                             "https://127.0.0.1/site"}));
}

// The top bar's slot shows the table's best and the player's name, right-aligned; a name that
// would not fit beside the best gives way, and a best too wide for the slot is cut short.
TEST_F(MenuScreensTest, TheTopBarShowsTheBestScoreAndThePilot) {
  const std::string zufa = "\xc7\xf3\xf4\xe0", vasya = "\xc2\xe0\xf1\xff";
  const std::string wide(12, '\xc6');
  const struct {
    const char* name;
    std::string bestName, points, pilot;
    bool pilotShown, bestCut;
  } cases[] = {
      {"no pilot yet", zufa, "1000", "", false, false},
      {"a pilot, kept padded", zufa, "1000", vasya + "%%%%%%%%", true, false},
      {"too long for both", wide, "123456789", wide, false, false},
      {"a best too wide for the slot", wide + wide, "123456789", "", false, true},
  };
  Ticks(300);
  const platform::Texture* glyphs = form_->StatusFont->GlyphTexture();
  ASSERT_NE(glyphs, nullptr);
  // Glyphs drawn in the top bar: one quad a glyph.
  const auto inked = [](const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char ch) { return ch != ' ' && ch != '%'; }));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Space.HiScores[1].Name = c.bestName;
    Space.HiScores[1].Points = c.points;
    Space.PlayerName = c.pilot;
    platform::ForgetRecordedDrawing();
    Ticks(1);
    const auto& device =
        *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
    int quads = 0;
    float right = 0;
    for (const auto& draw : device.Draws()) {
      if (draw.texture != glyphs || draw.vertices[0].y > 50) continue;
      ++quads;
      for (const auto& v : draw.vertices) right = std::max(right, v.x);
    }
    EXPECT_LE(right, 790) << "inside the slot";
    // "Рекорд: " and the score, the dash and the name; "Пилот: " and the name without the
    // file's padding.
    const int best = 7 + inked(c.points) + 1 + inked(c.bestName);
    if (c.bestCut) {
      EXPECT_LT(quads, best) << "cut short";
      EXPECT_GT(right, 700) << "as much of the name as fits";
      continue;
    }
    const int pilot = 6 + inked(c.pilot);
    EXPECT_EQ(quads, best + (c.pilotShown ? pilot : 0));
    if (c.pilotShown) {
      EXPECT_NEAR(right, 776, 3) << "right-aligned in the slot";
    }
  }
}

// The window is named in the player's language, and follows the options' language switch.
TEST_F(MenuScreensTest, TheWindowTitleFollowsTheLanguage) {
  for (const char* title : {"Zvezdolom", "Звездолом"}) {
    Ticks(300);
    ClickButton(1);  // Настройки
    Ticks(40);
    ClickButton(6);  // the language switch
    ClickButton(0);  // Применить
    ASSERT_EQ(Space.ScreenState, stMainMenu);
    EXPECT_EQ(platform::Headless()->Caption(), title);
  }
}

TEST_F(MenuScreensTest, EscDuringTheSlideOpensTheExitConfirmationAtOnce) {
  Ticks(5);
  // Guards the premise: at rest X + Width is 700, so after five ticks the button must still be
  // right of that place, or Esc would not be tested during the slide.
  ASSERT_GT(form_->Buttons[5]->X, 700 - form_->Buttons[5]->Width) << "still sliding";
  Esc();
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stExitConfirm);
}

TEST_F(MenuScreensTest, ButtonsSlideToTheRightEdgeColumn) {
  Ticks(300);
  for (int i = 0; i < 6; ++i) {
    engine::TVornelButton* button = form_->Buttons[static_cast<std::size_t>(i)];
    // Right edges are compared, so buttons of different widths still line up. Rows start at 185
    // and lie 60 apart, which puts button 5 at 185 + 300 = 485.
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
    // Adding 0.5 before the cast rounds to the nearest pixel, so a corner at 99.5 counts as 100.
    // Vertices 0 and 2 are opposite corners and are enough to describe the rectangle.
    const int left = static_cast<int>(draw.vertices[0].x + 0.5f);
    const int top = static_cast<int>(draw.vertices[0].y + 0.5f);
    const int right = static_cast<int>(draw.vertices[2].x + 0.5f);
    const int bottom = static_cast<int>(draw.vertices[2].y + 0.5f);
    // Texture coordinates scaled back to texels must equal the screen position: the picture is
    // drawn unscaled, with its origin at the screen's.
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
      // An inked pixel must be drawn exactly once. For a clear one the count is compared with
      // itself and passes, since a drawn cell may hold clear texels too; the next check still
      // limits it to one.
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
  // The cap of 100 ticks ends the loop if the panel never reaches 140. Each pass clicks where the
  // button lies before the panel moves on.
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
  // Delivers the queued characters to the box before the click on slot 0 leaves the screen.
  Application::Instance().ProcessMessages();
  Ticks(30);
  ClickButton(0);  // Применить
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_FALSE(Space.SoundOn);
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the 1
  // would become part of the escape.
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
  // The 5000 offered at the start would stand in row 1 if the table had not been reset.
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
      // Dead sprites can stay in the list until they are removed, so they are left out of the
      // count.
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
  // From page 3 the first click gives 4; without a stop at the last page the second would give 5.
  ClickButton(1);  // Далее on page 4: nothing
  EXPECT_EQ(form_->HelpPage, 4);
  EXPECT_EQ(icons(), 0);
}

// Page 1 writes what each action is bound to now, in the player's language, and follows a
// rebinding at once; the other pages write none of it.
TEST_F(MenuScreensTest, HelpPageOneListsTheKeysBoundNow) {
  std::vector<std::string> written;
  engine::Engine().Observers.Text = [&written](int, int, const std::string& text) {
    written.push_back(text);
  };
  const auto wrote = [&written](const std::string& text) {
    return std::find(written.begin(), written.end(), text) != written.end();
  };
  Ticks(300);
  ClickButton(3);  // Помощь
  ASSERT_EQ(Space.ScreenState, stHelp);
  struct Case {
    const char* what;
    text::TLanguage language;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the defaults", text::TLanguage::Russian, [] {}},
      {"fire rebound", text::TLanguage::Russian,
       [] {
         Controls()[TAction::Fire].Keys = {'K', 0};
       }},
      {"in English", text::TLanguage::English, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    text::SetLanguage(c.language);
    c.change();
    written.clear();
    Ticks(1);
    EXPECT_TRUE(wrote(text::Text(text::TText::HelpKeysNow)));
    for (int a = 0; a < kActionCount; ++a) {
      const auto action = static_cast<TAction>(a);
      EXPECT_TRUE(wrote(ActionCaption(action))) << a;
      EXPECT_TRUE(wrote(BindingCaption(Controls(), action))) << a;
    }
  }
  EXPECT_TRUE(wrote("K / " + PadCaption(Controls()[TAction::Fire].Pad)));
  ClickButton(1);  // Далее
  written.clear();
  Ticks(1);
  EXPECT_FALSE(wrote(text::Text(text::TText::HelpKeysNow))) << "page 2";
  engine::Engine().Observers.Text = nullptr;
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
    // Taken after the leaving planet is made but before it moves, so a live planet missing from
    // this list was created by the move.
    const std::vector<engine::TSprite*> before = livePlanets();
    leaving->Move(0);
    ASSERT_TRUE(leaving->Dead);
    for (engine::TSprite* planet : livePlanets()) {
      if (std::find(before.begin(), before.end(), planet) != before.end()) continue;
      // A picture with hardly any height would pass the position check below too easily.
      ASSERT_GT(planet->Height, 100) << "the real picture";
      ASSERT_LE(planet->Y + planet->Height, 0) << "round " << round;
      // Killing the successor as well keeps planets from piling up over the 300 rounds. RemoveDead
      // then clears both, and leaving must not be used after it.
      planet->Kill();
    }
    sprites.RemoveDead();
  }
}

TEST_F(MenuScreensTest, LeavingTheMenusAndComingBackLeavesNoSpritesBehind) {
  Ticks(300);
  const int before = form_->VornelSprite1->SpriteCount();
  for (int round = 0; round < 3; ++round) {
    // The first Esc opens the exit question and the second returns from it, so each round changes
    // screens twice.
    Esc();
    Ticks(1);
    Esc();
    Ticks(1);
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
  // One extra sprite is tolerated over all three rounds; a leak of one per round would give before
  // + 3 and fail.
  EXPECT_LE(form_->VornelSprite1->SpriteCount(), before + 1);
}

}  // namespace
