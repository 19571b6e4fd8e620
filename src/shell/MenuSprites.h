// Sprites of the menus: panels, lights, the turning star field, the drifting planet, the text
// ticker, the prize icons of the help page and the mouse cursor. None of them fights.
#pragma once

#include <cstdint>
#include <string>

#include "engine/VornelSprite.h"

// A plain sprite showing one picture at a fixed place; the screens move and fade it.
class TMenuScreen : public engine::TSprite {
 public:
  TMenuScreen(engine::TVornelSprite* engine, double x, double y, int z,
              const std::string& imageName, const std::string& spriteName, int alpha, bool visible);
};

// A decorative light that flashes at random moments.
class TLight : public engine::TSprite {
 public:
  TLight(engine::TVornelSprite* engine, double x, double y, std::int32_t kind);
  void Move(float factor) override;

  bool Flashing = false;
  std::int32_t Counter = 0;
  std::int32_t FlashLeft = 0;
  std::int32_t NextFlash = 0;
};

// One tile of the slowly turning star field behind the menus.
class TTitleSpace : public engine::TSprite {
 public:
  TTitleSpace(engine::TVornelSprite* engine, double x, double y, std::int32_t layer);
  void Move(float factor) override;

  // The side of the square a strip covers on the screen, whatever the size of its picture.
  static constexpr int kStripSide = 1536;

  std::int32_t Layer = 0;
};

// The planet drifting down behind the menus; it replaces itself below the field.
class TMenuPlanet : public engine::TSprite {
 public:
  TMenuPlanet(engine::TVornelSprite* engine, double x, double y);
  void Move(float factor) override;

  double FallRate = 0;
  double Drift = 0;
};

// The text ticker of the menus: a ring of characters of which the first 41 show, advancing one
// character at a time (wide characters wait longer).
class TRunningString : public engine::TSprite {
 public:
  explicit TRunningString(engine::TVornelSprite* engine);
  void Move(float factor) override;

  std::string Ring;    // Windows-1251
  std::string Window;  // the first 41 characters of Ring
  char ShiftedChar = ' ';
  std::int32_t WidthW = 1;
  std::int32_t WidthFirst = 1;
  std::int32_t Counter = 0;
};

class TMenuPriz : public engine::TSprite {
 public:
  TMenuPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t kind);
  void Move(float factor) override;

  std::int32_t FrameCounter = 0;
  std::int32_t LastPattern = 8;
  std::int32_t FrameDelay = 6;
};

class TCursor : public engine::TSprite {
 public:
  explicit TCursor(engine::TVornelSprite* engine);
  void Move(float factor) override;

  std::int32_t FrameCounter = 0;

 private:
  void FollowPointer();
};

// Picture of the current image list by name, or nullptr.
engine::TImageListItem* FindImage(const std::string& name);
