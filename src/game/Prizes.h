// Prizes and the cursor: the animated prize icons of the help page and the mouse cursor sprite
// of the menus and result screens.
#pragma once

#include <cstdint>

#include "engine/VornelSprite.h"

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
