// State 14: the jump gate opens, the level caption shows, and after 750 frames play begins.
// The intro ignores the keyboard.
#include <string>

#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "game/GameKit.h"
#include "game/World.h"
#include "game/screens/GameScreens.h"
#include "shell/ScreenKit.h"

namespace {

// "Уровень " in Windows-1251.
constexpr const char* kLevelCaption = "\xd3\xf0\xee\xe2\xe5\xed\xfc ";

void Enter() {
  TForm1& form = Form();
  Space.ScreenState = stLevelIntro;
  form.VornelFont1->SetFont("DS Crystal", 35, 0);
  form.VornelFont1->SetColor(0xFFFFFFFF);
  form.Hyper = new THyper(&Sprites(), 400, 400);
  Space.ShotTimer = 300;
  Space.GunSide = true;
  Space.IntroFrame = 0;
  ClearKeyReleased();
}

void Tick() {
  TForm1& form = Form();
  const int frame = Space.IntroFrame;
  if (form.Hyper && frame > 0 && frame < 127) form.Hyper->SetAlpha(form.Hyper->Alpha + 1);
  DrawFrame([&] {
    Sprites().RemoveDead();
    Sprites().DrawAll();
    Sprites().MoveAll(1.0f);
    if (frame == 540 && Space.SoundOn) form.PlaySound("begin");
    if (frame > 540 && frame < 740) {
      if (form.Hyper && frame > 543 && frame < 670) form.Hyper->SetAlpha(form.Hyper->Alpha - 1);
      CentredText(*form.VornelFont1, kLevelCaption + std::to_string(Space.Level), 400, 260);
    }
  });
  Space.IntroFrame += 1;
  if (Space.IntroFrame == 750) {
    if (form.Hyper) form.Hyper->Kill();
    form.Hyper = nullptr;
    LeaveScreen(stLevelIntro);
    EnterScreen(stPlaying);
  }
}

}  // namespace

// The intro has nothing of its own to tear down.
TScreenRoutines LevelIntroScreen() {
  return {Enter, Tick, nullptr};
}
