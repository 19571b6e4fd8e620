// State 0: the frozen level, with its HUD, under a panel asking whether to quit the game. "No"
// and Esc resume the level as it was (its state is set back without entering it again).
#include "engine/VornelGUI.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/screens/GameScreens.h"
#include "shell/MenuSprites.h"

namespace {

class TInGameMenuScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void Leave() override;
};

void TInGameMenuScreen::Enter() {
  TForm1& form = *Form1;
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
  form.MenuScreen =
      &Sprites().Spawn<TMenuScreen>(120, -400, 2000, "scr_exitgame", "menuexitgame", 255, true);
  CreateDialogLights();
  // Only the panel's own sprites take their first step: the level stays exactly where it
  // stopped, and the sprites it killed this frame must not move again.
  form.MenuScreen->Move(kMenuStep);
  for (TLight* light : form.MenuLights) {
    if (light) light->Move(kMenuStep);
  }
}

void TInGameMenuScreen::Tick() {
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
    Form1->VornelGUI1->Draw();
    DrawCursor();
    DrawHud();
  });
}

void TInGameMenuScreen::Leave() {
  KillPanel();
  KillLights();
  KillCursor();
  Sprites().RemoveDead();
  FreeGUIPage();
}

}  // namespace

std::unique_ptr<TScreen> InGameMenuScreen() {
  return std::make_unique<TInGameMenuScreen>();
}
