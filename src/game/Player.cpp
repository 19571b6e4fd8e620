// The player's ship and its companion sprites.
#include "game/Player.h"

#include "game/GameKit.h"

TPlayer::TPlayer(engine::TVornelSprite* engine, double x, double y) : TSprite(engine) {
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
}
void TPlayer::Move(float) {}
void TPlayer::MoveRight() {}
void TPlayer::MoveLeft() {}
void TPlayer::Fire() {}
void TPlayer::TakeDamage(std::int32_t) {}
void TPlayer::Heal(std::int32_t) {}

TPlayerGun::TPlayerGun(engine::TVornelSprite* engine, double, double, std::int32_t)
    : TSprite(engine) {}
TPlayerShield::TPlayerShield(engine::TVornelSprite* engine, double, double) : TSprite(engine) {}
void TPlayerShield::Move(float) {}
TShleif::TShleif(engine::TVornelSprite* engine, double, double) : TSprite(engine) {}
void TShleif::Move(float) {}
TShootFire::TShootFire(engine::TVornelSprite* engine, double, double, bool side)
    : TSprite(engine), Side(side) {}
void TShootFire::Move(float) {}
TPlayerPula::TPlayerPula(engine::TVornelSprite* engine, double, double, std::int32_t kind,
                         double course)
    : TSprite(engine), Kind(kind), Course(course) {}
void TPlayerPula::Move(float) {}
void TPlayerPula::OnCollision(engine::TSprite*, int, int) {}
