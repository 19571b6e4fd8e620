// Stations and mega-stations: their cannons, cores, damage stages, volleys and death.
// Needs the ship (Space.Player) for the scroll, the shift and the slow-down flags, and Play for
// the fire periods, the weapon level and the invulnerable blink.
#include "game/Stations.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "game/SpawnEvents.h"
#include "game/World.h"
#include "platform/ExactMath.h"

namespace {

// Builds stations from separate sprites and runs them from arrival to death. A spawner places the
// body above the field, and the body's constructor spawns its cannons and a hidden core. Each Move
// scrolls the body, drags the parts to fixed offsets and fires when the period is due. The ship's
// bullets reach Damage through the body, while ramming and the last wall are handled by the core.
// At zero hit points the parts die at once, but the body drifts on as `Destroyed` until its death
// counter runs out.
struct TOffset {
  double X;
  double Y;
};

void Sink(engine::TSprite& sprite) {
  sprite.SetY(static_cast<float>(sprite.Y + WorldSpeed() / 1.5));
}
void Shift(engine::TSprite& sprite) {
  sprite.SetX(static_cast<float>(sprite.X + WorldShift()));
}

// Swaps the ship's two speed flags. It is called again on every Move past the threshold, so it
// must stay harmless to repeat and must cope with there being no ship.
void EndSlowDown() {
  if (!Space.Player) return;
  Space.Player->SlowingDown = false;
  Space.Player->SpeedingUp = true;
}

// Weapon prizes set the level: 0 gives 10, 1 gives 15 and 2 gives 20.
std::int32_t BulletDamage() {
  if (Play.PowerLevel < 1) return 10;
  return Play.PowerLevel == 1 ? 15 : 20;
}

// A period that is not positive never comes round.
bool PeriodDue(std::int32_t counter, std::int32_t period) {
  // The sign test comes first, so a period of 0 never reaches the remainder, which would divide by
  // zero.
  return period > 0 && counter % period == 0;
}

// The look and sweep every cannon shares; `name` and `z` differ between stations and islands.
void SetUpCannon(engine::TSprite& cannon, double& sweepLimit, double& sweepSpeed, const char* name,
                 int z) {
  UseImage(cannon, "fortpushki");
  cannon.SetName(name);
  cannon.Collide = true;
  cannon.PixelCheck = true;
  cannon.SetZ(z);
  sweepLimit = 90.0;
  // Gives 0.0 to 0.4 degrees a move; a cannon that draws 0 keeps its starting angle even when
  // sweeping is on.
  sweepSpeed = Random(5) / 10.0;
  cannon.RotationCenterX = 0.5f;
  cannon.RotationCenterY = 0.5f;
  cannon.SetPatternIndex(0);
  cannon.Angle = static_cast<float>(Random(40) + 70);
}

template <typename Cannon, std::size_t N>
using TCannons = std::array<engine::TSpriteRef<Cannon>, N>;

// Both kinds of station share the volley rules; only the cannon count differs.
template <typename Cannon, std::size_t N>
void FireVolley(std::int32_t fireMode, std::int32_t& nextGun, const TCannons<Cannon, N>& cannons,
                const std::array<bool, N>& alive) {
  // Modes 1 and 3 fire one cannon per volley in turn; 2 and 4 fire all of them together. Any other
  // mode fires nothing.
  if (fireMode == 1 || fireMode == 3) {
    if (nextGun >= 0 && nextGun < static_cast<std::int32_t>(N) &&
        alive[static_cast<std::size_t>(nextGun)] && cannons[static_cast<std::size_t>(nextGun)]) {
      PlayGameSound("enemyshot");
      FireCannon(*cannons[static_cast<std::size_t>(nextGun)]);
    }
    // The turn passes on even when this cannon could not fire, so a missing cannon leaves a silent
    // volley instead of blocking the rest.
    nextGun += 1;
    if (nextGun >= static_cast<std::int32_t>(N)) nextGun = 0;
  } else if (fireMode == 2 || fireMode == 4) {
    bool any = false;
    // Looks for a cannon that can fire before the loop below, so that a joint volley plays its
    // sound once, and not at all without cannons.
    for (std::size_t i = 0; i < N; ++i) any = any || (alive[i] && cannons[i]);
    if (any) PlayGameSound("enemyshot");
    for (std::size_t i = 0; i < N; ++i) {
      if (alive[i] && cannons[i]) FireCannon(*cannons[i]);
    }
  }
}

// Kills the sprites but leaves the `alive` flags as they are; afterwards it is the station's own
// Destroyed or Dead state that stops Move from using them.
template <typename Cannon, std::size_t N>
void KillLiveCannons(const TCannons<Cannon, N>& cannons, const std::array<bool, N>& alive) {
  for (std::size_t i = 0; i < N; ++i) {
    if (alive[i] && cannons[i]) cannons[i]->Kill();
  }
}

template <typename Cannon, std::size_t N>
void AdvanceCannonTiles(const TCannons<Cannon, N>& cannons, const std::array<bool, N>& alive) {
  for (std::size_t i = 0; i < N; ++i) {
    if (alive[i] && cannons[i]) cannons[i]->SetPatternIndex(cannons[i]->PatternIndex + 1);
  }
}

void SweepBarrel(engine::TSprite& cannon, double sweepLimit, double& sweepSpeed, bool sweeping) {
  if (!sweeping) return;
  // Tests the next angle, not the present one, so the barrel stays strictly within 90 degrees of
  // straight down. At 179.8 with speed 0.4 the next offset would be 90.2: the speed turns to -0.4,
  // the angle holds for this move, and the next one gives 179.4.
  if (std::abs(cannon.Angle - 90.0 + sweepSpeed) >= sweepLimit) {
    sweepSpeed = -sweepSpeed;
  } else {
    cannon.Angle = static_cast<float>(cannon.Angle + sweepSpeed);
  }
}

// Hurts the ship once per station; `rammed` is the station's flag.
void RamCore(engine::TSprite& core, engine::TSprite* other, bool* rammed, int x, int y) {
  auto* player = dynamic_cast<TPlayer*>(other);
  // All conditions are checked before the flag is set, so touching the core while invulnerable
  // does not use up the station's single ramming hit. A null `rammed` means no station was found,
  // and nothing happens.
  if (!player || Play.Invulnerable || !rammed || *rammed) return;
  *rammed = true;
  Explode(0, core.X + x, core.Y + y);
  player->TakeDamage(30);
  Play.Invulnerable = true;
  player->BlinkCounter = 1;
}

}  // namespace

