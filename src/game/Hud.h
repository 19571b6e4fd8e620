// The head-up display: the captions of level, score, lives and health, the health bar, and the
// indicators of the running weapon bonus (their list is the play state's BonusIndicators).
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TBloodBack;

// The health bar; its picture's tile width follows the ship's health.
class TBlood : public engine::TSprite {
 public:
  explicit TBlood(engine::TVornelSprite* engine);

  engine::TSpriteRef<TBloodBack> Back;
};

class TBloodBack : public engine::TSprite {
 public:
  explicit TBloodBack(engine::TVornelSprite* engine);
};

// Shows or hides the bar with its frame.
void ShowHealthBar(bool visible);

// Draws the captions with VornelFont1, between scene begin and end, after the sprites.
void DrawHud();

// The HUD icon of a bonus indicator; it neither moves nor collides.
class TPlayerPriz : public engine::TSprite {
 public:
  TPlayerPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t group,
              std::int32_t indicatorKind);
};

void AddBonusIndicator(std::int32_t group, std::int32_t indicatorKind);
// Index of the last entry with both values, or -1; remembered for RemoveBonusIndicator.
std::int32_t FindBonusIndicator(std::int32_t group, std::int32_t indicatorKind);
// Removes the entry found last (nothing when none was found).
void RemoveBonusIndicator();
// The number written under the weapon icon: 8 down to 1 while the bonus runs.
std::int32_t BonusIndicatorNumber();
void DrawBonusIndicators();
// Hides every indicator icon (level complete, game over).
void HideBonusIndicators();
// Empties the list at a level's start; icons still in play go with their entries.
void ClearBonusIndicators();
