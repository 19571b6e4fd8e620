// The in-game states, one file each, and the way into and out of a game. RegisterGameScreens
// puts the states into the screen table and hands the main menu its new-game routine.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/ScreenStates.h"

TScreenRoutines LevelIntroScreen();
TScreenRoutines PlayingScreen();
TScreenRoutines InGameMenuScreen();
TScreenRoutines GameOverScreen();
TScreenRoutines LevelCompleteScreen();

// The main menu's start button: the menus make way, the game timer takes over, the in-game
// archive is loaded and the first level's intro begins.
void StartNewGame();
// A new game whose first level is `level`, with the difficulty the levels before it would have
// left (the replay runner starts games this way).
void StartNewGameAt(std::int32_t level);
// The game-over screen's two buttons: send the result, or not; either way back to the menus.
void GameOverSend();
void GameOverNoSend();

void RegisterGameScreens();

// Called by the playing state's entry right after the level set-up, before the level's first
// obstacles are placed; empty by default, an empty function removes it.
void SetLevelSetUpObserver(std::function<void()> observer);
