// The head-up display.
#include "game/Hud.h"

#include "game/GameKit.h"

TBlood::TBlood(engine::TVornelSprite* engine) : TSprite(engine) {}
TBloodBack::TBloodBack(engine::TVornelSprite* engine) : TSprite(engine) {}
void DrawHud() {}
