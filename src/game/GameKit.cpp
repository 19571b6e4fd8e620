// Shared helpers of the objects of play.
#include "game/GameKit.h"

#include <cmath>

#include "engine/VornelImageList.h"
#include "game/Player.h"

bool UseImage(engine::TSprite& sprite, const std::string& name) {
  if (!Form1 || !Form1->VornelImageList1) return false;
  engine::TImageListItem* image = Form1->VornelImageList1->Find(name);
  if (!image) return false;
  sprite.SetImage(image);
  return true;
}

std::function<void(const std::string&)> SoundObserver;

void PlayGameSound(const std::string& name) {
  if (!Space.SoundOn) return;
  if (SoundObserver) SoundObserver(name);
  if (Form1) Form1->PlaySound(name);
}

std::function<void(std::int32_t, const char*, std::int32_t)> ScoreObserver;
std::function<void(std::int32_t)> LivesObserver;

void AddScore(std::int32_t delta, const char* cause) {
  Space.Score += delta;
  if (ScoreObserver) ScoreObserver(delta, cause, Space.Score);
}

void ChangeLives(std::int32_t delta) {
  Space.Lives += delta;
  OnLifeChanged();
}

void OnLifeChanged() {
  if (LivesObserver) LivesObserver(Space.Lives);
}

std::int32_t RoundHalfEven(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

double WorldShift() {
  return Space.Player ? Space.Player->WorldShiftX : 0.0;
}

double WorldSpeed() {
  return Space.Player ? Space.Player->Speed : 0.0;
}
