// State 15: the level is flown. The ship climbs out through a new jump gate while the
// level-complete panel slides in; once the ship is well off the top the next level's intro
// begins. The health left is carried into the next level.
#include <string>

#include "engine/VornelFont.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/Prizes.h"
#include "game/World.h"
#include "game/screens/GameScreens.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "text/Texts.h"

namespace {

void AddAlpha(engine::TSprite* sprite, int delta) {
  if (sprite) sprite->SetAlpha(sprite->Alpha + delta);
}

// The level's figures under the panel, which they follow as it slides in.
void DrawLevelFigures() {
  const TMenuScreen* panel = Form1->MenuScreen;
  engine::TVornelFont* font = Form1->VornelFont1.get();
  if (!panel || !font) return;
  const TPlayState::TLevelFigures& figures = Play.LevelFigures;
  using text::TText;
  const std::string lines[] = {
      text::TextWith(TText::LevelScore, std::to_string(Space.Score - figures.StartScore)),
      text::TextWith(TText::LevelEnemies, std::to_string(figures.EnemiesDown)),
      text::TextWith(TText::LevelPrizes, std::to_string(figures.PrizesTaken))};
  int top = static_cast<int>(panel->Y) + panel->Height + 14;
  for (const std::string& line : lines) {
    font->SetColor(0xFF000000);
    CentredText(*font, line, 401, top + 1);
    font->SetColor(0xFFE8FFF0);
    CentredText(*font, line, 400, top);
    top += 28;
  }
}

class TLevelCompleteScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void Leave() override;
  void CloseBox() override { CloseBoxBeforePlay(); }
};

void TLevelCompleteScreen::Enter() {
  TForm1& form = *Form1;
  Space.KeyReleased.fill(false);
  Space.KeyHeld.fill(false);
  HideBonusIndicators();
  Play.Invulnerable = false;
  TPlayer* player = Space.Player;
  if (player) {
    // The invulnerable blink may have left the ship or its gun hidden.
    player->Visible = true;
    if (player->Gun) player->Gun->Visible = true;
    player->Speed = 1.0;
    if (player->Shield) player->Shield->Visible = false;
  }
  ShowHealthBar(false);
  if (player) form.CarriedHealth = player->Health;
  Play.ShieldOn = false;
  if (player) {
    form.Hyper = &Sprites().Spawn<THyper>(player->X + player->Width / 2.0, 0);
    if (player->Trail) UseImage(*player->Trail, "shleifnitro");
  }
  Space.ScreenState = stLevelComplete;
  form.VornelFont1->SetFont("DS Crystal", 22, 0);
  if (Space.SoundOn) form.PlaySound("stagecompl");
  form.MenuScreen =
      &Sprites().Spawn<TMenuScreen>(120, -400, 2000, "scr_levcompl", "levelcompl", 255, true);
  Space.ScreenFrame = 0;
  if (player) player->WorldShiftX = 0;
}

void TLevelCompleteScreen::Tick() {
  TForm1& form = *Form1;
  TPlayer* player = Space.Player;
  if (player) player->SetY(player->Y - 1);
  if (Space.ScreenFrame >= -1 && Space.ScreenFrame < 300) {
    SlidePanel(180);
    if (form.Hyper && form.Hyper->Alpha < 128) AddAlpha(form.Hyper, 1);
    Space.ScreenFrame += 1;
  }
  if (player && player->Y > 1 && player->Y < 120 && player->Alpha > 2) {
    AddAlpha(player, -2);
    AddAlpha(player->Gun, -2);
    AddAlpha(player->Trail, -1);
  }
  Sprites().RemoveDead();
  Sprites().MoveAll(1.0f);
  DrawFrame([] {
    Sprites().DrawAll();
    DrawLevelFigures();
  });
  if (Space.ScreenFrame == 300) {
    LeaveScreen(stLevelComplete);
    Space.ScreenFrame = 301;
  }
  // Without a ship there is nothing to wait for.
  if (Space.ScreenFrame > 300 && (!player || player->Y < -150)) {
    if (form.Hyper) form.Hyper->Kill();
    form.Hyper = nullptr;
    LeaveScreen(stPlaying);
    Space.Level += 1;
    EnterScreen(stLevelIntro);
  }
}

void TLevelCompleteScreen::Leave() {
  KillPanel();
  Sprites().RemoveDead();
}

}  // namespace

std::unique_ptr<TScreen> LevelCompleteScreen() {
  return std::make_unique<TLevelCompleteScreen>();
}
