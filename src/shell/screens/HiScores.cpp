// State 7: the local high-score table with its clear, world-table and back buttons.
#include "shell/HiScores.h"

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "publisher/Online.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

void Enter() {
  ClearKeyReleased();
  Space.ScreenState = stHiScores;
  NewGUIPage();
  MakeButton(0, "b_clrhiscr", -200, 480, [] {
    LeaveScreen(stHiScores);
    ClickSound();
    EnterScreen(stClearHiScores);
  });
  MakeButton(1, "b_viewwhiscr", -200, 520, [] { publisher::OpenWorldTable(); });
  MakeButton(2, "b_back1", 1000, 515, [] {
    LeaveScreen(stHiScores);
    ClickSound();
    EnterScreen(stMainMenu);
  });
  Form().VornelFont1->SetFont("Impact", 45, 0);
  Form().VornelFont1->SetColor(0xFFFFFFFF);
  // This panel is not kept in MenuScreen: it is found by its name when the screen is left.
  new TMenuScreen(&Sprites(), 75, 62, 20, "scr_hiscr", "scrHiscr", 255, true);
  NewCursor();
  Space.ScreenFrame = 0;
  Sprites().MoveAll(0.00001f);
}

void Tick() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    auto& b = Form().Buttons;
    if (b[0]) {
      if (b[0]->X < 138) b[0]->X += 25;
      if (b[0]->X > 138) b[0]->X = 138;
    }
    if (b[1]) {
      if (b[1]->X < 135) b[1]->X += 25;
      if (b[1]->X > 138) b[1]->X = 135;
    }
    if (b[2]) {
      if (b[2]->X > 585) b[2]->X -= 35;
      if (b[2]->X < 585) b[2]->X = 585;
    }
    Space.ScreenFrame += 1;
  }
  if (TakeEsc()) {
    LeaveScreen(stHiScores);
    EnterScreen(stMainMenu);
    return;
  }
  DrawFrame([] {
    Sprites().DrawAll();
    DrawImage("mainback", 0, 0);
    DrawLights();
    Form().VornelGUI1->Draw();
    DrawHiScores();
    DrawTicker();
    DrawCursor();
  });
}

void Leave() {
  FreeGUIPage();
  KillSprites("scrHiscr");
  KillCursor();
  Sprites().RemoveDead();
}

}  // namespace

TScreenRoutines HiScoresScreen() {
  return {Enter, Tick, Leave};
}
