// Level set-up and difficulty: every level's parameters computed from its number.
#pragma once

// The per-game tuning values of a new game.
void NewGameTuning();
// Writes the level's parameters into the new level's ship and the game's tuning; needs Player.
void SetupLevel();