// The bullet starts 30 units along the barrel from the point (X + 11, Y - 5). At Angle 90 the
// cosine is 0 and the sine of the negated angle is -1, so it starts at (X + 11, Y + 25), heading
// -90. Screen Y grows downwards, hence the subtracted sine.
void FireCannon(const engine::TSprite& cannon) {
  const double a = cannon.Angle;
  const double radians = -a * std::numbers::pi / 180.0;
  cannon.Engine->Spawn<TFortPula>(cannon.X + 11 + 30 * platform::ExactCos(radians),
                                  cannon.Y - 5 - 30 * platform::ExactSin(radians), -a, 2, 0);
}

// --- What both kinds share ---

namespace {

// Where each kind's parts sit, what it looks like and which fire period it keeps.
template <typename Station>
struct TStationKind;

template <>
struct TStationKind<TStation> {
  static constexpr const char* Image = "station";
  static constexpr const char* Name = "station";
  static constexpr std::array<TOffset, 4> CannonsAtCreation{
      {{142, 123}, {83, 7}, {173, 73}, {8, 34}}};
  // These offsets replace the creation ones at the first Move of a live station, so this table
  // decides where the cannons are seen in play.
  static constexpr std::array<TOffset, 4> CannonsPlaced{{{137, 123}, {75, 5}, {161, 61}, {-3, 20}}};
  static constexpr int CoreX = 20;
  static constexpr int CoreY = -10;
  static std::int32_t FirePeriod() { return Play.StationFirePeriod; }
  static void AfterPlacingCannon(const TStation&, engine::TSprite&) {}
};

template <>
struct TStationKind<TMegaStation> {
  static constexpr const char* Image = "megastation";
  static constexpr const char* Name = "megastation";
  static constexpr std::array<TOffset, 6> CannonsAtCreation{
      {{130, 76}, {133, 123}, {180, 170}, {230, 140}, {235, 82}, {186, 220}}};
  static constexpr std::array<TOffset, 6> CannonsPlaced{
      {{130, 76}, {133, 123}, {180, 170}, {230, 140}, {235, 82}, {186, 100}}};
  static constexpr int CoreX = 100;
  static constexpr int CoreY = 50;
  static std::int32_t FirePeriod() { return Play.MegaFirePeriod; }
  static void AfterPlacingCannon(const TMegaStation& station, engine::TSprite& cannon) {
    // Variant 2 carries its cannons 50 further left. Move sets X afresh from the table before each
    // call, so the shift does not build up.
    if (station.StationType == 2) cannon.SetX(cannon.X - 50);
  }
};

}  // namespace

