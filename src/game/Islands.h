// Islands: an indestructible island with one to three cannons that fire volleys, and an
// invisible core that hurts the ship once when rammed. An island comes from a meteorite slot and
// leaves at the last wall below the field, where it has its slot refilled by the routine its
// maker handed in (the meteorite field's), so islands need not know what fills a slot.
//
// Each island's back, core and cannons share one TIsland (held by shared_ptr, so it outlives
// whichever of them the engine frees first): when the core reaches the wall it ends its own
// island's cannons, even if the slot has meanwhile built a new island. Play.Island mirrors the
// island that fires (the one built last); its pointers are cleared as those sprites are freed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/VornelSprite.h"

class TIslandBack;
class TIslandRound;
class TIslandPushka;

// The parts of one island; indices 0..2 are the cannons numbered 1..3.
struct TIsland {
  engine::TSpriteRef<TIslandBack> Back;
  engine::TSpriteRef<TIslandRound> Core;
  std::array<engine::TSpriteRef<TIslandPushka>, 3> Cannons{};
  std::array<bool, 3> Alive{};
  // The core has hurt the ship; kept here so that it still holds once the back has gone.
  bool Rammed = false;
};

// Fills a meteorite slot again, given the slot's height.
using TRefillSlot = void (*)(double slotY);

class TIslandBack : public engine::TSprite {
 public:
  TIslandBack(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  double SlotY = 0;
  // What refills the island's slot at the wall; none leaves the slot empty.
  TRefillSlot RefillSlot = nullptr;
  std::shared_ptr<TIsland> Island;
};

class TIslandRound : public engine::TSprite {
 public:
  TIslandRound(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::shared_ptr<TIsland> Island;
};

class TIslandPushka : public engine::TSprite {
 public:
  TIslandPushka(engine::TVornelSprite* engine, double x, double y, std::int32_t index);
  ~TIslandPushka() override;
  void Move(float factor) override;
  void OnCollision(engine::TSprite* other, int x, int y) override;

  std::int32_t Index = 0;  // 1..3
  double SweepLimit = 90.0;
  double SweepSpeed = 0;
  bool Sweeping = false;
  std::shared_ptr<TIsland> Island;
};

// Builds an island at (x, y) with 1..3 cannons and makes it the one that fires; `refillSlot`
// refills its slot once it has passed the last wall.
void MakeIsland(std::int32_t cannonCount, double x, double y, TRefillSlot refillSlot = nullptr);
// One volley of the active island by the level's IslandFireMode.
void FireIslandCannons();
// The game loop's per-frame step while an island is active: counts Play.Island.FireCounter and
// fires every IslandFirePeriod frames (never when the period is not positive).
void TickIslandCannons();
// Forgets the island (level set-up); the sprites themselves are killed with the level's sprites.
void ClearIslandRecord();
