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
  // Higher grades fire sooner: the fixed part is 480 frames for grade 0 and 200 for grade 4, with
  // the random part on top.
  FireInterval = Random(70) + (4 - grade) * 70 + 200;
  Collide = true;
  PixelCheck = true;
  PatternCounter = 0;
  SetZ(120);
  GunToggle = false;
  AimSector = Random(4);
  Lead = lead;

  // The values are copied, so ships already flying are not disturbed when the next formation
  // overwrites the rows.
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

  // An out-of-range type borrows the nearest kind's picture and points, but ShipType keeps the raw
  // value, for which Fire has no case.
  const TShipKind& kind = kShipKinds[static_cast<std::size_t>(std::clamp(shipType, 0, 3))];
  UseImage(*this, kind.Image);
  SetPatternIndex(grade);
  SetName(kind.SpriteName);
  HitPoints = kind.HitPoints;
  ScoreValue = kind.ScoreValue;
  // Fire reads AimSector for type 1 alone; this start value serves until the player is first seen
  // to one side.
  if (shipType == 1) AimSector = 1;
  if (shipType == 2 || shipType == 3) AimSector = 0;

  if (IsScanPattern(Pattern)) ScanArea = new TScanArea(engine, x, y, 0);
  // Here PatternCounter is the length of a spurt in NextSpurt, not a phase that counts up from 0
  // as in the curved patterns. The + 1 keeps it from being zero.
  if (Pattern == kPatternBandWander || Pattern == kPatternScanBand)
    PatternCounter = Random(200) + 1;
  if (Pattern == kPatternWander) PatternCounter = Random(100) + 1;

  // Turns the given centre into the top left corner, so it has to follow the choice of picture,
  // which Width and Height depend on.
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
  // Dir true is right, false is left.
  void SideStep(double step) const { AddX(s.Dir ? step : -step); }
  void Bounce(double right) const {
    if (s.X > right) s.Dir = false;
    if (s.X < 50) s.Dir = true;
  }
  // Sideways by Vx, never past `right` or `left`.
  void GuardedSweep(double right, double left) const {
    // A step that would cross the limit is dropped whole, not shortened: with right at 750, X at
    // 749.5 and Vx 1 the ship stays put until Dir changes.
    if (s.Dir) {
      if (s.X + s.Vx < right) AddX(s.Vx);
    } else {
      if (s.X - s.Vx > left) AddX(-s.Vx);
    }
  }
  // Patterns call this before they move the ship, so the sensor sits where the previous step
  // ended.
  void CentreScanArea() const {
    if (!s.ScanArea) return;
    s.ScanArea->SetX(static_cast<float>(s.X + s.Width / 2.0 - s.ScanArea->Width / 2.0));
    s.ScanArea->SetY(static_cast<float>(s.Y + s.Height / 2.0 - s.ScanArea->Height / 2.0));
  }
  void Sidestep(double kick) const {
    // The ship dodges away from the bullet: Alert 1 means it came from the left, so the kick goes
    // right. The decay below runs before the first move, so a kick of 2.0 moves 1.8, 1.6 and so on
    // down to 0.2, 9 pixels in all; 2.4 gives 13.2.
    if (s.ScanArea && s.ScanArea->Alert == 1) s.Dodge = kick;
    if (s.ScanArea && s.ScanArea->Alert == -1) s.Dodge = -kick;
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
    // Cleared after use, or one contact would renew the kick in every later frame.
    if (s.ScanArea) s.ScanArea->Alert = 0;
  }
  // Holds the band TurnY..TurnY+Range from above and below.
  void HoldBand() const {
    if (s.Y < s.TurnY) {
      AddY(s.Vy);
    } else if (s.Y > s.TurnY + s.Range) {
      AddY(-s.Vy);
    }
  }
  // Takes the band's edges too: a ship that lands exactly on one (Vy 1.0 onto an integer
  // TurnY) is moved by neither step otherwise and would stand there for good.
  void BandWanderStep() const {
    if (s.Y >= s.TurnY && s.Y <= s.TurnY + s.Range && s.X > 0 && s.X < kFieldWidth) {
      // SubDir 0 to 3 is right, left, down, up.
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
    // The first test also shields the modulo from a zero divisor. StepCounter restarts at 1 and is
    // raised before the test, so a period of 5 lasts four calls, and periods of 1 and 2 last one.
    if (s.PatternCounter <= 0 || s.StepCounter % s.PatternCounter == 0) {
      s.PatternCounter = Random(periodRange) + 1;
      s.StepCounter = 1;
      s.SubDir = Random(directions);
    }
  }
};

}  // namespace