// Runs before the derived station is complete: TMegaStation sets its StationType only after this
// returns. `self` may therefore be handed to the core to keep, but its derived members must not be
// read here.
template <typename Station, typename CannonT, typename CoreT, std::size_t N>
TStationBody<Station, CannonT, CoreT, N>::TStationBody(engine::TVornelSprite* engine, double x,
                                                       double y, std::int32_t stationType,
                                                       std::int32_t fireMode,
                                                       std::int32_t hitPoints, Station* self)
    : TSprite(engine) {
  using Kind = TStationKind<Station>;
  for (std::size_t i = 0; i < N; ++i) {
    Cannons[i] =
        &engine->Spawn<CannonT>(x + Kind::CannonsAtCreation[i].X, y + Kind::CannonsAtCreation[i].Y,
                                static_cast<std::int32_t>(i));
    // Modes 3 and 4 are modes 1 and 2 with turning barrels.
    Cannons[i]->Sweeping = fireMode > 2;
    CannonAlive[i] = true;
  }
  MaxHitPoints = hitPoints;
  HitPoints = hitPoints;
  FireCounter = 0;
  FireMode = fireMode;
  // Counting is from 0, so a one-at-a-time station opens with its second cannon: four cannons fire
  // in the order 1, 2, 3, 0.
  NextGun = 1;
  UseImage(*this, Kind::Image + std::to_string(stationType + 1));
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  // The core is centred using the body's Width and Height, so the picture has to be chosen first.
  // Move later holds the core at CoreX, CoreY instead.
  Core = &engine->Spawn<CoreT>(x + Width / 2.0, y + Height / 2.0, self);
  SetName(Kind::Name);
  Collide = true;
  PixelCheck = true;
  SetZ(51);
  SetPatternIndex(0);
}

template <typename Station, typename CannonT, typename CoreT, std::size_t N>
void TStationBody<Station, CannonT, CoreT, N>::Move(float) {
  using Kind = TStationKind<Station>;
  if (Dead) return;
  // A destroyed body no longer sinks or fires; it only follows the sideways shift until the
  // counter reaches 50, then sounds and dies.
  if (Destroyed) {
    Shift(*this);
    DeathCounter += 1;
    if (DeathCounter == 50) {
      PlayGameSound("stationdeath");
      Kill();
    }
    return;
  }
  Sink(*this);
  if (Y > 350) EndSlowDown();
  Shift(*this);
  if (Core) {
    Core->SetX(X + Kind::CoreX);
    Core->SetY(Y + Kind::CoreY);
  }
  auto& self = static_cast<Station&>(*this);
  // Cannons have no movement of their own beyond turning, so they are carried here. This comes
  // before firing, so bullets leave from this move's position.
  for (std::size_t i = 0; i < N; ++i) {
    if (!CannonAlive[i] || !Cannons[i]) continue;
    Cannons[i]->SetX(static_cast<float>(X + Kind::CannonsPlaced[i].X));
    Cannons[i]->SetY(static_cast<float>(Y + Kind::CannonsPlaced[i].Y));
    Kind::AfterPlacingCannon(self, *Cannons[i]);
  }
  // Counting before the test makes the first volley wait a full period. If the period changes
  // midway, the next multiple counts: at 50 with a new period of 40, the volley comes at 80.
  FireCounter += 1;
  if (PeriodDue(FireCounter, Kind::FirePeriod())) {
    Fire();
    FireCounter = 0;
  }
  // Scrolling away counts as destroyed, points included.
  if (Y > kFieldHeight) self.Damage(100000);
}

template <typename Station, typename CannonT, typename CoreT, std::size_t N>
void TStationBody<Station, CannonT, CoreT, N>::OnCollision(engine::TSprite* other, int, int) {
  // The damage follows the weapon level at the moment of impact, not the level when the bullet was
  // fired.
  if (dynamic_cast<TPlayerPula*>(other)) static_cast<Station&>(*this).Damage(BulletDamage());
}

template <typename Station, typename CannonT, typename CoreT, std::size_t N>
void TStationBody<Station, CannonT, CoreT, N>::Fire() {
  FireVolley(FireMode, NextGun, Cannons, CannonAlive);
}

// The template's member bodies live in this .cpp, so each kind must be instantiated here. The
// count must match the kind's offset tables, which are indexed up to N.
template class TStationBody<TStation, TStationPushka, TFortRound, 4>;
template class TStationBody<TMegaStation, TMegaStationPushka, TMegaStationRound, 6>;

// --- TStation ---

TStation::TStation(engine::TVornelSprite* engine, double x, double y, std::int32_t stationType,
                   std::int32_t fireMode, std::int32_t hitPoints)
    : TStationBody(engine, x, y, stationType, fireMode, hitPoints, this) {}

