// The bullet of enemy ships and cannons.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TFortPula : public engine::TSprite {
 public:
  // `course` in degrees (90 up, -90 down, 0 right); the bullet flies 2 x `speed` a tick.
  TFortPula(engine::TVornelSprite* engine, double x, double y, double course, double speed,
            std::int32_t kind);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  double Speed = 0;
  double Course = 0;
  std::int32_t Kind = 0;
  std::int32_t FrameCounter = 0;
};
