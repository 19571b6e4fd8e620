// One reset for the whole program: every layer's state back to a new process's values. The
// state objects are the platform's (PlatformState), the engine's (TEngineState), the text
// layer's (TTextState), the shell's (TShellState: `Space`, the controls, the screen table) and
// the game's (TProgramState in game/GameState.h: `Play` and the replay tap). A test, the replay
// runner's every game and the program start from it.
#pragma once

#include "game/GameState.h"

// The shell's process part (its folder lock) and the back end with its window stay.
void ResetProgram();
