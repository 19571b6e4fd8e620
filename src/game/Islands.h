// Islands: an indestructible island with one to three cannons that fire volleys, and an
// invisible core that hurts the ship once when rammed. An island comes from a meteorite slot and
// leaves at the last wall below the field.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TIslandBack : public engine::TSprite {
 public:
  TIslandBack(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  bool Rammed = false;
  double SlotY = 0;
};

class TIslandRound : public engine::TSprite {
 public:
  TIslandRound(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;
};

class TIslandPushka : public engine::TSprite {
 public:
  TIslandPushka(engine::TVornelSprite* engine, double x, double y, std::int32_t index);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::int32_t Index = 0;
  double SweepLimit = 90.0;
  double SweepSpeed = 0;
  bool Sweeping = false;
};

void MakeIsland(std::int32_t cannonCount, double x, double y);
void FireIslandCannons();
