// Islands: the back, the core and the cannons of one island, their volleys and their end at the
// last wall. Needs the ship (Space.Player) for the scroll, the shift and the level's island
// settings, Play for the island record and the fire period, and the meteorite slots to refill.
#include "game/Islands.h"

#include <algorithm>
#include <cmath>

#include "game/Explosions.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "game/SpawnEvents.h"
#include "game/Stations.h"
#include "game/World.h"

namespace {

// The back, the core and the cannons all move by this one rule, which keeps an island in one
// piece. At a ship speed of 3 each sinks 2 pixels a tick, while the sideways shift is taken in
// full. Without a ship the island stands still.
void SinkAndShift(engine::TSprite& sprite) {
  if (!Space.Player) return;
  sprite.SetY(static_cast<float>(sprite.Y + Space.Player->Speed / 1.5));
  sprite.SetX(static_cast<float>(sprite.X + Space.Player->WorldShiftX));
}

// Indices are 1-based, and whatever is not 1 or 2 lands on the third cannon, so callers check the
// range or loop from 1 to 3 first.
engine::TSpriteRef<TIslandPushka>& RecordCannon(std::int32_t index) {
  if (index == 1) return Play.Island.Cannon1;
  if (index == 2) return Play.Island.Cannon2;
  return Play.Island.Cannon3;
}

bool& RecordAlive(std::int32_t index) {
  if (index == 1) return Play.Island.Alive1;
  if (index == 2) return Play.Island.Alive2;
  return Play.Island.Alive3;
}

// Clears a cannon's alive flag in its own island and, when that island is the one in the
// record, in the record too; a newer island's flags are never touched.
void MarkCannonGone(TIsland& island, std::int32_t index) {
  if (index < 1 || index > 3) return;
  const auto slot = static_cast<std::size_t>(index - 1);
  TIslandPushka* cannon = island.Cannons[slot];
  island.Alive[slot] = false;
  // The null test comes first because an emptied record slot would otherwise match an emptied
  // island slot.
  if (cannon && RecordCannon(index) == cannon) RecordAlive(index) = false;
}

struct TCannonPlace {
  std::int32_t Index;
  double Dx;
  double Dy;
};

}  // namespace

// --- TIslandBack ---

TIslandBack::TIslandBack(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  UseImage(*this, "ostrovbok");
  SetName("ostrovbok");
  Collide = true;
  PixelCheck = true;
  // The start height is kept because Y changes every tick and the refill at the last wall is
  // worked out from it.
  SlotY = y;
  SetZ(69);
  SetPatternIndex(Random(3));
}

void TIslandBack::Move(float) {
  if (Dead) return;
  SinkAndShift(*this);
}

void TIslandBack::OnCollision(engine::TSprite* other, int, int) {
  if (Dead || !dynamic_cast<TLastWall*>(other)) return;
  // Only the island in the record is the active one; an older island going by changes nothing.
  if (Play.Island.Back == this) Play.Island.Active = false;
  // Carries the distance between back and wall over to the new slot. With SlotY -200, the wall at
  // 700 and the back at 704, the slot is refilled at -196.
  if (RefillSlot) RefillSlot(SlotY - (other->Y - Y));
  Kill();
}

// --- TIslandRound ---

TIslandRound::TIslandRound(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  UseImage(*this, "islandround");
  SetName("islandround");
  Collide = true;
  PixelCheck = true;
  SetZ(45);
  Visible = false;
  SetPatternIndex(0);
}

void TIslandRound::Move(float) {
  if (Dead) return;
  SinkAndShift(*this);
}

