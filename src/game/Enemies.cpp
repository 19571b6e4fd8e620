// Enemy ships: creation from a formation row, the thirteen movement patterns, salvos, contact
// damage and death; the sensor that tells the dodging patterns where a bullet came from.
// Needs the ship (Space.Player) for its scroll, shift and position, and Play for the rows, the
// weapon level, the invulnerable blink and the formation's live count.
#include "game/Enemies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/Formations.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "platform/ExactMath.h"

namespace {

// Flies enemy ships and settles their fire, hits and deaths. A ship copies the flight values of
// its row in Play.FormationRows when built, so the row must be filled first. In each frame Move
// lets StepPattern shift the ship through TShipMover, then counts toward the next salvo. Contacts
// and leaving at the bottom both end in Damage, where a ship dies and is taken off the formation's
// LiveCount. TScanArea notes in Alert which side a bullet came from, and the next step of the
// ship's pattern reads and clears it.
struct TShipKind {
  const char* Image;
  const char* SpriteName;
  std::int32_t HitPoints;
  std::int32_t ScoreValue;
};

// The image and sprite names differ on purpose for types 0, 1 and 3.
constexpr std::array<TShipKind, 4> kShipKinds{{
    {"enemyship4", "enemyship1", 10, 50},
    {"enemyship1", "enemyship2", 30, 100},
    {"enemyship3", "enemyship3", 45, 150},
    {"enemyship2", "enemyship4", 60, 200},
}};

// Damage of one player bullet at the current weapon level.
std::int32_t BulletDamage() {
  // A type 0 ship with 10 hit points falls to one bullet at any level; a type 3 ship with 60 takes
  // six, four or three.
  if (Play.PowerLevel < 1) return 10;
  return Play.PowerLevel == 1 ? 15 : 20;
}

constexpr double kDodgeDecay = 0.2;

// A range test: the three scan patterns must stay adjacent, with kPatternScanPatrol first and
// kPatternScanBand last.
bool IsScanPattern(std::int32_t pattern) {
  return pattern >= kPatternScanPatrol && pattern <= kPatternScanBand;
}

}  // namespace

TEnemyShip::TEnemyShip(engine::TVornelSprite* engine, double x, double y, std::int32_t shipType,
                       std::int32_t grade, std::int32_t pattern, std::int32_t rowIndex, double lead)
    : TSprite(engine) {
  SetPatternIndex(grade);
  ShipType = shipType;
  FireInterval = Random(70) + (4 - grade) * 70 + 200;
  Collide = true;
  PixelCheck = true;
  PatternCounter = 0;
  SetZ(120);
  GunToggle = false;
  AimSector = Random(4);
  Lead = lead;

  const TFormationRow& row =
      Play.FormationRows[static_cast<std::size_t>(std::clamp(rowIndex, 0, 10))];
  Vy = row.Vy;
  Vx = row.Vx;
  Range = row.Range;
  TurnY = row.TurnY;
  Amp = row.Amp;
  Dir = row.Dir;

  StepCounter = 1;
  Pattern = pattern;
  Engaged = false;

  const TShipKind& kind = kShipKinds[static_cast<std::size_t>(std::clamp(shipType, 0, 3))];
  UseImage(*this, kind.Image);
  SetPatternIndex(grade);
  SetName(kind.SpriteName);
  HitPoints = kind.HitPoints;
  ScoreValue = kind.ScoreValue;
  if (shipType == 1) AimSector = 1;
  if (shipType == 2 || shipType == 3) AimSector = 0;

  if (IsScanPattern(Pattern)) ScanArea = &engine->Spawn<TScanArea>(x, y, 0);
  if (Pattern == kPatternBandWander || Pattern == kPatternScanBand)
    PatternCounter = Random(200) + 1;
  if (Pattern == kPatternWander) PatternCounter = Random(100) + 1;

  SetX(static_cast<float>(x - Width / 2.0));
  SetY(static_cast<float>(y - Height / 2.0));
}

void TEnemyShip::Move(float) {
  // A ship killed earlier in this frame stays in the list until RemoveDead; it must not fly,
  // fire or be counted out of its formation a second time.
  if (Dead) return;
  const TPlayer* player = Space.Player;
  // Once the level's distance is flown the patterns stop: ships sink one pixel a frame until they
  // pass the bottom edge. They still fire on the way.
  if (player && player->Distance >= player->LevelLength) {
    SetY(Y + 1);
    SetX(static_cast<float>(X + player->WorldShiftX));
  } else {
    StepPattern();
  }
  // 200 is more than the 60 hit points of the toughest type, so this is certain death. Going
  // through Damage counts the ship out of its formation; no points are given and, below the field,
  // nothing explodes.
  if (Y > kFieldHeight) Damage(200);
  if (Dead) return;
  FireCounter += 1;
  // After the interval each frame has roughly two chances in five, which staggers ships that share
  // an interval.
  if (FireCounter > FireInterval && Random(100) > 60) {
    Fire();
    FireCounter = 0;
  }
}

