// State 9: the panel asking whether to leave the program.
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

class TExitConfirmScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void Leave() override;
};

void TExitConfirmScreen::Enter() {
  ClearKeyReleased();
  Space.ScreenState = stExitConfirm;
  NewGUIPage();
  MakeYesNo(
      TYesNoOrder::YesFirst,
      [] {
        LeaveScreen(stExitConfirm);
        EnterScreen(stExitScreen);
      },
      [] {
        LeaveScreen(stExitConfirm);
        ClickSound();
        EnterScreen(stMainMenu);
      });
  NewCursor();
  Space.ScreenFrame = 0;
  PlaceLights(true);
  Form1->MenuScreen =
      &Sprites().Spawn<TMenuScreen>(120, -400, 20, "scr_ExitTheGame", "exitthegame", 255, true);
  StepSprites();
}

void TExitConfirmScreen::Tick() {
  SlideQuestionPanel();
  if (TakeEsc()) {
    LeaveScreen(stExitConfirm);
    EnterScreen(stMainMenu);
    return;
  }
  DrawFrame([] {
    Sprites().DrawAll();
    DrawInkedImage("mainback", 0, 0);
    DrawLights();
    Form1->VornelGUI1->Draw();
    DrawMenuStatus();
    DrawCursor();
  });
}

void TExitConfirmScreen::Leave() {
  FreeGUIPage();
  KillPanel();
  // The next screen makes its own cursor; keeping this one would leave one more cursor sprite
  // behind at every visit.
  KillCursor();
  Sprites().RemoveDead();
  PlaceLights(false);
}

}  // namespace

std::unique_ptr<TScreen> ExitConfirmScreen() {
  return std::make_unique<TExitConfirmScreen>();
}
