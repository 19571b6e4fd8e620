// The player's ship and its companion sprites: steering, the distance that drives the level's
// station schedule and ends the level, the four weapons, damage, lives and the timed bonuses.
#include "game/Player.h"

#include <cmath>
#include <numbers>

#include "engine/VornelImageList.h"
#include "game/Enemies.h"
#include "game/Explosions.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Islands.h"
#include "game/Meteorites.h"
#include "game/Stations.h"
#include "platform/ExactMath.h"
#include "platform/Geometry.h"
#include "shell/ScreenStates.h"

namespace {

using platform::kDegree;

// The bar draws only the leftmost tile of its picture, so its tile width is the health shown.
void SetHealthBarWidth(std::int32_t width) {
  if (!Form1 || !Form1->VornelImageList1) return;
  if (engine::TImageListItem* bar = Form1->VornelImageList1->Find("blood")) {
    bar->SetTileWidth(width);
  }
  // The bar sprite's own width has to follow the tile width set above.
  if (Space.HealthBar && Space.HealthBar->Image) Space.HealthBar->SetWidth(width);
}

// Integer division makes steps of 20: 80..99 give 0, 79 gives 1, below 20 gives 4. Full health
// would give -1, so Heal sets pattern 0 itself when it reaches 100.
std::int32_t DamagePattern(std::int32_t health) {
  return 4 - health / 20;
}

}  // namespace

TPlayer::TPlayer(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  // The start positions of trail and shield are provisional: their own Move places them by
  // Space.Player.
  Trail = &engine->Spawn<TShleif>(930, 990);
  Gun = &engine->Spawn<TPlayerGun>(x, y, 0);
  Shield = &engine->Spawn<TPlayerShield>(10, 10);
  // The shield's constructor switches its collisions on, so a new ship, which starts unshielded,
  // has to switch them off.
  Shield->Collide = false;

  UseImage(*this, "player");
  SetName("player");
  SetPatternIndex(0);
  Collide = true;
  PixelCheck = true;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(100);
  RotationCenterX = 0.5f;
  RotationCenterY = 1.0f;
  Health = Form1 ? Form1->CarriedHealth : 100;
  // -1 stands for the basic gun; timed bonuses do not pass to a new ship, though health does
  // through Form1.
  Play.PowerLevel = -1;
  Play.Invulnerable = false;
  Play.ShieldOn = false;
  Play.ShieldTime = 0;
}

// In the middle stretch of the level, within ScrollRange of LevelX 0, the ship stays put and the
// world is given a shift the other way; further out the ship itself moves. LevelX counts 2 per
// call in both cases, so it tells the ship's place in the level whichever of them moved.
void TPlayer::MoveRight() {
  if (LevelX <= -ScrollRange || LevelX > ScrollRange) {
    WorldShiftX = 0;
    SetX(static_cast<float>(X + 2.0));
  } else {
    WorldShiftX = -2;
  }
  LevelX += 2;
}

// The counterpart of MoveRight: the world's shift is positive here, and a ship standing exactly at
// the right end of the range moves itself.
void TPlayer::MoveLeft() {
  if (LevelX >= ScrollRange || LevelX < -ScrollRange) {
    WorldShiftX = 0;
    SetX(static_cast<float>(X - 2.0));
  } else {
    WorldShiftX = 2;
  }
  LevelX -= 2;
}

