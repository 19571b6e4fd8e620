// The meteorite field: meteorites that fall across the field on a slant, their flame trails, and
// the routines that place the level's first meteorites and refill a slot.
#include "game/Meteorites.h"

#include <cmath>
#include <numbers>

#include "game/Enemies.h"
#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/GameKit.h"
#include "game/Islands.h"
#include "game/Player.h"
#include "game/Prizes.h"
#include "game/Stations.h"
#include "game/World.h"
#include "platform/ExactMath.h"

namespace {

// TrailDX and TrailDY are added to the meteorite's X and Y to place its trail; a null TrailImage
// means the kind has no trail.
struct TBombKind {
  const char* Image;
  const char* TrailImage;
  double TrailDX;
  double TrailDY;
  std::int32_t Explosion;
};

constexpr TBombKind kBombKinds[] = {
    {"meteorit", nullptr, 0, 0, 5},
    {"firemeteorit", "fireshleif", 0, -120, 4},
    {"icemeteorit", "iceshleif", 12, -80, 3},
};

// Null for a kind outside 0..2: such a meteorite gets no picture and no trail, and passes
// explosion kind -1.
const TBombKind* BombKind(std::int32_t kind) {
  return kind >= 0 && kind <= 2 ? &kBombKinds[kind] : nullptr;
}

// Where the level's last wall stands when it is not there to be asked.
constexpr double kLastWallY = 850;

double LastWallY() {
  return Play.LastWall ? Play.LastWall->Y : kLastWallY;
}

}  // namespace

TBomb::TBomb(engine::TVornelSprite* engine, double y, std::int32_t kind) : TSprite(engine) {
  SpawnY = y;
  const double x = Random(2400) - 1000;
  const double crossX = Random(700) + 50;
  Speed = (Random(10) + 10) / 10.0;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  // The fall from y to height 600 takes (|y| + 600) / Speed ticks, and the drift spreads the way
  // to crossX over them. From y = -100 at Speed 1, x = -300 and crossX = 400 give 700 / 700 = 1
  // pixel per tick.
  DriftX = (crossX - x) * Speed / (std::fabs(y) + 600);
  const TBombKind* look = BombKind(kind);
  if (look) UseImage(*this, look->Image);
  if (look && look->TrailImage) {
    Trail = &engine->Spawn<TBombShleif>(x + look->TrailDX, y + look->TrailDY, kind);
    // Tilts the trail along the fall: equal drift and speed give -45 degrees, a straight fall 0.
    // Speed is at least 1, so the division holds.
    Trail->Angle =
        static_cast<float>(-platform::ExactAtan(DriftX / Speed) * 180.0 / std::numbers::pi);
  }
  SetName("meteorit");
  Collide = true;
  PixelCheck = true;
  Kind = kind;
  SetZ(90);
  FrameCounter = 0;
  SetAlpha(255);
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  SetPatternIndex(0);
}

void TBomb::Move(float) {
  // Random(10) exceeds 5 for 6..9, four draws in ten, so the wobble also turns the meteorite
  // slowly one way, by 0.02 degrees less per tick on average.
  if (Random(10) > 5) {
    Angle += 0.1f;
  } else {
    Angle -= 0.1f;
  }
  SetY(static_cast<float>(Y + Speed));
  if (FrameCounter % 10 == 0) SetPatternIndex(PatternIndex >= 9 ? 0 : PatternIndex + 1);
  ++FrameCounter;
  SetX(static_cast<float>(X + DriftX));
  SetX(static_cast<float>(X + WorldShift()));
  const TBombKind* look = BombKind(Kind);
  // Placed after both coordinates have changed, so the trail does not lag a tick behind; its own
  // Move just animates it.
  if (Trail && look) {
    Trail->SetX(static_cast<float>(X + look->TrailDX));
    Trail->SetY(static_cast<float>(Y + look->TrailDY));
  }
  // One that drifted past the wall's side would fall for ever and hold its slot: at the wall's
  // height it counts as caught.
  if (!Dead && Y >= LastWallY()) {
    Replace();
    Vanish();
  }
}

// Asks for a successor at the slot's height but leaves this meteorite alive, so callers pair it
// with Vanish. Near the level's end SpawnMeteor declines and the slot stays empty.
void TBomb::Replace() {
  SpawnMeteor(SpawnY);
}

