// The enemy bullet.
#include "game/EnemyBullet.h"

#include "game/GameKit.h"

TFortPula::TFortPula(engine::TVornelSprite* engine, double, double, double course, double speed,
                     std::int32_t kind)
    : TSprite(engine), Speed(2 * speed), Course(course), Kind(kind) {}
void TFortPula::Move(float) {}
void TFortPula::OnCollision(engine::TSprite*, int, int) {}