void TStation::Damage(std::int32_t amount) {
  // Destroyed is set on the fatal blow, so later hits, or scrolling off the field as a wreck,
  // cannot score or count the station again.
  if (Destroyed || Dead) return;
  const std::int32_t h0 = HitPoints;
  const std::int32_t h1 = h0 - amount;
  if (h1 <= 0) {
    Explode(2, X + 115, Y + 60);
    for (int i = 0; i < 2; ++i) {
      // Each random number is drawn in its own statement because C++ leaves the order of argument
      // evaluation open, and a replay needs the same order every time.
      const double ex = X + 80 + Random(60);
      const double ey = Y + 25 + Random(60);
      Explode(2, ex, ey);
    }
    Collide = false;
    AddScore(500, "station");
    CountEnemyDown();
    EndSlowDown();
    Destroyed = true;
    KillLiveCannons(Cannons, CannonAlive);
    if (Core) Core->Kill();
    return;
  }
  HitPoints = h1;
  // For 250 hit points the marks are 187.5, 125 and 62.5. A blow from 190 to 180 crosses the first
  // and shows stage 1; one from 180 to 170 crosses none and only lowers the hit points.
  const double q = MaxHitPoints / 4.0;
  std::int32_t stage = 0;
  if (h0 >= 3 * q && 3 * q > h1) {
    stage = 1;
  } else if (h0 >= 2 * q && 2 * q > h1) {
    stage = 2;
  } else if (h0 >= q && q > h1) {
    stage = 3;
  }
  if (stage == 0) return;
  for (int i = 0; i < 2; ++i) {
    const std::int32_t kind = Random(3) + 3;
    const double ex = X + Width / 2.0 - 50 + Random(100);
    const double ey = Y + Height / 2.0 - 50 + Random(100);
    Explode(kind, ex, ey);
  }
  // The cannons move on one tile with each damage stage of the body.
  AdvanceCannonTiles(Cannons, CannonAlive);
  SetPatternIndex(stage);
}

// --- TMegaStation ---

TMegaStation::TMegaStation(engine::TVornelSprite* engine, double x, double y,
                           std::int32_t stationType, std::int32_t fireMode, std::int32_t hitPoints)
    : TStationBody(engine, x, y, stationType, fireMode, hitPoints, this),
      StationType(stationType) {}

void TMegaStation::Damage(std::int32_t amount) {
  if (Destroyed || Dead) return;
  const std::int32_t h0 = HitPoints;
  const std::int32_t h1 = h0 - amount;
  if (h1 <= 0) {
    Explode(2, X + 140, Y + 100);
    for (int i = 0; i < 2; ++i) {
      const double ex = X + 120 + Random(80);
      const double ey = Y + 50 + Random(80);
      Explode(2, ex, ey);
    }
    EndSlowDown();
    AddScore(1000, "megastation");
    CountEnemyDown();
    Collide = false;
    Destroyed = true;
    KillLiveCannons(Cannons, CannonAlive);
    if (Core) Core->Kill();
    return;
  }
  // For 550 hit points the marks lie at 440, 330, 220 and 110.
  const double q = MaxHitPoints / 5.0;
  auto burst = [this] {
    for (int i = 0; i < 3; ++i) {
      const std::int32_t kind = Random(3) + 3;
      const double ex = X + Width / 2.0 - 100 + Random(200);
      const double ey = Y + Height / 2.0 - 100 + Random(200);
      Explode(kind, ex, ey);
    }
  };
  // One heavy blow may cross several marks; each shows its own stage.
  for (std::int32_t mark = 4; mark >= 1; --mark) {
    // Landing exactly on a mark does not cross it, but leaving it does: 450 to 440 shows nothing,
    // 440 to 430 shows the stage. So no mark is counted twice.
    if (!(h0 >= mark * q && mark * q > h1)) continue;
    burst();
    // The first stage changes only the body, so the cannons stay one tile behind it: at the last
    // mark the body shows 4 and the cannons have advanced three times.
    if (mark < 4) AdvanceCannonTiles(Cannons, CannonAlive);
    SetPatternIndex(5 - mark);
  }
  HitPoints = h1;
}

// --- Cannons ---

TStationPushka::TStationPushka(engine::TVornelSprite* engine, double x, double y,
                               std::int32_t index)
    : TSprite(engine), Index(index) {
  SetUpCannon(*this, SweepLimit, SweepSpeed, "stationpushka", 53);
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
}

void TStationPushka::Move(float) {
  if (Dead) return;
  SweepBarrel(*this, SweepLimit, SweepSpeed, Sweeping);
}