void TPlayer::Move(float) {
  // Going from 1.0 to 0.5 takes about 500 ticks. SlowingDown stays set at the bottom speed, which
  // keeps further scheduled stations and new islands away.
  if (SlowingDown && Speed > 0.5) Speed -= 0.001;
  if (SpeedingUp) {
    if (Speed >= 1.0) {
      SpeedingUp = false;
    } else {
      Speed += 0.001;
    }
  }

  // TakeDamage starts BlinkCounter at 1, so the spell lasts 299 ticks. Visibility flips at 15, 30
  // and so on up to 285, 19 times, which would leave a ship that started visible hidden; hence
  // both sprites are shown again at the end.
  if (Play.Invulnerable) {
    if (BlinkCounter % 15 == 0) {
      const bool show = !Visible;
      Visible = show;
      if (Gun) Gun->Visible = show;
    }
    ++BlinkCounter;
    if (BlinkCounter == 300) {
      Play.Invulnerable = false;
      Visible = true;
      if (Gun) Gun->Visible = true;
    }
  }

  // Lets a ship that was put back at height 380 sink slowly until its lower edge reaches 570.
  if (Y + Height < 570) SetY(static_cast<float>(Y + 0.07));

  // At full speed this is 0.01 per tick, so a station gap of 30 takes about 3000 ticks.
  Distance += Speed / 100;

  // Must run on each tick, right after the distance has grown: the schedule's windows are one
  // tick's distance wide, and a skipped call could miss a station.
  if (Schedule) Schedule(*this);

  // The level ends only from play, and once; a tick may step over any narrow window.
  if (!LevelCompleted && Space.ScreenState == stPlaying && Distance >= LevelLength + 10) {
    LevelCompleted = true;
    EnterScreen(stLevelComplete);
  }

  if (Play.ShieldOn) {
    Play.ShieldTime -= 0.1;
    const double t = Play.ShieldTime;
    // In its last stretch the shield blinks as a warning, about 20 ticks per phase: hidden from 10
    // to 8, shown to 6, hidden to 4, then shown. Between 2 and 0 no branch applies, so it stays as
    // it was.
    if (t > 8 && t < 10) {
      if (Shield) Shield->Visible = false;
    } else if (t > 6 && t <= 8) {
      if (Shield) Shield->Visible = true;
    } else if (t > 4 && t <= 6) {
      if (Shield) Shield->Visible = false;
    } else if (t > 2 && t <= 4) {
      if (Shield) Shield->Visible = true;
    } else if (t <= 0) {
      // Collisions return to the ship in the same step that takes them from the shield, so one of
      // the two can be hit from then on.
      Collide = true;
      if (Shield) {
        Shield->Visible = false;
        Shield->Collide = false;
      }
      Play.ShieldOn = false;
      Play.ShieldTime = 0;
    }
  }

  if (Play.PowerLevel > -1) {
    PowerTime -= 0.1;
    // The bonus ends at 10, not at 0: a PowerTime of 60 lasts about 500 ticks.
    if (PowerTime <= 10) {
      // The indicator is looked up by PowerLevel + 1, so this has to come before the level falls
      // back to -1.
      FindBonusIndicator(1, Play.PowerLevel + 1);
      RemoveBonusIndicator();
      Play.PowerLevel = -1;
      if (Gun) Gun->SetPatternIndex(0);
    }
  }

  // The gun has no Move of its own; it is placed here, after the ship's height has settled for the
  // tick.
  if (Gun) {
    Gun->SetX(static_cast<float>(X - 2.0));
    Gun->SetY(Y);
  }
}

// Each weapon waits for ShotTimer to reach its threshold, 20 for the basic and double guns and 12
// for the other two. A shot sets the timer back to 0; a call that comes too early returns and
// leaves it alone.
void TPlayer::Fire() {
  engine::TVornelSprite& sprites = *Engine;
  const double x = X;
  const double y = Y;
  switch (Play.PowerLevel) {
    case -1:
      if (Space.ShotTimer < 20) return;
      PlayGameSound("shot");
      // GunSide true means the left gun is next; each shot hands over to the other.
      if (Space.GunSide) {
        sprites.Spawn<TPlayerPula>(x + 10, y + 20, 1, 0);
        sprites.Spawn<TShootFire>(x + 5, y + 5, true);
        Space.GunSide = false;
      } else {
        sprites.Spawn<TPlayerPula>(x + 100, y + 20, 1, 0);
        sprites.Spawn<TShootFire>(x + 92, y + 5, false);
        Space.GunSide = true;
      }
      break;
    // Both guns fire at once, so GunSide is neither read nor changed.
    case 0:
      if (Space.ShotTimer < 20) return;
      PlayGameSound("shot");
      sprites.Spawn<TPlayerPula>(x + 100, y + 20, 1, 0);
      sprites.Spawn<TShootFire>(x + 5, y + 5, true);
      PlayGameSound("shot");
      sprites.Spawn<TPlayerPula>(x + 10, y + 20, 1, 0);
      sprites.Spawn<TShootFire>(x + 92, y + 5, false);
      break;
    case 1:
      if (Space.ShotTimer < 12) return;
      PlayGameSound("shot2");
      // Leaves from the middle of the ship whatever GunSide says.
      sprites.Spawn<TPlayerPula>(x + 47, y + 50, 3, 0);
      Space.GunSide = !Space.GunSide;
      break;
    case 2:
      if (Space.ShotTimer < 12) return;
      PlayGameSound("shot3");
      sprites.Spawn<TPlayerPula>(Space.GunSide ? x + 40 : x + 76, y - 10, 2, 0);
      Space.GunSide = !Space.GunSide;
      break;
    default:
      return;
  }
  Space.ShotTimer = 0;
}

