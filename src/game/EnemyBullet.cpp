// The bullet of enemy ships and cannons: flies along its course, drifts with the world, and hurts
// the ship (or only bursts on the shield).
#include "game/EnemyBullet.h"

#include <cmath>
#include <numbers>

#include "game/Explosions.h"
#include "game/GameKit.h"
#include "game/Meteorites.h"
#include "game/Player.h"
#include "platform/ExactMath.h"
#include "platform/Geometry.h"

namespace {

// Builds a bullet from a kind index and moves it along a fixed course, carried by the world's
// scroll and shift, until it leaves the field or hits something. The kind picks picture and damage
// from one table; a kind outside 0 to 2 gets neither, yet still flies and collides. A hit ends in
// Kill, with a burst except against a bomb.
struct TFortPulaKind {
  const char* Image;
  std::int32_t Damage;
};

constexpr TFortPulaKind kFortPulaKinds[] = {
    {"enemyshot1", 5}, {"enemyshot2", 7}, {"enemyshot3", 12}};

const TFortPulaKind* FortPulaKind(std::int32_t kind) {
  return kind >= 0 && kind <= 2 ? &kFortPulaKinds[kind] : nullptr;
}

using platform::kDegree;

}  // namespace

TFortPula::TFortPula(engine::TVornelSprite* engine, double x, double y, double course, double speed,
                     std::int32_t kind)
    : TSprite(engine) {
  if (const TFortPulaKind* bullet = FortPulaKind(kind)) UseImage(*this, bullet->Image);
  Kind = kind;
  FrameCounter = 0;
  SetName("fortpula");
  SetPatternIndex(0);
  Collide = true;
  PixelCheck = true;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(120);
  Speed = 2 * speed;
  Course = course;
  // The turn is counted from straight up: course 90 gives 0, course -90 gives 180.
  Angle = static_cast<float>(90 - course);
}

void TFortPula::Move(float) {
  if (Kind == 2) {
    ++FrameCounter;
    if (FrameCounter % 10 == 0) SetPatternIndex(PatternIndex == 0 ? 1 : 0);
  }
  // Y grows downward, so the sine is subtracted: course -90 at Speed 4 adds 4 to Y.
  SetY(static_cast<float>(Y - platform::ExactSin(Course * kDegree) * Speed + WorldSpeed()));
  SetX(static_cast<float>(X + platform::ExactCos(Course * kDegree) * Speed));
  SetX(static_cast<float>(X + WorldShift()));
  if (Y < -10 || X > kFieldWidth || Y > kFieldHeight || X < -10) Kill();
}

void TFortPula::OnCollision(engine::TSprite* other, int x, int y) {
  if (dynamic_cast<TBomb*>(other)) {
    Kill();
    return;
  }
  // While Play.Invulnerable is set, the ship does not stop the bullet either.
  if (auto* player = dynamic_cast<TPlayer*>(other); player && !Play.Invulnerable) {
    Explode(1, X + x, Y + y);
    if (const TFortPulaKind* bullet = FortPulaKind(Kind)) player->TakeDamage(bullet->Damage);
    Kill();
  }
  if (dynamic_cast<TPlayerShield*>(other)) {
    Explode(1, X + x, Y + y);
    Kill();
  }
}
