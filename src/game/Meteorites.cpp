// The meteorite field.
#include "game/Meteorites.h"

#include "game/GameKit.h"

TBomb::TBomb(engine::TVornelSprite* engine, double y, std::int32_t kind)
    : TSprite(engine), SpawnY(y), Kind(kind) {}
void TBomb::Move(float) {}
void TBomb::OnCollision(engine::TSprite*, int, int) {}
TBombShleif::TBombShleif(engine::TVornelSprite* engine, double, double, std::int32_t)
    : TSprite(engine) {}
void TBombShleif::Move(float) {}
void SpawnMeteor(double) {}
void PlaceMeteorField() {}
