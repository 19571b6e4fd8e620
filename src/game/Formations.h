// Enemy formations: the controller that sends the next formation once the last one is gone,
// the twenty shapes, the pattern roll and the members' parameter rows.
#pragma once

#include <array>
#include <cstdint>

#include "engine/VornelSprite.h"

class TEnemySeries : public engine::TSprite {
 public:
  explicit TEnemySeries(engine::TVornelSprite* engine);
  void Move(float factor) override;

  void SpawnFormation();

  std::int32_t LiveCount = 0;
  std::int32_t Formation = 0;
};

using TPatternList = std::array<std::int32_t, 11>;

// Rolls the movement pattern of a formation of `members` ships and fills their rows.
TPatternList PickPattern(double x0, std::int32_t members);
void FillRows(std::int32_t pattern, double x0, std::int32_t members, TPatternList& patterns);
