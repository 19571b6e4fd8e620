// The game loop: one tick of the game timer in each in-game state.
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

void TForm1::GameTimerTimer() {}

void EnterInGameMenu() { Space.ScreenState = stInGameMenu; }
void LeaveInGameMenu() {}
void EnterPlaying() { Space.ScreenState = stPlaying; }
void LeavePlaying() {}
void EnterGameOver() { Space.ScreenState = stGameOver; }
void LeaveGameOver() {}
void EnterLevelIntro() { Space.ScreenState = stLevelIntro; }
void EnterLevelComplete() { Space.ScreenState = stLevelComplete; }
void LeaveLevelComplete() {}