// Shared fields change meaning with the pattern: Amp is a step size in some, distance covered in
// others, and Engaged marks arrival at the turning height. A new pattern must therefore agree with
// what its row in kPatternRows puts there.
void TEnemyShip::StepPattern() {
  const TShipMover m{*this};
  switch (Pattern) {
    case kPatternDive:
      m.AddY(Vy);
      m.AddX(Vx);
      m.Shift();
      break;
    case kPatternWeave:
      if (Y > 0) PatternCounter += 1;
      m.AddY(Vy);
      m.AddX(Vx);
      m.Shift();
      // One degree a frame, so a full swing takes 360 frames. Amp scales the step, not the width:
      // an Amp of 1 carries the ship about 115 pixels to one side in 180 frames, then back.
      m.SideStep(std::sin(PatternCounter * std::numbers::pi / 180.0) * Amp);
      break;
    case kPatternSwerve: {
      if (Y > TurnY) PatternCounter += 1;
      m.AddY(Vy);
      m.AddX(Vx);
      m.Shift();
      if (Y > TurnY) {
        // The sideways step is strongest at the turn, about 0.32 of Amp, and has halved 100 frames
        // later, so the path straightens out.
        const double t = PatternCounter / 100.0;
        m.SideStep(Amp / (std::numbers::pi * (1 + t * t)));
      }
      break;
    }
    case kPatternSwoop:
      // Tested before Engaged is set below, so the first frame of the curve still has the counter
      // at 0.
      if (Engaged) PatternCounter += 1;
      if (Y > TurnY) Engaged = true;
      m.AddY(Vy);
      m.AddX(Vx);
      m.Shift();
      if (Engaged) {
        const double t = PatternCounter / 100.0 - Amp;
        // Lifts the ship while t is negative and pushes it down afterwards. With Amp 1, t starts
        // at -1 and Y loses about 1.34; after 100 frames t is 0, and from there the push is
        // downward and grows.
        SetY(static_cast<float>(Y - (0.01 * t * t - 4 * t) / 3));
        m.SideStep(0.2);
      }
      break;
    case kPatternHoverSweep:
      if (Y > TurnY) Engaged = true;
      m.AddY(Vy);
      m.Shift();
      if (Engaged) {
        // Undoes the descent just added, which holds the height until Amp has gathered more than
        // Range. With Amp from 0, Vx 0.5 and Range 300 that is the 601st frame; then the ship
        // sinks again and sweeps faster. The absolute value matters to ships that came from
        // kPatternSwitcher, whose Vx can be negative.
        m.AddY(-Vy);
        m.GuardedSweep(750, 50);
        m.Bounce(700);
        Amp += Vx;
        if (std::abs(Amp) > Range) {
          m.AddY(Vy);
          m.SideStep(Vx);
        }
      }
      break;
    case kPatternPatrol:
      // Lead sets members apart in height. In the third shape the front ship stops past TurnY +
      // 100 and the rear one past TurnY, which keeps their gap of 100.
      if (Y > TurnY + Lead) {
        Engaged = true;
        Vy = 0;
      }
      m.AddY(Vy);
      m.Shift();
      if (Engaged) {
        m.SideStep(Vx);
        m.Bounce(700);
        Amp += Vx;
      }
      break;
    case kPatternSwitcher:
      m.AddY(Vy);
      m.AddX(Vx);
      m.Shift();
      if (Y > TurnY) {
        // Becomes one of the five patterns from kPatternWeave to kPatternPatrol, from the next
        // frame on. Amp is redrawn because the switcher's row does not set it: a small step factor
        // for the curves, a distance of 200 or more for the others.
        Pattern = Random(5) + kPatternWeave;
        if (Pattern <= kPatternSwoop) {
          Amp = Random(20) / 10.0;
        } else {
          Amp = Random(200) + 200;
        }
      }
      break;
    case kPatternWander:
      m.Shift();
      m.AddY(Vy);
      m.AddX(Vx);
      // Arrival ends the straight flight for good; afterwards the world's shift and the steps of
      // Amp move the ship.
      if (Y > TurnY + Lead) {
        Vy = 0;
        Vx = 0;
      }
      if (X > 750) {
        m.AddX(-Amp);
      } else if (X < 50) {
        m.AddX(Amp);
      }
      if (X > 50 && X < 750) {
        if (SubDir == 0) m.AddX(Amp);
        if (SubDir == 1) m.AddX(-Amp);
      }
      m.NextSpurt(100, 2);
      break;
    case kPatternTrack:
      if (Y > TurnY) {
        Engaged = true;
        Vy = 0;
      }
      m.AddY(Vy);
      m.Shift();
      if (Engaged && Space.Player) {
        const double playerCentre = Space.Player->X + Space.Player->Width / 2.0;
        const double centre = X + Width / 2.0;
        // Compares centres, since the two pictures may differ in width. A ship closer than Vx
        // steps past the player and comes back in the next frame.
        if (playerCentre > centre) {
          m.AddX(Vx);
        } else if (playerCentre < centre) {
          m.AddX(-Vx);
        }
      }
      break;
    case kPatternBandWander:
      m.Shift();
      m.HoldBand();
      if (X > 750) {
        m.AddX(-Amp);
      } else if (X < 50) {
        m.AddX(Amp);
      }
      m.BandWanderStep();
      m.NextSpurt(200, 4);
      break;
    case kPatternScanPatrol:
      m.CentreScanArea();
      if (Y > TurnY + Lead) {
        Engaged = true;
        Vy = 0;
      }
      m.AddY(Vy);
      m.Shift();
      m.GuardedSweep(760, 0);
      m.Bounce(750);
      m.Sidestep(2.0);
      break;
    case kPatternScanBob:
      m.CentreScanArea();
      if (Y > TurnY + Lead) Engaged = true;
      m.AddY(Vy);
      m.Shift();
      if (Engaged) {
        Amp += Vy;
        // Amp is the depth below the arrival line. With Vy 1 and Range 50 it turns upward at 51
        // and downward again at -1.
        if (Amp > Range || Amp < 0) Vy = -Vy;
      }
      m.GuardedSweep(760, 0);
      m.Bounce(750);
      m.Sidestep(2.0);
      break;
    case kPatternScanBand:
      m.CentreScanArea();
      m.Shift();
      m.HoldBand();
      if (X > 750) {
        // Twice Amp, so that an outward step of BandWanderStep in the same frame still leaves a
        // net move of Amp inward.
        m.AddX(-2 * Amp);
      } else if (X < 50) {
        m.AddX(2 * Amp);
      }
      m.BandWanderStep();
      m.NextSpurt(200, 4);
      m.Sidestep(2.4);
      break;
    default:
      break;
  }
}