void TIslandRound::OnCollision(engine::TSprite* other, int x, int y) {
  if (Dead) return;
  if (auto* player = dynamic_cast<TPlayer*>(other)) {
    // An island can ram the ship only once. Contact during invulnerability returns before Rammed
    // is set, so the same island can still hit later.
    if (Play.Invulnerable || !Island || Island->Rammed) return;
    Island->Rammed = true;
    Explode(0, X + x, Y + y);
    player->TakeDamage(30);
    Play.Invulnerable = true;
    player->BlinkCounter = 1;
    return;
  }
  if (dynamic_cast<TLastWall*>(other)) {
    Kill();
    if (!Island) return;
    // The cannons have no wall handling of their own, so the core takes the remaining ones along.
    // Those already shot down are skipped by their flag.
    for (std::int32_t index = 1; index <= 3; ++index) {
      const auto slot = static_cast<std::size_t>(index - 1);
      if (!Island->Alive[slot]) continue;
      if (Island->Cannons[slot]) Island->Cannons[slot]->Kill();
      MarkCannonGone(*Island, index);
    }
  }
}

// --- TIslandPushka ---

TIslandPushka::TIslandPushka(engine::TVornelSprite* engine, double x, double y, std::int32_t index)
    : TSprite(engine), Index(index) {
  UseImage(*this, "fortpushki");
  SetName("islandpushki");
  Collide = true;
  PixelCheck = true;
  SetZ(70);
  SweepLimit = 90.0;
  // Dividing by 10.0 keeps the fraction: a draw of 3 turns the cannon 0.3 degrees a tick, and a
  // draw of 0 leaves it still even when sweeping is on.
  SweepSpeed = Random(5) / 10.0;
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  SetPatternIndex(0);
  Angle = static_cast<float>(Random(40) + 70);
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
}

// Covers a cannon that is freed without having been shot down. Both places compare the pointer
// with this one, so a record that already belongs to a newer island keeps its cannons.
TIslandPushka::~TIslandPushka() {
  if (Island && Index >= 1 && Index <= 3) {
    const auto slot = static_cast<std::size_t>(Index - 1);
    if (Island->Cannons[slot] == this) {
      Island->Cannons[slot] = nullptr;
      Island->Alive[slot] = false;
    }
  }
  for (std::int32_t index = 1; index <= 3; ++index) {
    if (RecordCannon(index) == this) {
      RecordCannon(index) = nullptr;
      RecordAlive(index) = false;
    }
  }
}

void TIslandPushka::Move(float) {
  if (Dead) return;
  SinkAndShift(*this);
  if (!Sweeping) return;
  // The step is tested before it is taken, which keeps the angle inside 0 to 180. At 179.8 with a
  // speed of 0.4 the result would be 90.2 from the middle, so the cannon only reverses and turns
  // back from the next tick.
  if (std::abs(Angle - 90.0 + SweepSpeed) >= SweepLimit) {
    SweepSpeed = -SweepSpeed;
  } else {
    Angle = static_cast<float>(Angle + SweepSpeed);
  }
}

void TIslandPushka::OnCollision(engine::TSprite* other, int, int) {
  if (Dead || !dynamic_cast<TPlayerPula*>(other)) return;
  // The picture index doubles as the damage count: three hits move it from 0 to 3, and the fourth
  // destroys the cannon and scores.
  if (PatternIndex < 3) {
    SetPatternIndex(PatternIndex + 1);
    return;
  }
  AddScore(30, "cannon");
  CountEnemyDown();
  if (Island) {
    MarkCannonGone(*Island, Index);
  } else if (Index >= 1 && Index <= 3 && RecordCannon(Index) == this) {
    RecordAlive(Index) = false;
  }
  Kill();
}

// --- The island record ---

