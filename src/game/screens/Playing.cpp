// State 12: the level in play.
#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "game/GameKit.h"
#include "game/screens/GameScreens.h"
#include "shell/ScreenKit.h"

namespace {

void Enter() {
  ClearKeyReleased();
  Space.ScreenState = stPlaying;
  Form().VornelFont1->SetFont("DS Crystal", 16, 0);
  Form().VornelFont1->SetColor(engine::MakeARGB(200, 200, 200, 255));
  Space.ShotTimer = 300;
  Space.GunSide = true;
}

void Tick() {
  if (TakeEsc()) {
    EnterScreen(stInGameMenu);
    return;
  }
  Space.ShotTimer += 1;
  // Drawing comes before collisions and movement: a frame shows where the last one ended.
  engine::TVornelScreen& screen = *Form().VornelScreen1;
  screen.Clear(0, 0, 0, 0);
  Sprites().RemoveDead();
  screen.BeginScene();
  Sprites().DrawAll();
  Sprites().CollideAll();
  Sprites().MoveAll(1.0f);
  screen.EndScene();
}

void Leave() {
  KillAllSprites();
  Sprites().RemoveDead();
}

}  // namespace

TScreenRoutines PlayingScreen() {
  return {Enter, Tick, Leave};
}
