// Creatures of the sea and sky: fish schools and comet-like birds. They never fight.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TFish : public engine::TSprite {
 public:
  explicit TFish(engine::TVornelSprite* engine);
  void Move(float factor) override;

  std::int32_t Life = 0;
  std::int32_t Age = 0;
  double Rise = 0;
};

class TPtitsa : public engine::TSprite {
 public:
  TPtitsa(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;

  std::int32_t Counter = 0;
};

// Called once per frame in play, birds first.
void SpawnBirds();
void SpawnFish();
// Forgets the birds counted alive; the level start calls it once the old sprites are killed.
void ResetCreatures();