// Does not look at Play.Invulnerable itself; a caller such as TBomb checks it first.
void TPlayer::TakeDamage(std::int32_t amount) {
  if (Health - amount > 0) {
    Health -= amount;
    // Full health is 103 wide: a hit of 10 from 100 leaves 90, and 92.7 rounds to 93.
    SetHealthBarWidth(RoundHalfEven(Health * 1.03));
    SetPatternIndex(DamagePattern(Health));
  } else {
    // A hit that brings health to exactly 0 already costs a life. Health refills at once and the
    // ship restarts in place, as no new sprite is made.
    Health = 100;
    SetPatternIndex(0);
    ChangeLives(-1);
    const double x0 = X;
    SetX(350);
    // The jump to X 350 is taken off LevelX too, so the level position still matches the screen:
    // from X 500 it drops by 150.
    LevelX -= x0 - 350;
    SetY(380);
    SetHealthBarWidth(103);
    Play.Invulnerable = true;
    BlinkCounter = 1;
  }
  // The game ends once; later hits in the same collision pass find it over already.
  if (Space.Lives == 0 && Space.ScreenState != stGameOver) {
    Space.NameEntryActive = true;
    Space.ScreenFrame = 0;
    EnterScreen(stGameOver);
  }
}

void TPlayer::Heal(std::int32_t amount) {
  if (Health + amount >= 100) {
    Health = 100;
    SetPatternIndex(0);
  } else {
    Health += amount;
    SetPatternIndex(DamagePattern(Health));
  }
  SetHealthBarWidth(RoundHalfEven(Health * 1.03));
}

TPlayerGun::TPlayerGun(engine::TVornelSprite* engine, double x, double y, std::int32_t pattern)
    : TSprite(engine) {
  UseImage(*this, "playerguns");
  SetName("playerguns");
  SetPatternIndex(pattern);
  // The gun is a picture laid over the ship, so hits are left to the ship and the shield.
  Collide = false;
  PixelCheck = true;
  RotationCenterX = 0.5f;
  RotationCenterY = 1.0f;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(110);
  Visible = true;
}

TPlayerShield::TPlayerShield(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  UseImage(*this, "shield");
  SetName("shield");
  SetPatternIndex(0);
  Collide = true;
  PixelCheck = true;
  RotationCenterX = 0.5f;
  RotationCenterY = 1.0f;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(310);
  SetAlpha(130);
  Visible = false;
}

void TPlayerShield::Move(float) {
  // Five patterns of 14 ticks each, 70 for a round; this runs even while the shield is hidden.
  if (FrameCounter % 14 == 0) {
    SetPatternIndex(PatternIndex >= 4 ? 0 : PatternIndex + 1);
    FrameCounter = 0;
  }
  ++FrameCounter;
  // The ship is looked up anew each tick, so without one the shield stays where it was.
  if (TPlayer* player = Space.Player) {
    SetX(static_cast<float>(player->X - 4.0));
    SetY(static_cast<float>(player->Y - 15.0));
  }
}

TShleif::TShleif(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  UseImage(*this, "shleif");
  SetName("playershleif");
  SetPatternIndex(0);
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetAlpha(180);
  SetZ(50);
}

