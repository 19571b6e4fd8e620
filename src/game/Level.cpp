// Level set-up and difficulty.
#include "game/Level.h"

#include "game/GameKit.h"

void NewGameTuning() {}
void SetupLevel() {}
