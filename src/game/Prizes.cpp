// Prizes and the bonus indicators.
#include "game/Prizes.h"

#include "game/GameKit.h"

TPriz::TPriz(engine::TVornelSprite* engine, double, double, std::int32_t) : TSprite(engine) {}
void TPriz::Move(float) {}
void TPriz::OnCollision(engine::TSprite*, int, int) {}
TPlayerPriz::TPlayerPriz(engine::TVornelSprite* engine, double, double, std::int32_t, std::int32_t)
    : TSprite(engine) {}
void DropPrize(double, double) {}
void AddBonusIndicator(std::int32_t, std::int32_t) {}
std::int32_t FindBonusIndicator(std::int32_t, std::int32_t) {
  return -1;
}
void RemoveBonusIndicator() {}
void DrawBonusIndicators() {}
void HideBonusIndicators() {}