void TShleif::Move(float) {
  if (FrameCounter % 10 == 0) {
    SetPatternIndex(PatternIndex >= 15 ? 0 : PatternIndex + 1);
    FrameCounter = 0;
  }
  ++FrameCounter;
  if (TPlayer* player = Space.Player) {
    // Uses the size of one tile of the ship's picture, or the sprite's own size without a picture,
    // to sit under the ship's middle and overlap its lower edge by 10.
    const int tileWidth = player->Image ? player->Image->TileWidth : player->Width;
    const int tileHeight = player->Image ? player->Image->TileHeight : player->Height;
    SetX(static_cast<float>(player->X + tileWidth / 2 - 16));
    SetY(static_cast<float>(player->Y + tileHeight - 10));
  }
}

TShootFire::TShootFire(engine::TVornelSprite* engine, double x, double y, bool side)
    : TSprite(engine), Side(side) {
  UseImage(*this, "shootfire");
  SetName("shootfire");
  SetPatternIndex(0);
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(130);
}

void TShootFire::Move(float) {
  ++FrameCounter;
  if (TPlayer* player = Space.Player) {
    // These offsets repeat the ones Fire spawns the flash with; change them together or the flash
    // jumps on its first tick.
    SetX(static_cast<float>(player->X + (Side ? 5.0 : 92.0)));
    SetY(static_cast<float>(player->Y + 5.0));
  }
  // Four patterns of 5 ticks: the flash reaches pattern 3 at tick 15 and is killed at tick 20.
  if (FrameCounter % 5 == 0) {
    FrameCounter = 0;
    if (PatternIndex == 3) {
      Kill();
    } else {
      SetPatternIndex(PatternIndex + 1);
    }
  }
  SetX(static_cast<float>(X + WorldShift()));
}

namespace {

struct TBulletKind {
  const char* Image;
  double Speed;
  std::int32_t Explosion;
};

constexpr TBulletKind kBulletKinds[] = {
    {"playerpula", 10, 7},
    {"playerpula2", 15, 1},
    {"playerpula3", 7, 6},
};

// Kinds count from 1, so kind 1 is row 0; others give null, and a bullet of such a kind has no
// picture and Speed 0.
const TBulletKind* BulletKind(std::int32_t kind) {
  return kind >= 1 && kind <= 3 ? &kBulletKinds[kind - 1] : nullptr;
}

}  // namespace

std::int32_t BulletExplosionKind(std::int32_t kind) {
  const TBulletKind* bullet = BulletKind(kind);
  return bullet ? bullet->Explosion : -1;
}

TPlayerPula::TPlayerPula(engine::TVornelSprite* engine, double x, double y, std::int32_t kind,
                         double course)
    : TSprite(engine), Kind(kind), Course(course) {
  SetName("playerpula");
  SetPatternIndex(0);
  Collide = true;
  PixelCheck = true;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(120);
  if (const TBulletKind* bullet = BulletKind(kind)) {
    UseImage(*this, bullet->Image);
    Speed = bullet->Speed;
  }
  Angle = static_cast<float>(course);
}

void TPlayerPula::Move(float) {
  if (Kind == 3) {
    if (FrameCounter % 10 == 0) {
      SetPatternIndex(PatternIndex == 1 ? 0 : 1);
      FrameCounter = 0;
    }
    ++FrameCounter;
  }
  // Course 0 gives cosine 1 and sine 0, straight up by Speed; 90 would fly to the right. Y is
  // subtracted because it grows downwards.
  SetY(static_cast<float>(Y - platform::ExactCos(Course * kDegree) * Speed));
  SetX(static_cast<float>(X + platform::ExactSin(Course * kDegree) * Speed));
  SetX(static_cast<float>(X + WorldShift()));
  // The top is the one edge tested, which fits the course of 0 that Fire passes.
  if (Y < -10) Kill();
}

void TPlayerPula::OnCollision(engine::TSprite* other, int, int) {
  const bool bomb = dynamic_cast<TBomb*>(other) != nullptr;
  // Whatever is not listed, an island's back for one, lets the bullet fly on.
  const bool target = bomb || dynamic_cast<TStation*>(other) ||
                      dynamic_cast<TStationPushka*>(other) || dynamic_cast<TMegaStation*>(other) ||
                      dynamic_cast<TEnemyShip*>(other) || dynamic_cast<TIslandPushka*>(other);
  if (!target) return;
  // A meteorite sets off its own explosion when shot, so the bullet adds none there.
  if (!bomb) Explode(BulletExplosionKind(Kind), X, Y);
  Kill();
}
