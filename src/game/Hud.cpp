// The head-up display: captions of level, score, lives and health, and the health bar whose
// picture is cut to the ship's health.
#include "game/Hud.h"

#include <algorithm>
#include <string>

#include "engine/VornelFont.h"
#include "game/GameKit.h"

namespace {

// Captions in Windows-1251: "Уровень: ", "Очки: ", "Жизни: ", "Здоровье: ".
constexpr const char* kLevelCaption = "\xd3\xf0\xee\xe2\xe5\xed\xfc: ";
constexpr const char* kScoreCaption = "\xce\xf7\xea\xe8: ";
constexpr const char* kLivesCaption = "\xc6\xe8\xe7\xed\xe8: ";
constexpr const char* kHealthCaption = "\xc7\xe4\xee\xf0\xee\xe2\xfc\xe5: ";

void TextCentred(engine::TVornelFont& font, int centreX, int y, const std::string& text) {
  font.TextOut(centreX - font.TextWidth(text) / 2, y, text);
}

}  // namespace

TBlood::TBlood(engine::TVornelSprite* engine) : TSprite(engine) {
  Back = new TBloodBack(engine);
  UseImage(*this, "blood");
  SetName("blood");
  SetPatternIndex(0);
  SetX(682);
  SetY(571);
  SetZ(510);
}

TBlood::~TBlood() {
  if (Space.HealthBar == this) Space.HealthBar = nullptr;
}

TBloodBack::TBloodBack(engine::TVornelSprite* engine) : TSprite(engine) {
  UseImage(*this, "bloodback");
  SetName("blood");
  SetPatternIndex(0);
  SetX(681);
  SetY(570);
  SetZ(510);
}

TBloodBack::~TBloodBack() {
  if (Space.HealthBar && Space.HealthBar->Back == this) Space.HealthBar->Back = nullptr;
}

void ShowHealthBar(bool visible) {
  TBlood* bar = Space.HealthBar;
  if (!bar) return;
  bar->Visible = visible;
  if (bar->Back) bar->Back->Visible = visible;
}

void DrawHud() {
  if (!Form1 || !Form1->VornelFont1) return;
  engine::TVornelFont& font = *Form1->VornelFont1;
  TextCentred(font, 745, 5, kLevelCaption + std::to_string(Space.Level));
  TextCentred(font, 400, 5, kScoreCaption + std::to_string(Space.Score));
  font.TextOut(10, 5, kLivesCaption + std::to_string(Space.Lives));
  // The caption sits left of the bar's frame (X 681); a face wider than the one the layout was
  // made for moves it left rather than under the bar.
  const int healthLeft = std::min(590, 678 - font.TextWidth(kHealthCaption));
  font.TextOut(healthLeft, 568, kHealthCaption);
}