namespace {

// Position arithmetic of the patterns: the ship's position is single precision, so every
// step is stored as it goes.
struct TShipMover {
  TEnemyShip& s;
  void AddX(double d) const { s.SetX(static_cast<float>(s.X + d)); }
  void AddY(double d) const { s.SetY(static_cast<float>(s.Y + d)); }
  void Shift() const { AddX(WorldShift()); }
  // Sideways by `step` the way the ship faces (Dir: rightwards).
  void StepAlongDir(double step) const { AddX(s.Dir ? step : -step); }
  void Bounce(double right) const {
    if (s.X > right) s.Dir = false;
    if (s.X < 50) s.Dir = true;
  }
  // Sideways by Vx, never past `right` or `left`.
  void GuardedSweep(double right, double left) const {
    if (s.Dir) {
      if (s.X + s.Vx < right) AddX(s.Vx);
    } else {
      if (s.X - s.Vx > left) AddX(-s.Vx);
    }
  }
  void CentreScanArea() const {
    TScanArea* area = s.ScanArea;
    if (!area) return;
    area->SetX(static_cast<float>(s.X + s.Width / 2.0 - area->Width / 2.0));
    area->SetY(static_cast<float>(s.Y + s.Height / 2.0 - area->Height / 2.0));
  }
  // Jumps away from a bullet the scan area has seen, `kick` pixels a frame, slowing down.
  void DodgeBullets(double kick) const {
    TScanArea* area = s.ScanArea;
    if (area && area->Alert == 1) s.Dodge = kick;
    if (area && area->Alert == -1) s.Dodge = -kick;
    // Decays by 0.2 a frame and ends at exactly 0: in doubles the steps leave a remainder that
    // would otherwise swing around 0 and creep the ship sideways for ever.
    if (std::abs(s.Dodge) <= kDodgeDecay + 1e-9) {
      s.Dodge = 0;
    } else if (s.Dodge > 0) {
      s.Dodge -= kDodgeDecay;
    } else {
      s.Dodge += kDodgeDecay;
    }
    if (s.X > 0 && s.X < 750) AddX(s.Dodge);
    if (area) area->Alert = 0;
  }
  // Holds the band TurnY..TurnY+Range from above and below.
  void HoldBand() const {
    if (s.Y < s.TurnY) {
      AddY(s.Vy);
    } else if (s.Y > s.TurnY + s.Range) {
      AddY(-s.Vy);
    }
  }
  // Back from the field's sides by `step`.
  void KeepOffSides(double step) const {
    if (s.X > 750) {
      AddX(-step);
    } else if (s.X < 50) {
      AddX(step);
    }
  }
  // Takes the band's edges too: a ship that lands exactly on one (Vy 1.0 onto an integer
  // TurnY) is moved by neither step otherwise and would stand there for good.
  void BandWanderStep() const {
    if (s.Y >= s.TurnY && s.Y <= s.TurnY + s.Range && s.X > 0 && s.X < kFieldWidth) {
      switch (s.SubDir) {
        case 0:
          AddX(s.Amp);
          break;
        case 1:
          AddX(-s.Amp);
          break;
        case 2:
          AddY(s.Amp);
          break;
        case 3:
          AddY(-s.Amp);
          break;
        default:
          break;
      }
    }
  }
  // Counts the frames of the current spurt; a new spurt gets a new period and direction.
  void NextSpurt(std::int32_t periodRange, std::int32_t directions) const {
    s.StepCounter += 1;
    if (s.PatternCounter <= 0 || s.StepCounter % s.PatternCounter == 0) {
      s.PatternCounter = Random(periodRange) + 1;
      s.StepCounter = 1;
      s.SubDir = Random(directions);
    }
  }
  // The way down every pattern but the hovering ones starts with.
  void Descend() const {
    AddY(s.Vy);
    AddX(s.Vx);
    Shift();
  }
  // Past the line TurnY (+ Lead): Engaged for good, and the descent stops.
  void EngageAndHalt(double line) const {
    if (s.Y > line) {
      s.Engaged = true;
      s.Vy = 0;
    }
  }
};

// One frame of each movement pattern, in the order of TMovePattern.

void Dive(TEnemyShip&, const TShipMover& m) {
  m.Descend();
}

void Weave(TEnemyShip& s, const TShipMover& m) {
  if (s.Y > 0) s.PatternCounter += 1;
  m.Descend();
  m.StepAlongDir(platform::ExactSin(s.PatternCounter * std::numbers::pi / 180.0) * s.Amp);
}

void Swerve(TEnemyShip& s, const TShipMover& m) {
  if (s.Y > s.TurnY) s.PatternCounter += 1;
  m.Descend();
  if (s.Y > s.TurnY) {
    const double t = s.PatternCounter / 100.0;
    m.StepAlongDir(s.Amp / (std::numbers::pi * (1 + t * t)));
  }
}

void Swoop(TEnemyShip& s, const TShipMover& m) {
  if (s.Engaged) s.PatternCounter += 1;
  if (s.Y > s.TurnY) s.Engaged = true;
  m.Descend();
  if (s.Engaged) {
    const double t = s.PatternCounter / 100.0 - s.Amp;
    s.SetY(static_cast<float>(s.Y - (0.01 * t * t - 4 * t) / 3));
    m.StepAlongDir(0.2);
  }
}

void HoverSweep(TEnemyShip& s, const TShipMover& m) {
  if (s.Y > s.TurnY) s.Engaged = true;
  m.AddY(s.Vy);
  m.Shift();
  if (!s.Engaged) return;
  m.AddY(-s.Vy);
  m.GuardedSweep(750, 50);
  m.Bounce(700);
  s.Amp += s.Vx;
  if (std::abs(s.Amp) > s.Range) {
    m.AddY(s.Vy);
    m.StepAlongDir(s.Vx);
  }
}

void Patrol(TEnemyShip& s, const TShipMover& m) {
  m.EngageAndHalt(s.TurnY + s.Lead);
  m.AddY(s.Vy);
  m.Shift();
  if (!s.Engaged) return;
  m.StepAlongDir(s.Vx);
  m.Bounce(700);
  s.Amp += s.Vx;
}

void Switcher(TEnemyShip& s, const TShipMover& m) {
  m.Descend();
  if (s.Y > s.TurnY) {
    s.Pattern = Random(5) + kPatternWeave;
    if (s.Pattern <= kPatternSwoop) {
      s.Amp = Random(20) / 10.0;
    } else {
      s.Amp = Random(200) + 200;
    }
  }
}

void Wander(TEnemyShip& s, const TShipMover& m) {
  m.Shift();
  m.AddY(s.Vy);
  m.AddX(s.Vx);
  if (s.Y > s.TurnY + s.Lead) {
    s.Vy = 0;
    s.Vx = 0;
  }
  m.KeepOffSides(s.Amp);
  if (s.X > 50 && s.X < 750) {
    if (s.SubDir == 0) m.AddX(s.Amp);
    if (s.SubDir == 1) m.AddX(-s.Amp);
  }
  m.NextSpurt(100, 2);
}

void Track(TEnemyShip& s, const TShipMover& m) {
  m.EngageAndHalt(s.TurnY);
  m.AddY(s.Vy);
  m.Shift();
  const TPlayer* player = Space.Player;
  if (!s.Engaged || !player) return;
  const double playerCentre = player->X + player->Width / 2.0;
  const double centre = s.X + s.Width / 2.0;
  if (playerCentre > centre) {
    m.AddX(s.Vx);
  } else if (playerCentre < centre) {
    m.AddX(-s.Vx);
  }
}

void BandWander(TEnemyShip& s, const TShipMover& m) {
  m.Shift();
  m.HoldBand();
  m.KeepOffSides(s.Amp);
  m.BandWanderStep();
  m.NextSpurt(200, 4);
}

void ScanPatrol(TEnemyShip& s, const TShipMover& m) {
  m.CentreScanArea();
  m.EngageAndHalt(s.TurnY + s.Lead);
  m.AddY(s.Vy);
  m.Shift();
  m.GuardedSweep(760, 0);
  m.Bounce(750);
  m.DodgeBullets(2.0);
}

void ScanBob(TEnemyShip& s, const TShipMover& m) {
  m.CentreScanArea();
  if (s.Y > s.TurnY + s.Lead) s.Engaged = true;
  m.AddY(s.Vy);
  m.Shift();
  if (s.Engaged) {
    s.Amp += s.Vy;
    if (s.Amp > s.Range || s.Amp < 0) s.Vy = -s.Vy;
  }
  m.GuardedSweep(760, 0);
  m.Bounce(750);
  m.DodgeBullets(2.0);
}

void ScanBand(TEnemyShip& s, const TShipMover& m) {
  m.CentreScanArea();
  m.Shift();
  m.HoldBand();
  m.KeepOffSides(2 * s.Amp);
  m.BandWanderStep();
  m.NextSpurt(200, 4);
  m.DodgeBullets(2.4);
}

using TPatternStep = void (*)(TEnemyShip&, const TShipMover&);

// clang-format off
constexpr std::array<TPatternStep, kPatternCount> kPatternSteps{
    Dive, Weave, Swerve, Swoop, HoverSweep, Patrol, Switcher,
    Wander, Track, BandWander, ScanPatrol, ScanBob, ScanBand,
};
// clang-format on

}  // namespace

