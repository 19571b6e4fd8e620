// The head-up display: captions of level, score, lives and health, and the health bar whose
// picture is cut to the ship's health.
#include "game/Hud.h"

#include <algorithm>
#include <string>

#include "engine/VornelFont.h"
#include "game/GameKit.h"
#include "publisher/Texts.h"

namespace {

using publisher::Text;
using publisher::TText;

// A caption over a dark one-pixel rim, so that it stays readable over bright sprites.
void HudText(engine::TVornelFont& font, int x, int y, const std::string& text) {
  constexpr int kRim[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& offset : kRim) {
    font.TextOutRGBA(x + offset[0], y + offset[1], text, 0, 0, 0, 200);
  }
  font.TextOut(x, y, text);
}

// The level caption is centred on X 745 while it fits; a long number pushes it left rather than
// past the field's right edge.
int LevelCaptionLeft(const engine::TVornelFont& font, const std::string& text) {
  constexpr int kRightLimit = 795;
  const int width = font.TextWidth(text);
  return std::min(745 - width / 2, kRightLimit - width);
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


TBloodBack::TBloodBack(engine::TVornelSprite* engine) : TSprite(engine) {
  UseImage(*this, "bloodback");
  SetName("blood");
  SetPatternIndex(0);
  SetX(681);
  SetY(570);
  SetZ(510);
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
  const std::string level = Text(TText::HudLevel) + std::to_string(Space.Level);
  HudText(font, LevelCaptionLeft(font, level), 5, level);
  const std::string score = Text(TText::HudScore) + std::to_string(Space.Score);
  HudText(font, 400 - font.TextWidth(score) / 2, 5, score);
  HudText(font, 10, 5, Text(TText::HudLives) + std::to_string(Space.Lives));
  // The caption sits left of the bar's frame (X 681); a face wider than the one the layout was
  // made for moves it left rather than under the bar.
  const int healthLeft = std::min(590, 678 - font.TextWidth(Text(TText::HudHealth)));
  HudText(font, healthLeft, 568, Text(TText::HudHealth));
}
