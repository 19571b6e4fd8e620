// Fish and birds.
#include "game/Creatures.h"

TFish::TFish(engine::TVornelSprite* engine) : TSprite(engine) {}
void TFish::Move(float) {}

TPtitsa::TPtitsa(engine::TVornelSprite* engine, double, double) : TSprite(engine) {}
void TPtitsa::Move(float) {}

void SpawnBirds() {}
void SpawnFish() {}
void ResetCreatures() {}
