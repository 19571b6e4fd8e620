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
