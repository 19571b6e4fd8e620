// State 8: the panel asking whether to clear the high-score table.
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

// Both answers end here: Yes after clearing the table, No directly. This screen is left before the
// table's is entered, so that its page, panel and cursor are gone when the next screen sets up.
void BackToTable() {
  LeaveScreen(stClearHiScores);
  ClickSound();
  EnterScreen(stHiScores);
}

class TClearHiScoresScreen final : public TMenuScreenBase {
 public:
  TClearHiScoresScreen() : TMenuScreenBase(stClearHiScores) {}
  void Enter() override;
  void Tick() override;
  void Leave() override;
};

void TClearHiScoresScreen::Enter() {
  ClearKeyReleased();
  Space.ScreenState = stClearHiScores;
  NewGUIPage();
  MakeYesNo(
      TYesNoOrder::YesFirst,
      [] {
        // The cleared table reaches Config.cfg with the next write; until then the saved rows
        // keep their replays.
        ResetHiScores();
        PruneUnsavedReplays();
        BackToTable();
      },
      BackToTable);
  NewCursor();
  PlaceLights(true);
  Space.ScreenFrame = 0;
  StepSprites();
  // Starts at Y -400, above the window, and SlideQuestionPanel moves it from Tick. It is spawned
  // after StepSprites, so that step does not include it.
  Form1->MenuScreen =
      &Sprites().Spawn<TMenuScreen>(120, -400, 30, "scr_clearhiscr", "clearhiscr", 255, true);
}

void TClearHiScoresScreen::Tick() {
  SlideQuestionPanel();
  // Esc answers No without the click sound, and returns at once because the panel and page drawn
  // below belong to the screen just left.
  if (TakeEsc()) {
    LeaveScreen(stClearHiScores);
    EnterScreen(stHiScores);
    return;
  }
  DrawFrame([] {
    // Later calls cover earlier ones, so the cursor comes last.
    DrawSpritesBelowPanel();
    DrawImage("scr_hiscr", 75, 62);
    DrawInkedImage("mainback", 0, 0);
    DrawPanel();
    DrawLights();
    Form1->VornelGUI1->Draw();
    DrawMenuStatus();
    DrawCursor();
  });
}

void TClearHiScoresScreen::Leave() {
  // Both kills precede RemoveDead, so one sweep takes both sprites.
  KillCursor();
  KillPanel();
  Sprites().RemoveDead();
  FreeGUIPage();
  PlaceLights(false);
}

}  // namespace

std::unique_ptr<TScreen> ClearHiScoresScreen() {
  return std::make_unique<TClearHiScoresScreen>();
}
