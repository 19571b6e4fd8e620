// The head-up display: captions of level, score, lives and health, the health bar whose
// picture is cut to the ship's health, and the indicators of the running weapon bonus.
#include "game/Hud.h"

#include <algorithm>
#include <string>

#include "engine/VornelFont.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "text/Texts.h"

namespace {

using text::Text;
using text::TText;

// A caption over a dark one-pixel rim, so that it stays readable over bright sprites.
void HudText(engine::TVornelFont& font, int x, int y, const std::string& text) {
  constexpr int kRim[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& offset : kRim) {
    font.TextOutRGBA(x + offset[0], y + offset[1], text, 0, 0, 0, 200);
  }
  font.TextOut(x, y, text);
}

// The level caption is centred on X 745 while it fits; a long number (or a longer word) pushes
// it left, so that it keeps the margin the lives caption keeps from the left edge.
int LevelCaptionLeft(const engine::TVornelFont& font, const std::string& text) {
  constexpr int kRightLimit = 790;
  const int width = font.TextWidth(text);
  return std::min(745 - width / 2, kRightLimit - width);
}

}  // namespace

TBlood::TBlood(engine::TVornelSprite* engine) : TSprite(engine) {
  Back = &engine->Spawn<TBloodBack>();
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

TPlayerPriz::TPlayerPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t group,
                         std::int32_t indicatorKind)
    : TSprite(engine) {
  SetName("priz1");
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(400);
  Visible = true;
  if (group == 1 && indicatorKind >= 1 && indicatorKind <= 3) {
    UseImage(*this, "priz" + std::to_string(indicatorKind));
  }
}

void AddBonusIndicator(std::int32_t group, std::int32_t indicatorKind) {
  auto& list = Play.BonusIndicators;
  for (;;) {
    if (list.empty()) {
      TPlayerPriz& icon = Sprites().Spawn<TPlayerPriz>(15, 515, group, indicatorKind);
      list.push_back({&icon, group, indicatorKind});
      return;
    }
    std::int32_t last = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].Group == group) last = static_cast<std::int32_t>(i);
    }
    if (last < 0) break;
    if (list[static_cast<std::size_t>(last)].IndicatorKind == indicatorKind) return;
    Play.FoundIndicator = last;
    RemoveBonusIndicator();
  }
  const double y = 515 + 100.0 * static_cast<double>(list.size());
  TPlayerPriz& icon = Sprites().Spawn<TPlayerPriz>(15, y, group, indicatorKind);
  list.push_back({&icon, group, indicatorKind});
}

std::int32_t FindBonusIndicator(std::int32_t group, std::int32_t indicatorKind) {
  const auto& list = Play.BonusIndicators;
  Play.FoundIndicator = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Group == group && list[i].IndicatorKind == indicatorKind) {
      Play.FoundIndicator = static_cast<std::int32_t>(i);
    }
  }
  return Play.FoundIndicator;
}

void RemoveBonusIndicator() {
  auto& list = Play.BonusIndicators;
  const std::int32_t found = Play.FoundIndicator;
  // Nothing was found: there is no entry to remove.
  if (found < 0 || static_cast<std::size_t>(found) >= list.size()) return;
  // The icons stay in their places; each takes the look of the entry that moves up into it.
  for (std::size_t i = static_cast<std::size_t>(found); i + 1 < list.size(); ++i) {
    TPlayerPriz* icon = list[i].Icon;
    const TPlayerPriz* next = list[i + 1].Icon;
    if (icon && next) {
      if (next->Image) icon->SetImage(next->Image);
      icon->SetWidth(next->Width);
      icon->SetHeight(next->Height);
      icon->SetPatternIndex(next->PatternIndex);
    }
    list[i].Group = list[i + 1].Group;
    list[i].IndicatorKind = list[i + 1].IndicatorKind;
  }
  if (list.back().Icon) list.back().Icon->Kill();
  list.pop_back();
  Play.FoundIndicator = -1;
}

std::int32_t BonusIndicatorNumber() {
  return Space.Player ? RoundHalfEven(Space.Player->PowerTime) / 10 : 0;
}

void DrawBonusIndicators() {
  if (!Space.Player || !Form1 || !Form1->VornelFont1) return;
  engine::TVornelFont& font = *Form1->VornelFont1;
  for (const TBonusIndicator& entry : Play.BonusIndicators) {
    if (entry.Group != 1 || !entry.Icon) continue;
    const std::string text = std::to_string(BonusIndicatorNumber());
    const int x = RoundHalfEven(entry.Icon->X) + RoundHalfEven(entry.Icon->Width / 2.0) -
                  font.TextWidth(text) / 2;
    font.TextOut(x, RoundHalfEven(entry.Icon->Y) + 49, text);
  }
}

void HideBonusIndicators() {
  for (const TBonusIndicator& entry : Play.BonusIndicators) {
    if (entry.Icon) entry.Icon->Visible = false;
  }
}

void ClearBonusIndicators() {
  for (const TBonusIndicator& entry : Play.BonusIndicators) {
    if (entry.Icon) entry.Icon->Kill();
  }
  Play.BonusIndicators.clear();
  Play.FoundIndicator = -1;
}
