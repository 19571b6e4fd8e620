// Explosions: the one routine that sets them off and the animation it creates.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

// Kinds 0..7: 0 large ("exploid"), 1 small, 2 station burst, 3 ice, 4 fire, 5 plain meteorite,
// 6 and 7 small hits. Nothing happens outside the visible field or for another kind.
void Explode(std::int32_t kind, double x, double y);

class TExplosion : public engine::TSprite {
 public:
  TExplosion(engine::TVornelSprite* engine, double x, double y, std::int32_t kind);
  void Move(float factor) override;

  std::int32_t FrameCounter = 1;
  std::int32_t LastPattern = 9;
};
