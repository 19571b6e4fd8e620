// The world of play: sea layers, planets, the jump gate and the last wall.
// Needs the ship (Space.Player) for the scroll and the shift.
#include "game/World.h"

#include <array>
#include <cmath>

#include "game/GameKit.h"
#include "game/Player.h"

THyper::THyper(engine::TVornelSprite* engine, double centerX, double y) : TSprite(engine) {
  UseImage(*this, "hyper");
  SetName("hyper");
  SetY(static_cast<float>(y));
  SetZ(90);
  SetAlpha(0);
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  SetX(static_cast<float>(centerX - Width / 2.0));
  SetPatternIndex(0);
}

void THyper::Move(float) {
  Angle += 10;
  if (Angle == 360) Angle = 0;
}

TMore::TMore(engine::TVornelSprite* engine, double x, double y, std::int32_t layer)
    : TSprite(engine), Layer(layer) {
  static constexpr std::array<const char*, 3> kImages{"more", "more1", "more2"};
  static constexpr std::array<int, 3> kZ{0, 10, 50};
  const auto index = static_cast<std::size_t>(layer >= 0 && layer <= 2 ? layer : 0);
  UseImage(*this, kImages[index]);
  SetZ(kZ[index]);
  SetName("more");
  SetPatternIndex(0);
  SetX(static_cast<float>(x));
  ExactX = x;
  ExactY = y;
  shownY_ = static_cast<float>(std::floor(y));
  SetY(shownY_);
}

void TMore::Move(float) {
  if (Dead) return;
  // Float sums of the scroll drift apart at the tiles' different heights until, late in a
  // level, a line of background shows between two tiles; the double position does not drift.
  // A position set from outside is taken over.
  if (static_cast<float>(ExactX) != X) ExactX = X;
  if (Y != shownY_) ExactY = Y;
  const double scroll = WorldSpeed();
  const double shift = WorldShift();
  switch (Layer) {
    case 0:
      ExactY += scroll;
      ExactX += 0.5 * shift;
      break;
    case 1:
      ExactY += scroll;
      ExactX += 0.6 * shift;
      break;
    case 2:
      ExactY += 2.5 * scroll;
      ExactX += shift;
      break;
    default:
      break;
  }
  // Three tiles of 599 pixels make one loop.
  if (ExactY > kFieldHeight) ExactY -= 1198 + 599;
  SetX(static_cast<float>(ExactX));
  // Drawing rounds halves away from zero, so a tile at 300.5 and its neighbour at -298.5 would
  // leave a line of background between them: tiles are shown at whole pixels.
  shownY_ = static_cast<float>(std::floor(ExactY));
  SetY(shownY_);
}

TPlanet::TPlanet(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  const int k = Random(11);
  if (k > 3) {
    UseImage(*this, "planets2");
    SetPatternIndex(k - 4);
  } else {
    UseImage(*this, "planets1");
    SetPatternIndex(k);
  }
  SetName("planet");
  FallRate = (Random(10) + 5) / 10.0;
  SetZ(Random(10) + 1);
  SetRed(150);
  SetGreen(150);
  SetBlue(150);
  SetAlpha(255);
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  const auto scale = static_cast<float>(Random(6) / 10.0 + 0.5);
  ScaleX = scale;
  ScaleY = scale;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
}

void TPlanet::Move(float) {
  // The planet that has handed over to its successor must not do so again.
  if (Dead) return;
  SetY(static_cast<float>(Y + WorldSpeed() * FallRate));
  if (Z < 5) {
    SetX(static_cast<float>(X + WorldShift()));
  } else {
    SetX(static_cast<float>(X + WorldShift() * Z / 10));
  }
  if (Y > kFieldHeight) {
    const int x = Random(900) - 100;
    const double y = Y - 1000 - Random(600);
    Engine->Spawn<TPlanet>(x, y);
    Kill();
  }
}

TLastWall::TLastWall(engine::TVornelSprite* engine, std::int32_t y) : TSprite(engine) {
  UseImage(*this, "lastwall");
  SetName("lastwall");
  SetPatternIndex(0);
  Collide = true;
  PixelCheck = true;
  SetX(-300);
  SetY(static_cast<float>(y));
  SetZ(10);
  Visible = false;
}

// What touches the wall reacts; the wall itself never does.
void TLastWall::OnCollision(engine::TSprite*, int, int) {}

void CreateSeaLayers(engine::TVornelSprite* engine) {
  for (const double y : {0.0, -599.0, -1198.0}) engine->Spawn<TMore>(-209, y, 0);
  engine->Spawn<TMore>(-309, 0, 2);
  engine->Spawn<TMore>(-239, -599, 2);
  engine->Spawn<TMore>(-239, -1198, 2);
}

void CreateLevelPlanets(engine::TVornelSprite* engine) {
  for (int i = 0; i < 2; ++i) {
    const int x = Random(900) - 100;
    const int y = -600 - Random(600);
    engine->Spawn<TPlanet>(x, y);
  }
}
