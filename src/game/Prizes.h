// Prizes that destroyed meteorites leave and their effects on pick-up.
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

// The prize kind 1..9 of a roll of Random(800); `moneyRoll` is the Random(3) drawn for 252..799.
std::int32_t PrizeKindOfRoll(std::int32_t roll, std::int32_t moneyRoll);
// Rolls a prize kind and drops it at (x, y).
void DropPrize(double x, double y);
