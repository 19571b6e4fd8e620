// The in-game states, one file each (the way into and out of a game is NewGame.h).
// RegisterGameScreens puts the states into the screen table and hands the main menu its
// new-game routine.
#pragma once

#include <cstdint>
#include <functional>

#include "game/screens/NewGame.h"
#include "shell/ScreenStates.h"

TScreenRoutines LevelIntroScreen();
TScreenRoutines PlayingScreen();
TScreenRoutines InGameMenuScreen();
TScreenRoutines GameOverScreen();
TScreenRoutines LevelCompleteScreen();

void RegisterGameScreens();

