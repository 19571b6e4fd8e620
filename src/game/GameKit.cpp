// Shared helpers of the objects of play.
#include "game/GameKit.h"

#include <cmath>

#include "engine/VornelImageList.h"
#include "game/Player.h"

bool UseImage(engine::TSprite& sprite, const std::string& name) {
  // With no form or no image list the result is the same as for a missing picture: false, and the
  // sprite untouched.
  if (!Form1 || !Form1->VornelImageList1) return false;
  engine::TImageListItem* image = Form1->VornelImageList1->Find(name);
  if (!image) return false;
  sprite.SetImage(image);
  return true;
}

void PlayGameSound(const std::string& name) {
  if (!Space.SoundOn) return;
  // The observer comes before the form check, so a run without a form still reports its sounds;
  // with sound off neither hears anything.
  if (Play.Observers.Sound) Play.Observers.Sound(name);
  if (Form1) Form1->PlaySound(name);
}

void AddScore(std::int32_t delta, const char* cause) {
  Space.Score += delta;
  if (Play.Observers.Score) Play.Observers.Score(delta, cause, Space.Score);
}

void CountEnemyDown() {
  Play.LevelFigures.EnemiesDown += 1;
}

void ChangeLives(std::int32_t delta) {
  Space.Lives += delta;
  OnLifeChanged();
}

void OnLifeChanged() {
  if (Play.Observers.Lives) Play.Observers.Lives(Space.Lives);
}

std::int32_t RoundHalfEven(double value) {
  // In the default rounding mode nearbyint sends halves to the even side: 2.5 gives 2 and 3.5
  // gives 4.
  return static_cast<std::int32_t>(std::nearbyint(value));
}

double WorldShift() {
  return Space.Player ? Space.Player->WorldShiftX : 0.0;
}

double WorldSpeed() {
  return Space.Player ? Space.Player->Speed : 0.0;
}
