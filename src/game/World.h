// The world of play: the sea layers, the planets, the jump gate and the last wall below the field.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

// One tile of a scrolling sea layer (0 and 1 under the ship, 2 the fast overlay).
class TMore : public engine::TSprite {
 public:
  TMore(engine::TVornelSprite* engine, double x, double y, std::int32_t layer);
  void Move(float factor) override;

  std::int32_t Layer = 0;
  // The position in double: the tiles of a layer must stay exactly a tile apart.
  double ExactX = 0;
  double ExactY = 0;

 private:
  // The sprite's Y as last set here: a whole pixel, see Move.
  float shownY_ = 0;
};

class TPlanet : public engine::TSprite {
 public:
  TPlanet(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;

  double FallRate = 0;
};

// The jump-gate swirl of the level intro and outro.
class THyper : public engine::TSprite {
 public:
  THyper(engine::TVornelSprite* engine, double centerX, double y);
  void Move(float factor) override;
};

// The invisible catcher below the field; what touches it reacts.
class TLastWall : public engine::TSprite {
 public:
  TLastWall(engine::TVornelSprite* engine, std::int32_t y);
  void OnCollision(engine::TSprite* other, int x, int y) override;
};

// The level start's scenery: the six sea tiles (layers 0 and 2) and the first two planets.
void CreateSeaLayers(engine::TVornelSprite* engine);
void CreateLevelPlanets(engine::TVornelSprite* engine);
