// The world of play.
#include "game/World.h"

#include "game/GameKit.h"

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

TMore::TMore(engine::TVornelSprite* engine, double, double, std::int32_t layer)
    : TSprite(engine), Layer(layer) {}
void TMore::Move(float) {}

TPlanet::TPlanet(engine::TVornelSprite* engine, double, double) : TSprite(engine) {}
void TPlanet::Move(float) {}

TLastWall::TLastWall(engine::TVornelSprite* engine, std::int32_t) : TSprite(engine) {}
void TLastWall::OnCollision(engine::TSprite*, int, int) {}
