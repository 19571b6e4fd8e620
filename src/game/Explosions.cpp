// Explosions.
#include "game/Explosions.h"

#include "game/GameKit.h"

void Explode(std::int32_t, double, double) {}

TExplosion::TExplosion(engine::TVornelSprite* engine, double, double, std::int32_t)
    : TSprite(engine) {}
void TExplosion::Move(float) {}