void TEnemyShip::Fire() {
  const double cx = X + Width / 2.0;
  // TFortPula doubles the speed it is given, so the 2 here flies as 4 pixels a frame.
  auto bullet = [this](double x, double y, double course, std::int32_t kind) {
    new TFortPula(Engine, x, y, course, 2, kind);
  };
  switch (ShipType) {
    case 0:
      PlayGameSound("enemyshot");
      // GunToggle alternates the right and left guns, whose courses lean five degrees outward from
      // straight down.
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
      // Positive when the player is to the left. The later, wider tests override the earlier ones:
      // 150 sets sector 2, then 3, and fires the left gun at -120. At exactly 0, or with no
      // player, the last sector is kept.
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

// x and y are offsets from this ship's corner. An invulnerable player matches no branch, so the
// ship passes through unharmed.
void TEnemyShip::OnCollision(engine::TSprite* other, int x, int y) {
  if (Dead) return;
  if (auto* player = dynamic_cast<TPlayer*>(other); player && !Play.Invulnerable) {
    AddScore(2 * ScoreValue, "ram");
    player->TakeDamage(30);
    // 100 kills any type. Damage sets its own explosion at the ship's centre, so a ramming shows a
    // second one at the point of contact.
    Damage(100);
    Explode(0, X + x, Y + y);
    return;
  }
  if (dynamic_cast<TPlayerShield*>(other)) {
    AddScore(ScoreValue, "shield");
    Damage(100);
    return;
  }
  if (dynamic_cast<TPlayerPula*>(other)) {
    const std::int32_t damage = BulletDamage();
    // Must be asked before Damage, which lowers HitPoints and gives no points itself.
    if (HitPoints - damage <= 0) AddScore(ScoreValue, "enemy");
    Damage(damage);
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
