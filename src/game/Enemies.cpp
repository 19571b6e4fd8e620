// Enemy ships and their bullet sensor.
#include "game/Enemies.h"

TEnemyShip::TEnemyShip(engine::TVornelSprite* engine, double, double, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t, double)
    : TSprite(engine) {}
void TEnemyShip::Move(float) {}
void TEnemyShip::OnCollision(engine::TSprite*, int, int) {}
void TEnemyShip::StepPattern() {}
void TEnemyShip::Damage(std::int32_t) {}
void TEnemyShip::Fire() {}

TScanArea::TScanArea(engine::TVornelSprite* engine, double, double, std::int32_t)
    : TSprite(engine) {}
void TScanArea::OnCollision(engine::TSprite*, int, int) {}
