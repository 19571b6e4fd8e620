// The way into a game from the main menu and out of it after game over. Apart from the other
// in-game states so that what drives a game (the replay runner, the table's replay viewer) can
// start one without reaching the screens that ask whether a replay is being watched.
#pragma once

#include <cstdint>

// The main menu's start button: the menus make way, the game timer takes over, the in-game
// archive is loaded and the first level's intro begins.
void StartNewGame();
// A new game whose first level is `level`, with the difficulty the levels before it would have
// left (the replay runner starts games this way).
void StartNewGameAt(std::int32_t level);
// The game-over screen's two buttons: send the result, or not; either way back to the menus.
void GameOverSend();
void GameOverNoSend();
// Offers the finished game's score with `PlayerName` to the table; a placed result is saved at
// once and keeps its replay. True when it was placed. Both buttons come through here.
bool PlaceFinishedGame();
