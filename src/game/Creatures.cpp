// Fish schools and birds: their spawners and their drift across the field.
// Needs the ship (Space.Player) for the shift and the level's fish and bird counters.
#include "game/Creatures.h"

#include <cmath>

#include "game/GameKit.h"
#include "game/Player.h"

namespace {

void Shift(engine::TSprite& sprite) {
  if (Space.Player) sprite.SetX(static_cast<float>(sprite.X + Space.Player->WorldShiftX));
}

}  // namespace

TFish::TFish(engine::TVornelSprite* engine) : TSprite(engine) {
  UseImage(*this, "fish");
  SetName("fish");
  ScaleX = static_cast<float>(Random(10) / 10.0 + 1);
  ScaleY = static_cast<float>(Random(10) / 10.0 + 1);
  SetPatternIndex(0);
  Rise = Random(8) / 10.0;
  SetX(static_cast<float>(Random(900) - 100));
  SetY(static_cast<float>(Random(600)));
  SetZ(80);
  SetAlpha(Random(120) + 100);
  Life = Random(100) + 100;
}

void TFish::Move(float) {
  if (Dead) return;
  if (Age % 10 == 0) SetPatternIndex(PatternIndex + 1 == 6 ? 0 : PatternIndex + 1);
  SetY(static_cast<float>(Y - Rise));
  Shift(*this);
  Age += 1;
  SetAlpha(Alpha > 0 ? Alpha - 1 : 0);
  if (Age == Life) {
    Kill();
    if (TPlayer* player = Space.Player) {
      player->FishCount -= 1;
      if (player->FishCount == 0) player->FishActive = false;
    }
  }
}

TPtitsa::TPtitsa(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  UseImage(*this, "kometa");
  SetName("ptitsa");
  SetPatternIndex(0);
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(300);
  Counter = 0;
}

void TPtitsa::Move(float) {
  // A bird that has left is counted out once only.
  if (Dead) return;
  SetY(Y - 0.5f);
  Shift(*this);
  Counter += 1;
  if (Counter % 20 == 0) {
    SetPatternIndex(PatternIndex + 1 == 15 ? 0 : PatternIndex + 1);
    Counter = 0;
  }
  if (Y < -100) {
    Kill();
    Space.BirdCount -= 1;
  }
}

void SpawnBirds() {
  const TPlayer* player = Space.Player;
  if (!player || player->BirdLimit <= 0 || Space.BirdCount >= player->BirdLimit) return;
  // Halves go to the even neighbour (the default rounding mode).
  const auto odds = static_cast<int>(std::nearbyint(1000.0 / player->BirdLimit));
  if (Random(odds) != 1) return;
  const int x = Random(650);
  Sprites().Spawn<TPtitsa>(x, 800);
  Space.BirdCount += 1;
}

void SpawnFish() {
  TPlayer* player = Space.Player;
  if (!player || player->FishActive || Random(700) != 1) return;
  const int n = Random(5) + 1;
  for (int i = 0; i < n; ++i) {
    player->FishCount += 1;
    player->FishActive = true;
    Sprites().Spawn<TFish>();
  }
}

void ResetCreatures() {
  Space.BirdCount = 0;
}
