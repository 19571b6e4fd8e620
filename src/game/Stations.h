// Stations and mega-stations: large targets with rotating cannons and an invisible core that
// hurts the ship once when rammed; they slow the scroll while they approach.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/VornelSprite.h"

class TStationPushka;
class TMegaStationPushka;
class TFortRound;
class TMegaStationRound;
class TStation;
class TMegaStation;

// What both kinds of station share: cannons and core carried along as the station sinks, the
// volley clock, and the wreck that drifts for a while before it goes. `Station` is the kind
// itself (it supplies Damage); the two kinds stay siblings, so neither passes for the other.
// Made for these two kinds only, in Stations.cpp.
template <typename Station, typename CannonT, typename CoreT, std::size_t N>
class TStationBody : public engine::TSprite {
 public:
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;
  void Fire();

  bool Rammed = false;
  std::array<engine::TSpriteRef<CannonT>, N> Cannons{};
  std::array<bool, N> CannonAlive{};
  std::int32_t FireMode = 0;
  std::int32_t NextGun = 1;
  std::int32_t FireCounter = 0;
  engine::TSpriteRef<CoreT> Core;
  std::int32_t MaxHitPoints = 0;
  std::int32_t HitPoints = 0;
  std::int32_t DeathCounter = 0;
  bool Destroyed = false;

 protected:
  // The station hands itself in, still unfinished, so its core can point back at it.
  TStationBody(engine::TVornelSprite* engine, double x, double y, std::int32_t stationType,
               std::int32_t fireMode, std::int32_t hitPoints, Station* self);
};

class TStation : public TStationBody<TStation, TStationPushka, TFortRound, 4> {
 public:
  TStation(engine::TVornelSprite* engine, double x, double y, std::int32_t stationType,
           std::int32_t fireMode, std::int32_t hitPoints);
  void Damage(std::int32_t amount);
};

class TMegaStation : public TStationBody<TMegaStation, TMegaStationPushka, TMegaStationRound, 6> {
 public:
  TMegaStation(engine::TVornelSprite* engine, double x, double y, std::int32_t stationType,
               std::int32_t fireMode, std::int32_t hitPoints);
  void Damage(std::int32_t amount);

  std::int32_t StationType = 0;
};

// A turning cannon; station and mega-station cannons are placed by their station.
class TStationPushka : public engine::TSprite {
 public:
  TStationPushka(engine::TVornelSprite* engine, double x, double y, std::int32_t index);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::int32_t Index = 0;
  double SweepLimit = 90.0;
  double SweepSpeed = 0;
  bool Sweeping = false;
};

class TMegaStationPushka : public TStationPushka {
 public:
  TMegaStationPushka(engine::TVornelSprite* engine, double x, double y, std::int32_t index);
};

// The invisible core of a station. It belongs to the station that created it (`Owner`), which
// kills it at destruction; a core made without one falls back to the current station.
class TFortRound : public engine::TSprite {
 public:
  TFortRound(engine::TVornelSprite* engine, double centerX, double centerY,
             TStation* owner = nullptr);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  engine::TSpriteRef<TStation> Owner;
};

class TMegaStationRound : public engine::TSprite {
 public:
  TMegaStationRound(engine::TVornelSprite* engine, double centerX, double centerY,
                    TMegaStation* owner = nullptr);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  engine::TSpriteRef<TMegaStation> Owner;
};

// Fires one cannon's bullet along its barrel (stations and islands alike).
void FireCannon(const engine::TSprite& cannon);
// The level's station schedule creates these (X from Random(600), then the variant from
// Random(3)) and keeps them as the current ones; the caller sets SlowingDown.
TStation* SpawnStation();
TMegaStation* SpawnMegaStation();
