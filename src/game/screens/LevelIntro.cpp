// State 14: the sea and planets of a new level, the ship rising out of the jump gate, the level
// caption, and after 750 frames play begins. The intro ignores the keyboard, but an Esc let go
// during it opens the quit panel as soon as play begins.
#include <string>

#include "engine/VornelFont.h"
#include "engine/VornelImageList.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/World.h"
#include "game/screens/GameScreens.h"
#include "platform/Messages.h"
#include "shell/MenuSprites.h"
#include "text/Texts.h"

namespace {

void AddAlpha(engine::TSprite* sprite, int delta) {
  if (sprite) sprite->SetAlpha(sprite->Alpha + delta);
}

class TLevelIntroScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void CloseBox() override { CloseBoxBeforePlay(); }
};

void TLevelIntroScreen::Enter() {
  TForm1& form = *Form1;
  Space.ScreenState = stLevelIntro;
  Play.LevelFigures = {Space.Score, 0, 0};
  CreateSeaLayers(&Sprites());
  form.VornelFont1->SetFont("DS Crystal", 35, 0);
  form.VornelFont1->SetColor(0xFFFFFFFF);
  Space.HealthBar = &Sprites().Spawn<TBlood>();
  ShowHealthBar(false);
  auto* player = &Sprites().Spawn<TPlayer>(350, kFieldHeight);
  Space.Player = player;
  for (engine::TSprite* part :
       {static_cast<engine::TSprite*>(player), static_cast<engine::TSprite*>(player->Gun),
        static_cast<engine::TSprite*>(player->Trail)}) {
    if (part) part->SetAlpha(0);
  }
  // The bar shows the health as the width of its picture's tile.
  const std::int32_t barWidth = RoundHalfEven(player->Health * 1.03);
  if (engine::TImageListItem* bar = FindImage("blood")) bar->SetTileWidth(barWidth);
  Space.HealthBar->SetWidth(barWidth);
  form.Hyper = &Sprites().Spawn<THyper>(player->X + player->Width / 2.0, 400);
  CreateLevelPlanets(&Sprites());
  Space.ShotTimer = 300;
  Space.GunSide = true;
  Space.IntroFrame = 0;
  ClearKeyReleased();
}

void TLevelIntroScreen::Tick() {
  TForm1& form = *Form1;
  TPlayer* player = Space.Player;
  const int frame = Space.IntroFrame;
  if (frame > 0 && frame < 127) AddAlpha(form.Hyper, 1);
  if (player && frame > 150 && frame < 405) {
    AddAlpha(player, 1);
    AddAlpha(player->Gun, 1);
    if (frame % 2 == 0) AddAlpha(player->Trail, 1);
    player->SetY(player->Y - 1);
  }
  DrawFrame([&] {
    Sprites().RemoveDead();
    Sprites().DrawAll();
    Sprites().MoveAll(1.0f);
    if (frame == 540 && Space.SoundOn) form.PlaySound("begin");
    if (frame > 540 && frame < 740) {
      if (frame > 543 && frame < 670) AddAlpha(form.Hyper, -1);
      CentredText(*form.VornelFont1,
                  text::Text(text::TText::LevelIntro) + std::to_string(Space.Level), 400, 260);
    }
  });
  Space.IntroFrame += 1;
  if (Space.IntroFrame == 750) {
    if (form.Hyper) form.Hyper->Kill();
    form.Hyper = nullptr;
    // An Esc let go during the intro is kept for play, which opens the quit panel for it at once.
    const bool escReleased = Space.KeyReleased[platform::VK_ESCAPE];
    LeaveScreen(stLevelIntro);
    EnterScreen(stPlaying);
    if (escReleased) Space.KeyReleased[platform::VK_ESCAPE] = true;
  }
}

}  // namespace

// The intro has nothing of its own to tear down: the level's sprites stay for play.
std::unique_ptr<TScreen> LevelIntroScreen() {
  return std::make_unique<TLevelIntroScreen>();
}
