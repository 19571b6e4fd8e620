// Screen states: the values of ScreenState, and the dispatch of a screen change to the leave
// routine of the old state and the enter routine of the new one.
#pragma once

#include <cstdint>

enum TScreenStateId : std::uint8_t {
  stInGameMenu = 0,
  stLogo = 2,
  stMainMenu = 3,
  stHelp = 5,
  stOptions = 6,
  stHiScores = 7,
  stClearHiScores = 8,
  stExitConfirm = 9,
  stPlaying = 12,
  stGameOver = 13,
  stLevelIntro = 14,
  stLevelComplete = 15,
  stExitScreen = 19,
};

void EnterScreen(std::uint8_t state);
void LeaveScreen(std::uint8_t state);

// States run by the menu timer and by the game timer.
bool IsMenuState(std::uint8_t state);
bool IsGameState(std::uint8_t state);

// Clears all 256 KeyReleased flags (every screen entry does).
void ClearKeyReleased();

// Enter and leave routines of the menu states, with their screens.
void EnterLogo();
void LeaveLogo();
void EnterMainMenu();
void LeaveMainMenu();
void EnterHelp();
void LeaveHelp();
void EnterOptions();
void LeaveOptions();
void EnterHiScores();
void LeaveHiScores();
void EnterClearHiScores();
void LeaveClearHiScores();
void EnterExitConfirm();
void LeaveExitConfirm();
void EnterExitScreen();
// Puts back the settings the options screen found (cancel and Esc), music included.
void RestoreOptions();

// Enter and leave routines of the game states, with the game loop.
void EnterInGameMenu();
void LeaveInGameMenu();
void EnterPlaying();
void LeavePlaying();
void EnterGameOver();
void LeaveGameOver();
void EnterLevelIntro();
void EnterLevelComplete();
void LeaveLevelComplete();
// The game-over screen's two buttons: send the result, or not, and go back to the menus.
void GameOverSend();
void GameOverNoSend();
