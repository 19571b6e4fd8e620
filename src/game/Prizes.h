// Prizes that destroyed meteorites leave, their effects on pick-up, and the HUD indicator of
// the running weapon bonus.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TPriz : public engine::TSprite {
 public:
  TPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t kind);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::int32_t FrameCounter = 0;
  std::int32_t LastPattern = 8;
  std::int32_t FrameDelay = 12;
};

// The HUD icon of a bonus indicator; it neither moves nor collides.
class TPlayerPriz : public engine::TSprite {
 public:
  TPlayerPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t group,
              std::int32_t indicatorKind);
};

// The prize kind 1..9 of a roll of Random(800); `moneyRoll` is the Random(3) drawn for 252..799.
std::int32_t PrizeKindOfRoll(std::int32_t roll, std::int32_t moneyRoll);
// Rolls a prize kind and drops it at (x, y).
void DropPrize(double x, double y);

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
