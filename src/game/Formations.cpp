// Enemy formations.
#include "game/Formations.h"

const std::array<TFormationShape, 20> FormationShapes{};

TEnemySeries::TEnemySeries(engine::TVornelSprite* engine) : TSprite(engine) {}
void TEnemySeries::Move(float) {}
void TEnemySeries::SpawnFormation() {}

std::int32_t PatternForRoll(std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}
TPatternList PickPattern(double, std::int32_t) {
  return {};
}
void FillRows(std::int32_t, double, std::int32_t, TPatternList&) {}
