// The in-game states, one file each (the way into and out of a game is NewGame.h).
// RegisterGameScreens puts the states into the screen table and hands the main menu its
// new-game routine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/screens/NewGame.h"
#include "shell/ScreenStates.h"

std::unique_ptr<TScreen> LevelIntroScreen();
std::unique_ptr<TScreen> PlayingScreen();
std::unique_ptr<TScreen> InGameMenuScreen();
std::unique_ptr<TScreen> GameOverScreen();
std::unique_ptr<TScreen> LevelCompleteScreen();

// The close box in play opens the quit panel as Esc does (a replay being watched is left as Esc
// leaves it); before the level is in play (its intro, the end of the one before) the panel
// opens as soon as play begins.
void CloseBoxInPlay();
void CloseBoxBeforePlay();

void RegisterGameScreens();