void TEnemyShip::StepPattern() {
  // Patterns outside the table do not move the ship.
  if (Pattern < 0 || Pattern >= kPatternCount) return;
  kPatternSteps[static_cast<std::size_t>(Pattern)](*this, TShipMover{*this});
}

void TEnemyShip::Fire() {
  const double cx = X + Width / 2.0;
  auto bullet = [this](double x, double y, double course, std::int32_t kind) {
    Engine->Spawn<TFortPula>(x, y, course, 2, kind);
  };
  switch (ShipType) {
    case 0:
      PlayGameSound("enemyshot");
      if (!GunToggle) {
        bullet(cx + 10, Y + Height - 10, -85, 0);
        GunToggle = true;
      } else {
        bullet(cx - 20, Y + Height - 10, -95, 0);
        GunToggle = false;
      }
      break;
    case 1: {
      PlayGameSound("enemyshot");
      const double dx = Space.Player ? X - Space.Player->X : 0.0;
      if (dx > 0) AimSector = 2;
      if (dx > 100) AimSector = 3;
      if (dx < 0) AimSector = 1;
      if (dx < -100) AimSector = 0;
      const double muzzleY = Y + Height - 25;
      switch (AimSector) {
        case 0:
          bullet(cx + 25, muzzleY, -60, 1);
          break;
        case 1:
          bullet(cx + 25, muzzleY, -75, 0);
          break;
        case 2:
          bullet(cx - 25, muzzleY, -105, 0);
          break;
        case 3:
          bullet(cx - 25, muzzleY, -120, 1);
          break;
        default:
          break;
      }
      break;
    }
    case 2:
      PlayGameSound("enemyshot");
      for (const double course : {-70.0, -90.0, -110.0}) bullet(cx, Y + Height - 25, course, 1);
      break;
    case 3:
      PlayGameSound("shot2");
      if (!GunToggle) {
        bullet(cx + 50, Y + Height - 35, -87, 2);
        GunToggle = true;
      } else {
        bullet(cx - 30, Y + Height - 35, -93, 2);
        GunToggle = false;
      }
      break;
    default:
      break;
  }
}

