// Enemy ships: four types in five grades flying thirteen movement patterns, firing salvos at the
// player and dying for points; the invisible sensor that lets the dodging patterns see bullets.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TScanArea;

class TEnemyShip : public engine::TSprite {
 public:
  // (x, y) is the ship's centre; `rowIndex` names its formation row.
  TEnemyShip(engine::TVornelSprite* engine, double x, double y, std::int32_t shipType,
             std::int32_t grade, std::int32_t pattern, std::int32_t rowIndex, double lead);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  void StepPattern();
  void Damage(std::int32_t amount);
  void Fire();

  std::int32_t SubDir = 0;
  std::int32_t StepCounter = 1;
  std::int32_t ScoreValue = 0;
  bool GunToggle = false;
  std::int32_t HitPoints = 0;
  std::int32_t FireInterval = 0;
  std::int32_t ShipType = 0;
  std::int32_t FireCounter = 0;
  std::int32_t AimSector = 0;
  std::int32_t Pattern = 0;
  double Vy = 0;
  double Vx = 0;
  double Range = 0;
  double TurnY = 0;
  std::int32_t PatternCounter = 0;
  double Amp = 0;
  bool Dir = false;
  bool Engaged = false;
  // Its sensor (patterns 10 to 12), killed with the ship.
  engine::TSpriteRef<TScanArea> ScanArea;
  double Dodge = 0;
  double Lead = 0;
};

class TScanArea : public engine::TSprite {
 public:
  TScanArea(engine::TVornelSprite* engine, double centerX, double centerY, std::int32_t tag);
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::int32_t Alert = 0;  // +1 a bullet at or left of the centre, -1 right of it
};
