// Islands and their cannons.
#include "game/Islands.h"

TIslandBack::TIslandBack(engine::TVornelSprite* engine, double, double) : TSprite(engine) {}
TIslandBack::~TIslandBack() = default;
void TIslandBack::Move(float) {}
void TIslandBack::OnCollision(engine::TSprite*, int, int) {}

TIslandRound::TIslandRound(engine::TVornelSprite* engine, double, double) : TSprite(engine) {}
TIslandRound::~TIslandRound() = default;
void TIslandRound::Move(float) {}
void TIslandRound::OnCollision(engine::TSprite*, int, int) {}

TIslandPushka::TIslandPushka(engine::TVornelSprite* engine, double, double, std::int32_t index)
    : TSprite(engine), Index(index) {}
TIslandPushka::~TIslandPushka() = default;
void TIslandPushka::Move(float) {}
void TIslandPushka::OnCollision(engine::TSprite*, int, int) {}

void MakeIsland(std::int32_t, double, double) {}
void FireIslandCannons() {}
void TickIslandCannons() {}
void ClearIslandRecord() {}
