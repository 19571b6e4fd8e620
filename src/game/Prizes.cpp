// Prize icons and the cursor.
#include "game/Prizes.h"

#include <string>

#include "game/Scenery.h"
#include "platform/Backend.h"
#include "shell/Unit_space.h"

TMenuPriz::TMenuPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t kind)
    : TSprite(engine) {
  SetPatternIndex(0);
  if (engine::TImageListItem* image = FindImage("priz" + std::to_string(kind))) SetImage(image);
  SetName("priz");
  FrameDelay = kind == 7 ? 10 : 6;
  LastPattern = kind == 7 ? 5 : 8;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(120);
  FrameCounter = 0;
}

void TMenuPriz::Move(float) {
  if (FrameCounter % FrameDelay == 0) {
    SetPatternIndex(PatternIndex >= LastPattern ? 0 : PatternIndex + 1);
    FrameCounter = 0;
  }
  FrameCounter += 1;
}

TCursor::TCursor(engine::TVornelSprite* engine) : TSprite(engine) {
  if (engine::TImageListItem* image = FindImage("cursor")) SetImage(image);
  SetName("cursor");
  SetPatternIndex(0);
  Collide = true;
  PixelCheck = true;
  FollowPointer();
  SetZ(500);
  FrameCounter = 0;
}

// The pointer's position on the field: the desktop position made relative to the field's
// corner and scaled to the 800x600 field, so the picture's tip sits on the real pointer in a
// window, in full screen and in a resized window alike.
void TCursor::FollowPointer() {
  const platform::Backend& backend = platform::CurrentBackend();
  const platform::Point pointer = backend.CursorDesktopPos();
  const platform::Point origin = backend.ClientOrigin();
  const platform::Point client = backend.ClientSize();
  const double scaleX = client.x > 0 ? 800.0 / client.x : 1.0;
  const double scaleY = client.y > 0 ? 600.0 / client.y : 1.0;
  SetX(static_cast<float>((pointer.x - origin.x) * scaleX));
  SetY(static_cast<float>((pointer.y - origin.y) * scaleY));
}

void TCursor::Move(float) {
  if (FrameCounter % 10 == 0) SetPatternIndex(PatternIndex >= 4 ? 0 : PatternIndex + 1);
  FrameCounter += 1;
  FollowPointer();
}