void TBomb::Vanish() {
  if (Trail) Trail->Kill();
  Trail = nullptr;
  Kill();
}

void TBomb::OnCollision(engine::TSprite* other, int, int) {
  const TBombKind* look = BombKind(Kind);
  const std::int32_t explosion = look ? look->Explosion : -1;
  const int tileWidth = Image ? Image->TileWidth : Width;
  const int tileHeight = Image ? Image->TileHeight : Height;
  const double centerX = X + tileWidth / 2;
  const double centerY = Y + tileHeight / 2;
  auto drop = [this] { DropPrize(X + Width / 2 - 15, Y + Height / 2 - 10); };

  const bool wall = dynamic_cast<TLastWall*>(other) != nullptr;
  const bool shot = dynamic_cast<TPlayerPula*>(other) || dynamic_cast<TFortPula*>(other);
  if (wall || shot || dynamic_cast<TStation*>(other) || dynamic_cast<TIslandBack*>(other)) {
    // The wall takes a meteorite silently; a shot, a station or an island's back makes it explode.
    if (!wall) Explode(explosion, centerX, centerY);
    Replace();
    Vanish();
    // The prize position is read from this sprite after Vanish, so Kill must leave its coordinates
    // readable.
    if (shot) drop();
    return;
  }
  // Hitting the ship or its shield calls no Replace, so that slot is not refilled. An invulnerable
  // ship lets the meteorite fall on.
  if (auto* player = dynamic_cast<TPlayer*>(other)) {
    if (Play.Invulnerable) return;
    Explode(explosion, centerX, centerY);
    drop();
    player->TakeDamage(10);
    Vanish();
  } else if (dynamic_cast<TPlayerShield*>(other)) {
    Explode(explosion, centerX, centerY);
    drop();
    Vanish();
  } else if (dynamic_cast<TEnemyShip*>(other)) {
    Replace();
    Explode(explosion, centerX, centerY);
    Vanish();
  }
}

TBombShleif::TBombShleif(engine::TVornelSprite* engine, double x, double y, std::int32_t kind)
    : TSprite(engine) {
  if (const TBombKind* look = BombKind(kind); look && look->TrailImage) {
    UseImage(*this, look->TrailImage);
  }
  SetName("bombshleif");
  SetPatternIndex(0);
  RotationCenterX = 0.5f;
  RotationCenterY = 1.0f;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  FrameCounter = 0;
  SetAlpha(180);
  SetZ(60);
}

void TBombShleif::Move(float) {
  // The counter restarts at 0 and is raised below, so the picture changes every third tick and the
  // 16 patterns take 48.
  if (FrameCounter % 3 == 0) {
    SetPatternIndex(PatternIndex >= 15 ? 0 : PatternIndex + 1);
    FrameCounter = 0;
  }
  ++FrameCounter;
}

void SpawnMeteor(double y) {
  TPlayer* player = Space.Player;
  if (!player || !Form1) return;
  // Refills stop 5 before the ship ends the level at LevelLength + 10: with a length of 50, none
  // come from 55 on and the level ends at 60.
  if (player->Distance >= player->LevelLength + 5) return;
  engine::TVornelSprite& engine = Sprites();
  if (player->ContentMode == 1) {
    const std::int32_t kind = Random(3);
    engine.Spawn<TBomb>(y, kind);
  } else if (player->ContentMode == 2) {
    const int roll = Random(120);
    if (roll <= 100) {
      const std::int32_t kind = Random(3);
      engine.Spawn<TBomb>(y, kind);
    } else if (!Play.Island.Active && !player->SlowingDown) {
      const int x = Random(500);
      MakeIsland(player->IslandCannonCount, x, -300, &SpawnMeteor);
    }
  }
}

void PlaceMeteorField() {
  TPlayer* player = Space.Player;
  // Needs SetupLevel's figures first; the check on the slots also keeps the division below from
  // dividing by zero.
  if (!player || player->ContentSlots <= 0) return;
  const std::int32_t slots = player->ContentSlots;
  const std::int32_t spacing = RoundHalfEven(600.0 / slots);
  // With 8 slots the spacing is 75, so the heights run from -175 to -700.
  for (std::int32_t slot = 1; slot <= slots; ++slot) SpawnMeteor(-(spacing * slot) - 100);
}