void MakeIsland(std::int32_t cannonCount, double x, double y, TRefillSlot refillSlot) {
  // One TIsland is shared by the back, the core and the cannons, apart from Play.Island. Replacing
  // the record below therefore leaves an older island still on screen with its own flags and
  // cannons.
  auto island = std::make_shared<TIsland>();
  engine::TVornelSprite& engine = Sprites();
  TIslandBack& back = engine.Spawn<TIslandBack>(x, y);
  TIslandRound& core = engine.Spawn<TIslandRound>(x, y);
  back.Island = island;
  back.RefillSlot = refillSlot;
  core.Island = island;
  island->Back = &back;
  island->Core = &core;
  Play.Island = TIslandRecord{};
  Play.Island.Back = &back;
  Play.Island.Core = &core;

  static constexpr TCannonPlace kOne[] = {{1, 60, 75}};
  static constexpr TCannonPlace kTwo[] = {{1, 32, 75}, {2, 82, 75}};
  // Offsets count from the island's own position: with x 100 and y -150, cannon 1 of three stands
  // at 160, -55.
  static constexpr TCannonPlace kThree[] = {{1, 60, 95}, {2, 32, 50}, {3, 82, 50}};
  // A count of 0 or less still builds one cannon, and more than three builds three.
  const std::int32_t count = std::clamp(cannonCount, 1, 3);
  const TCannonPlace* places = count == 1 ? kOne : (count == 2 ? kTwo : kThree);
  // Modes 3 and 4 fire like 1 and 2 but with turning cannons. The mode is read once here, so a
  // later change does not affect cannons already built.
  const bool sweeping = Space.Player && Space.Player->IslandFireMode > 2;
  for (std::int32_t i = 0; i < count; ++i) {
    const TCannonPlace& place = places[i];
    TIslandPushka& cannon = engine.Spawn<TIslandPushka>(x + place.Dx, y + place.Dy, place.Index);
    cannon.Island = island;
    cannon.Sweeping = sweeping;
    const auto slot = static_cast<std::size_t>(place.Index - 1);
    island->Cannons[slot] = &cannon;
    island->Alive[slot] = true;
    RecordCannon(place.Index) = &cannon;
    RecordAlive(place.Index) = true;
  }
  Play.Island.Active = true;
  Play.NextIslandGun = 1;
  Play.Island.FireCounter = 0;

  TSpawnEvent event;
  event.Kind = "island";
  event.Cannons = count;
  event.X = x;
  event.Y = y;
  ReportSpawn(event);
}

// Modes 1 and 3 fire one cannon per call in turn, modes 2 and 4 all live ones together; any other
// mode, or no ship, fires nothing.
void FireIslandCannons() {
  const std::int32_t mode = Space.Player ? Space.Player->IslandFireMode : 0;
  auto live = [](std::int32_t index) -> TIslandPushka* {
    TIslandPushka* cannon = RecordCannon(index);
    return RecordAlive(index) && cannon && !cannon->Dead ? cannon : nullptr;
  };
  if (mode == 1 || mode == 3) {
    if (Play.NextIslandGun >= 1 && Play.NextIslandGun <= 3) {
      if (TIslandPushka* cannon = live(Play.NextIslandGun)) {
        PlayGameSound("enemyshot");
        FireCannon(*cannon);
      }
    }
    // The turn advances even when the cannon was gone, so its place in the rhythm stays silent:
    // with the second of three destroyed, the volleys run 1, pause, 3. The ship needs no test
    // here, as its absence gives mode 0.
    Play.NextIslandGun += 1;
    if (Play.NextIslandGun > Space.Player->IslandCannonCount) Play.NextIslandGun = 1;
  } else if (mode == 2 || mode == 4) {
    // The sound is played once for the whole volley, not per cannon.
    if (live(1) || live(2) || live(3)) PlayGameSound("enemyshot");
    for (std::int32_t index = 1; index <= 3; ++index) {
      if (TIslandPushka* cannon = live(index)) FireCannon(*cannon);
    }
  }
}

void TickIslandCannons() {
  if (!Play.Island.Active) return;
  Play.Island.FireCounter += 1;
  // The period is tested first, which avoids a modulo by zero; zero or less means no firing. With
  // 150 the volley comes on the 150th tick and the count starts again.
  if (Play.IslandFirePeriod > 0 && Play.Island.FireCounter % Play.IslandFirePeriod == 0) {
    FireIslandCannons();
    Play.Island.FireCounter = 0;
  }
}

void ClearIslandRecord() {
  // Only the record is emptied, which also stops the firing through Active; no sprite is killed
  // here.
  Play.Island = TIslandRecord{};
}
