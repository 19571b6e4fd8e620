// State 3: the title picture and the main menu's buttons sliding in from the right.
#include <functional>

#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelSprite.h"
#include "publisher/Online.h"
#include "publisher/Shortcuts.h"
#include "shell/Config.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

// Leaves the menu before entering the next screen, since both write the shared Form1 and Space
// state: entering first would let this screen's Leave tear down what the new one had just built.
void GoTo(std::uint8_t state) {
  LeaveScreen(stMainMenu);
  ClickSound();
  EnterScreen(state);
}

// A shortcut button whose file is missing (or names no web page) leads nowhere: it shows dimmed
// and a press does nothing. The file is looked at again on a press, so one put there since
// works.
void PressShortcut(const char* file) {
  const std::string url = ShortcutUrl(file);
  if (url.empty()) return;
  ClickSound();
  publisher::OpenInBrowser(url);
}

// Looks at the file only when the menu is entered, so a button dimmed here keeps that look until
// the next visit even if a press already works. An empty slot is skipped.
void DimIfNowhere(int slot, const char* file) {
  if (engine::TVornelButton* button = Form1->Buttons[static_cast<std::size_t>(slot)];
      button && ShortcutUrl(file).empty()) {
    DimButton(*button);
  }
}

class TMainMenuScreen final : public TMenuScreenBase {
 public:
  TMainMenuScreen() : TMenuScreenBase(stMainMenu) {}
  void Enter() override;
  void Tick() override;
  void Leave() override;
};

void TMainMenuScreen::Enter() {
  Space.ScreenState = stMainMenu;
  Form1->MenuScreen = &Sprites().Spawn<TMenuScreen>(70, 60, 400, "name", "title", 255, true);
  Space.ScreenFrame = 0;
  NewCursor();
  StepSprites();
  ClearKeyReleased();
  NewGUIPage();
  // A row's index is its button's slot, which kSlides in Tick and the DimIfNowhere calls below
  // rely on: reordering rows means changing those too.
  const struct {
    const char* image;
    int y;
    std::function<void()> click;
  } buttons[6] = {
      {"b_stgame", 185, RunNewGame},
      {"b_opt", 245, [] { GoTo(stOptions); }},
      {"b_hiscr", 305, [] { GoTo(stHiScores); }},
      {"b_help", 365, [] { GoTo(stHelp); }},
      {"b_visit", 425, [] { PressShortcut("moregames.url"); }},
      {"b_exit", 485,
       [] {
         SaveConfig();
         GoTo(stExitConfirm);
       }},
  };
  for (int i = 0; i < 6; ++i) {
    engine::TImageListItem* item = FindImage(buttons[i].image);
    const int width = item ? item->TileWidth : 0;
    // The right edge starts at x 1100 whatever the picture's width; a missing picture counts as
    // width 0.
    MakeButton(i, buttons[i].image, 1100 - width, buttons[i].y, buttons[i].click);
  }
  SetDefaultFocus(Form1->Buttons[0]);
  // Slot 6 lies outside Tick's slide loop, so it is placed where it stays.
  MakeButton(6, "b_logo", -3, 516, [] { PressShortcut("website.url"); });
  DimIfNowhere(4, "moregames.url");
  DimIfNowhere(6, "website.url");
  Space.Level = 1;
  Space.Score = 0;
  Space.Lives = kNewGameLives;
}

void TMainMenuScreen::Tick() {
  // Each button slides in from the right during its window of frames.
  constexpr struct {
    int from, to, step;
  } kSlides[6] = {{0, 80, 15},   {10, 110, 25}, {20, 140, 25},
                  {30, 180, 25}, {40, 210, 30}, {50, 240, 25}};
  for (int i = 0; i < 6; ++i) {
    engine::TVornelButton* button = Form1->Buttons[static_cast<std::size_t>(i)];
    if (!button) continue;
    // Both bounds are exclusive: slot 0 moves on frames 1 to 79.
    if (Space.ScreenFrame > kSlides[i].from && Space.ScreenFrame < kSlides[i].to) {
      const int target = 700 - button->Width;
      if (button->X > target) {
        button->X -= kSlides[i].step;
      } else if (button->X < target) {
        // A step may overshoot, and the next frame in the window corrects it. Over 400 pixels at
        // 15 a frame, 27 steps cover 405, then the 28th frame puts the button back 5.
        button->X = target;
      }
    }
  }
  // Stops well past the last window's end at 240, so the slide never restarts during a visit.
  if (Space.ScreenFrame < 510) Space.ScreenFrame += 1;
  if (TakeEsc()) {
    LeaveScreen(stMainMenu);
    EnterScreen(stExitConfirm);
    // The menu's page and sprites are gone by now, so nothing more may be drawn for it.
    return;
  }
  DrawFrame([] {
    Sprites().DrawAll();
    DrawInkedImage("mainback", 0, 0);
    DrawImage("before", 0, 200);
    DrawLights();
    Form1->VornelGUI1->Draw();
    DrawCursor();
    DrawTicker();
  });
}

void TMainMenuScreen::Leave() {
  FreeGUIPage();
  KillCursor();
  KillPanel();
  // Comes last, to clear out what the kills above left dead.
  Sprites().RemoveDead();
}

}  // namespace

std::unique_ptr<TScreen> MainMenuScreen() {
  return std::make_unique<TMainMenuScreen>();
}
