// The head-up display: the captions of level, score, lives and health, and the health bar.
#pragma once

#include "engine/VornelSprite.h"

class TBloodBack;

// The health bar; its picture's tile width follows the ship's health.
class TBlood : public engine::TSprite {
 public:
  explicit TBlood(engine::TVornelSprite* engine);

  engine::TSpriteRef<TBloodBack> Back;
};

class TBloodBack : public engine::TSprite {
 public:
  explicit TBloodBack(engine::TVornelSprite* engine);
};

// Shows or hides the bar with its frame.
void ShowHealthBar(bool visible);

// Draws the captions with VornelFont1, between scene begin and end, after the sprites.
void DrawHud();