void TEnemyShip::OnCollision(engine::TSprite* other, int x, int y) {
  if (Dead) return;
  if (auto* player = dynamic_cast<TPlayer*>(other); player && !Play.Invulnerable) {
    AddScore(2 * ScoreValue, "ram");
    player->TakeDamage(30);
    Damage(100);
    if (Dead) CountEnemyDown();
    Explode(0, X + x, Y + y);
    return;
  }
  if (dynamic_cast<TPlayerShield*>(other)) {
    AddScore(ScoreValue, "shield");
    Damage(100);
    if (Dead) CountEnemyDown();
    return;
  }
  if (dynamic_cast<TPlayerPula*>(other)) {
    const std::int32_t damage = BulletDamage();
    if (HitPoints - damage <= 0) AddScore(ScoreValue, "enemy");
    Damage(damage);
    if (Dead) CountEnemyDown();
  }
}

// The one way a ship dies. LiveCount must drop once for each ship, since TEnemySeries sends the
// next formation when it reaches zero.
void TEnemyShip::Damage(std::int32_t amount) {
  // A dead ship has been counted out already.
  if (Dead) return;
  if (HitPoints - amount > 0) {
    HitPoints -= amount;
    return;
  }
  if (Y > 0 && Y < kFieldHeight && X > 0 && X < kFieldWidth) {
    Explode(0, X + Width / 2, Y + Height / 2);
    PlayGameSound("enemydeath");
  }
  // The sensor is a sprite of its own and would outlive its ship.
  if (ScanArea) ScanArea->Kill();
  Kill();
  if (Play.EnemySeries) Play.EnemySeries->LiveCount -= 1;
}

TScanArea::TScanArea(engine::TVornelSprite* engine, double centerX, double centerY, std::int32_t)
    : TSprite(engine) {
  UseImage(*this, "scanarea");
  SetName("scanarea");
  SetPatternIndex(0);
  SetX(static_cast<float>(centerX - Width / 2.0));
  SetY(static_cast<float>(centerY - Height / 2.0));
  Collide = true;
  PixelCheck = true;
  Alert = 0;
  // Fully transparent, yet Collide still lets bullets meet it.
  SetAlpha(0);
  SetZ(60);
}

void TScanArea::OnCollision(engine::TSprite* other, int, int y) {
  if (!dynamic_cast<TPlayerPula*>(other) || y <= 0) return;
  // The bullet's left edge is compared with the sensor's centre. For a centre at 140, a bullet at
  // 140 gives 1 and one at 150 gives -1. The last contact before the ship's step wins.
  Alert = (X + Width / 2.0 - other->X >= 0) ? 1 : -1;
}
