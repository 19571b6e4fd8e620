// The player's ship and the sprites that belong to it: the gun overlay, the shield, the engine
// trail, the muzzle flashes and the bullets. The ship steers (shifting the world near the middle
// of the level), fires its four weapons, takes damage, loses lives, and counts the distance that
// ends the level and drives the level's schedule of stations and the mega-station.
//
// The ship refers to its gun, shield and trail but does not own them: the sprite engine does.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

class TPlayer;
class TPlayerGun;
class TPlayerShield;
class TShleif;

// What the flown distance brings into a level: its stations and its mega-station. The ship only
// counts the distance and keeps the schedule's figures; the level's set-up plugs the schedule in
// (Level.cpp), so that the ship, which everything else hits, calls no spawner itself. Called from
// the ship's Move once the distance of the tick has been added.
using TDistanceSchedule = void (*)(TPlayer& ship);

class TPlayer : public engine::TSprite {
 public:
  TPlayer(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;

  void MoveRight();
  void MoveLeft();
  void Fire();
  void TakeDamage(std::int32_t amount);
  void Heal(std::int32_t amount);

  std::int32_t Health = 100;
  double Speed = 1.0;
  double Distance = 0;
  std::int32_t BlinkCounter = 1;
  bool SlowingDown = false;
  bool SpeedingUp = false;
  double LevelX = 0;
  double WorldShiftX = 0;
  double ScrollRange = 190;
  std::int32_t ContentMode = 0;
  std::int32_t ContentSlots = 0;
  std::int32_t StationGap = 30;
  std::int32_t MaxStations = 0;
  std::int32_t NextStationAt = 30;
  std::int32_t IslandCannonCount = 0;
  double LevelLength = 0;
  std::int32_t StationsSpawned = 0;
  bool MegaStationEnabled = false;
  double MegaStationAt = 0;
  // The level's schedule of stations, plugged in by its set-up; none brings nothing.
  TDistanceSchedule Schedule = nullptr;
  engine::TSpriteRef<TPlayerGun> Gun;
  engine::TSpriteRef<TPlayerShield> Shield;
  engine::TSpriteRef<TShleif> Trail;
  double PowerTime = 0;
  // Per-level parameters of the level set-up read by enemies, islands and creatures.
  std::int32_t IslandFireMode = 0;
  std::int32_t FormationCount = 0;
  std::int32_t ShipTypeCount = 0;
  std::int32_t GradeCount = 0;
  std::int32_t BirdLimit = 10;
  bool FishActive = false;
  std::int32_t FishCount = 0;
  // Set once the level's mega-station has come, so that it comes once.
  bool MegaStationSpawned = false;
  // Set once the level's end has been entered, so that it is entered once.
  bool LevelCompleted = false;
};

class TPlayerGun : public engine::TSprite {
 public:
  TPlayerGun(engine::TVornelSprite* engine, double x, double y, std::int32_t pattern);
};

class TPlayerShield : public engine::TSprite {
 public:
  TPlayerShield(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;

  std::int32_t FrameCounter = 0;
};

// The engine trail under the ship.
class TShleif : public engine::TSprite {
 public:
  TShleif(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;

  std::int32_t FrameCounter = 0;
};

// A muzzle flash at one of the two guns.
class TShootFire : public engine::TSprite {
 public:
  TShootFire(engine::TVornelSprite* engine, double x, double y, bool side);
  void Move(float factor) override;

  std::int32_t FrameCounter = 0;
  bool Side = false;  // true: the left gun
};

// A bullet of the player's: kind 1 plain, 2 fast, 3 slow and large.
class TPlayerPula : public engine::TSprite {
 public:
  TPlayerPula(engine::TVornelSprite* engine, double x, double y, std::int32_t kind, double course);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::int32_t FrameCounter = 0;
  std::int32_t Kind = 1;
  double Course = 0;  // degrees, 0 = straight up
  double Speed = 0;
};

// The explosion kind a player bullet of `kind` sets off on a hit (-1 for an unknown kind).
std::int32_t BulletExplosionKind(std::int32_t kind);
