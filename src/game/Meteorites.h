// The meteorite field: meteorites with the flame trails of the fire and ice kinds, and the two
// routines that place the level's first meteorites and refill a slot when one is gone.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TBombShleif;

class TBomb : public engine::TSprite {
 public:
  TBomb(engine::TVornelSprite* engine, double y, std::int32_t kind);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  // The meteorite's slot gets a new one; the meteorite and its trail go, without an explosion.
  void Replace();
  void Vanish();

  std::int32_t FrameCounter = 0;
  double Speed = 0;
  double DriftX = 0;
  // The height of the meteorite's slot: it was created there, and its replacement comes there.
  double SpawnY = 0;
  std::int32_t Kind = 0;  // 0 plain, 1 fire, 2 ice
  engine::TSpriteRef<TBombShleif> Trail;
};

class TBombShleif : public engine::TSprite {
 public:
  TBombShleif(engine::TVornelSprite* engine, double x, double y, std::int32_t kind);
  void Move(float factor) override;

  std::int32_t FrameCounter = 0;
};

// One meteorite (or, with islands in the level, sometimes an island, which is handed this same
// routine to refill its slot when it goes) for the slot at height y. Nothing near the level's end
// or without a ship.
void SpawnMeteor(double y);
// The level's first meteorites, in a column of heights above the field (ContentSlots of them).
void PlaceMeteorField();