// A station's cannon dies only with its station.
void TStationPushka::OnCollision(engine::TSprite*, int, int) {}

TMegaStationPushka::TMegaStationPushka(engine::TVornelSprite* engine, double x, double y,
                                       std::int32_t index)
    : TStationPushka(engine, x, y, index) {}

// --- Cores ---

namespace {

// The core is invisible but still collides, which makes it the station's hidden contact area. The
// given point is its centre, so half its own size is taken off.
void SetUpCore(engine::TSprite& core, double centerX, double centerY) {
  UseImage(core, "islandround");
  core.SetName("islandround");
  core.Collide = true;
  core.PixelCheck = true;
  core.SetX(static_cast<float>(centerX - core.Width / 2.0));
  core.SetY(static_cast<float>(centerY - core.Height / 2.0));
  core.SetZ(50);
  core.Visible = false;
}

}  // namespace

TFortRound::TFortRound(engine::TVornelSprite* engine, double centerX, double centerY,
                       TStation* owner)
    : TSprite(engine), Owner(owner) {
  SetUpCore(*this, centerX, centerY);
}

void TFortRound::Move(float) {
  if (Dead) return;
  // Acts only while the ship is still slowing down, unlike the mega-station's core, which sets the
  // flags on every Move past 350.
  if (Y > 350 && Space.Player && Space.Player->SlowingDown) EndSlowDown();
}

void TFortRound::OnCollision(engine::TSprite* other, int x, int y) {
  if (Dead) return;
  // Without an owner the station last spawned by the schedule stands in; if that is gone too, the
  // null checks below leave only the core to deal with.
  TStation* station = Owner ? Owner.Get() : Play.CurrentStation.Get();
  if (dynamic_cast<TPlayer*>(other)) {
    RamCore(*this, other, station ? &station->Rammed : nullptr, x, y);
    return;
  }
  // The last wall removes the station directly instead of through Damage, so there are no points,
  // explosions or wreck. The cannons must be killed here because they ignore collisions
  // themselves.
  if (dynamic_cast<TLastWall*>(other)) {
    if (station) KillLiveCannons(station->Cannons, station->CannonAlive);
    Kill();
    if (station) station->Kill();
  }
}

TMegaStationRound::TMegaStationRound(engine::TVornelSprite* engine, double centerX, double centerY,
                                     TMegaStation* owner)
    : TSprite(engine), Owner(owner) {
  SetUpCore(*this, centerX, centerY);
}

void TMegaStationRound::Move(float) {
  if (Dead) return;
  if (Y > 350) EndSlowDown();
}

void TMegaStationRound::OnCollision(engine::TSprite* other, int x, int y) {
  if (Dead) return;
  TMegaStation* station = Owner ? Owner.Get() : Play.CurrentMegaStation.Get();
  if (dynamic_cast<TPlayer*>(other)) {
    RamCore(*this, other, station ? &station->Rammed : nullptr, x, y);
    return;
  }
  if (dynamic_cast<TLastWall*>(other)) {
    if (station) KillLiveCannons(station->Cannons, station->CannonAlive);
    Kill();
    if (station) station->Kill();
    // Only the mega-station's core advances this count at the wall; the smaller station's core
    // leaves it alone.
    if (Space.Player) Space.Player->StationsSpawned += 1;
  }
}

// --- The schedule's spawners ---

namespace {

// Both schedules draw the place, then the variant, and bring their station in above the field.
template <typename Station>
Station* SpawnAboveField(const char* kind, std::int32_t hitPoints) {
  // Both draws come before the spawn, whose cannons draw numbers of their own; changing this order
  // would change every seeded game. X falls within 50..649.
  const std::int32_t a = Random(600);
  const std::int32_t b = Random(3);
  // Fire mode 3: one cannon per volley, with sweeping barrels.
  Station& station = Sprites().Spawn<Station>(a + 50, -500, b, 3, hitPoints);
  TSpawnEvent event;
  event.Kind = kind;
  event.Variant = b;
  event.X = a + 50;
  event.Y = -500;
  ReportSpawn(event);
  return &station;
}

}  // namespace

TStation* SpawnStation() {
  // Kept in `Play` so that a core without an owner can still find its station. 250 hit points take
  // 25 hits at the lowest weapon level.
  Play.CurrentStation = SpawnAboveField<TStation>("station", 250);
  return Play.CurrentStation;
}

TMegaStation* SpawnMegaStation() {
  // 550 hit points take 55 hits at 10 damage, or 28 at 20.
  Play.CurrentMegaStation = SpawnAboveField<TMegaStation>("megastation", 550);
  return Play.CurrentMegaStation;
}
