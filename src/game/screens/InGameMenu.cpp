// State 0: the frozen level under a panel asking whether to quit the game. "No" and Esc resume
// the level as it was (its state is set back without entering it again).
#include "engine/VornelGUI.h"
#include "game/GameKit.h"
#include "game/screens/GameScreens.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"

namespace {

void Enter() {
  ClearKeyReleased();
  Space.ScreenState = stInGameMenu;
  NewGUIPage();
  MakeYesNo(
      TYesNoOrder::NoFirst,
      [] {
        LeaveScreen(stInGameMenu);
        EnterScreen(stGameOver);
      },
      [] {
        LeaveScreen(stInGameMenu);
        ClickSound();
        Space.ScreenState = stPlaying;
      });
  NewCursor();
  Space.ScreenFrame = 0;
  Form().MenuScreen =
      new TMenuScreen(&Sprites(), 120, -400, 2000, "scr_exitgame", "menuexitgame", 255, true);
  CreateDialogLights();
  Sprites().MoveAll(0.00001f);
}

void Tick() {
  SlideQuestionPanel();
  if (TakeEsc()) {
    LeaveScreen(stInGameMenu);
    Space.ScreenState = stPlaying;
    return;
  }
  if (Space.Cursor) Space.Cursor->Move(0);
  DrawFrame([] {
    Sprites().DrawAll();
    MoveAndDrawLights();
    Form().VornelGUI1->Draw();
    DrawCursor();
  });
}

void Leave() {
  KillPanel();
  KillLights();
  KillCursor();
  Sprites().RemoveDead();
  FreeGUIPage();
}

}  // namespace

TScreenRoutines InGameMenuScreen() {
  return {Enter, Tick, Leave};
}
