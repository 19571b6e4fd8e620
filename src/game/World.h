// The world of play: the jump gate (the sea, planets and the last wall join it).
#pragma once

#include "engine/VornelSprite.h"

// The jump-gate swirl of the level intro and outro.
class THyper : public engine::TSprite {
 public:
  THyper(engine::TVornelSprite* engine, double centerX, double y);
  void Move(float factor) override;
};
