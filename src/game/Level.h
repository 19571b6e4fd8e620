// Level set-up and difficulty: every level's parameters computed from its number.
#pragma once

#include <cstdint>

// The per-game tuning values of a new game.
void NewGameTuning();
// The pattern roll's change from one level to the next, for k = the new level less one (k >= 1).
// The only tuning a level takes relative to the level before it.
void AdvancePatternRoll(std::int32_t k);
// Writes the level's parameters into the new level's ship and the game's tuning; needs Player.
void SetupLevel();
