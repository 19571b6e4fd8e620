// Stations and mega-stations.
#include "game/Stations.h"

TStation::TStation(engine::TVornelSprite* engine, double, double, std::int32_t, std::int32_t,
                   std::int32_t)
    : TSprite(engine) {}
void TStation::Move(float) {}
void TStation::OnCollision(engine::TSprite*, int, int) {}
void TStation::Damage(std::int32_t) {}
void TStation::Fire() {}

TMegaStation::TMegaStation(engine::TVornelSprite* engine, double, double, std::int32_t,
                           std::int32_t, std::int32_t)
    : TSprite(engine) {}
void TMegaStation::Move(float) {}
void TMegaStation::OnCollision(engine::TSprite*, int, int) {}
void TMegaStation::Damage(std::int32_t) {}
void TMegaStation::Fire() {}

TStationPushka::TStationPushka(engine::TVornelSprite* engine, double, double, std::int32_t)
    : TSprite(engine) {}
void TStationPushka::Move(float) {}
void TStationPushka::OnCollision(engine::TSprite*, int, int) {}

TMegaStationPushka::TMegaStationPushka(engine::TVornelSprite* engine, double x, double y,
                                       std::int32_t index)
    : TStationPushka(engine, x, y, index) {}

TFortRound::TFortRound(engine::TVornelSprite* engine, double, double, TStation* owner)
    : TSprite(engine), Owner(owner) {}
void TFortRound::Move(float) {}
void TFortRound::OnCollision(engine::TSprite*, int, int) {}

TMegaStationRound::TMegaStationRound(engine::TVornelSprite* engine, double, double,
                                     TMegaStation* owner)
    : TSprite(engine), Owner(owner) {}
void TMegaStationRound::Move(float) {}
void TMegaStationRound::OnCollision(engine::TSprite*, int, int) {}

void FireCannon(const engine::TSprite&) {}
TStation* SpawnStation() {
  return nullptr;
}
TMegaStation* SpawnMegaStation() {
  return nullptr;
}
