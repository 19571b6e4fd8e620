// Sprites of the menus.
#include "shell/MenuSprites.h"

#include <cmath>

#include "engine/VornelFont.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "platform/App.h"
#include "shell/Unit_space.h"

namespace {
void UseImage(engine::TSprite& sprite, const std::string& name) {
  if (engine::TImageListItem* image = FindImage(name)) sprite.SetImage(image);
}

int TickerWidth(const std::string& text) {
  if (!Form1 || !Form1->VornelFont2) return 1;
  return Form1->VornelFont2->TextWidth(text);
}
}  // namespace

engine::TImageListItem* FindImage(const std::string& name) {
  if (!Form1 || !Form1->VornelImageList1) return nullptr;
  return Form1->VornelImageList1->Find(name);
}

TMenuScreen::TMenuScreen(engine::TVornelSprite* engine, double x, double y, int z,
                         const std::string& imageName, const std::string& spriteName, int alpha,
                         bool visible)
    : TSprite(engine) {
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(z);
  UseImage(*this, imageName);
  SetAlpha(alpha);
  Visible = visible;
  SetName(spriteName);
}

TLight::TLight(engine::TVornelSprite* engine, double x, double y, std::int32_t kind)
    : TSprite(engine) {
  UseImage(*this, "light" + std::to_string(kind));
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetName("light");
  Visible = false;
  SetZ(700);
  Counter = 0;
  NextFlash = Random(600);
  FlashLeft = 0;
  Flashing = false;
  SetPatternIndex(0);
}

void TLight::Move(float) {
  Counter += 1;
  // A drawn wait of 0 is already over: the light flashes on its next move.
  if (!Flashing && Counter >= NextFlash) {
    FlashLeft = Random(35) + 5;
    Flashing = true;
    Visible = true;
  }
  if (Flashing) {
    FlashLeft -= 1;
    if (FlashLeft == 0) {
      NextFlash = Random(500) + 1;
      Flashing = false;
      Counter = 0;
      Visible = false;
    }
  }
}

TTitleSpace::TTitleSpace(engine::TVornelSprite* engine, double x, double y, std::int32_t layer)
    : TSprite(engine), Layer(layer) {
  UseImage(*this, layer == 0 ? "more" : "more1");
  SetZ(layer == 0 ? 0 : 10);
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  SetName("titlespace");
  SetPatternIndex(0);
  // A picture smaller than the strip is drawn enlarged about its centre, which stays where the
  // strip's centre is: the field's sky costs a fraction of the texture memory.
  if (Image && Image->TileWidth > 0 && Image->TileHeight > 0 &&
      (Image->TileWidth < kStripSide || Image->TileHeight < kStripSide)) {
    ScaleX = static_cast<float>(kStripSide) / Image->TileWidth;
    ScaleY = static_cast<float>(kStripSide) / Image->TileHeight;
    DrawOffsetX = (kStripSide - Image->TileWidth) / 2.0f;
    DrawOffsetY = (kStripSide - Image->TileHeight) / 2.0f;
    SetWidth(kStripSide);
    SetHeight(kStripSide);
    Image->SetInkCell(static_cast<int>(engine::TImageListItem::kDefaultInkCell / ScaleX));
  }
}

void TTitleSpace::Move(float) {
  Angle += Layer == 0 ? 0.12f : 0.24f;
}

TMenuPlanet::TMenuPlanet(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  UseImage(*this, "planets2");
  SetPatternIndex(Random(8));
  SetName("planet");
  FallRate = (Random(4) + 1) / 10.0;
  Drift = (Random(11) - 5) / 10.0;
  SetZ(15);
  SetAlpha(255);
  SetRed(150);
  SetGreen(150);
  SetBlue(150);
  RotationCenterX = 0.5f;
  RotationCenterY = 0.5f;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
}

void TMenuPlanet::Move(float) {
  SetY(static_cast<float>(Y + 2 * FallRate));
  SetX(static_cast<float>(X + Drift));
  // A killed planet keeps moving until the dead are removed, which the menus do only when they
  // change screens: it must hand over to its successor once, not on every tick.
  if (Y > 600 && !Dead) {
    // The successor starts wholly above the field, so it drifts in rather than pops up; X is
    // drawn before Y, in that order on every compiler.
    const double x = Random(700);
    const double y = -Height - Random(500);
    Engine->Spawn<TMenuPlanet>(x, y);
    Kill();
  }
}

TRunningString::TRunningString(engine::TVornelSprite* engine) : TSprite(engine) {
  Ring = std::string(41, ' ') + std::string(120, ' ');
  Window = Ring.substr(0, 41);
  WidthW = std::max(1, TickerWidth("W"));
  WidthFirst = TickerWidth(" ");
  Counter = 0;
  Visible = false;
}

void TRunningString::Move(float) {
  // Characters narrower than a ninth of "W" would make the divisor 0; they wait one frame.
  const int step = std::max(1, static_cast<int>(std::nearbyint(9.0 * WidthFirst / WidthW)));
  if (Counter % step == 0) {
    ShiftedChar = Ring.front();
    Ring.erase(0, 1);
    Ring += ShiftedChar;
    Window = Ring.substr(0, 41);
    WidthFirst = TickerWidth(std::string(1, Ring.front()));
    Counter = 0;
  }
  Counter += 1;
}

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
  const platform::FieldPoint pointer = platform::Application::Instance().PointerOnField(800, 600);
  SetX(static_cast<float>(pointer.x));
  SetY(static_cast<float>(pointer.y));
}

void TCursor::Move(float) {
  if (FrameCounter % 10 == 0) SetPatternIndex(PatternIndex >= 4 ? 0 : PatternIndex + 1);
  FrameCounter += 1;
  FollowPointer();
}
