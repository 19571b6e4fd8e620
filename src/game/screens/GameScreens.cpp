// The in-game states' rows of the screen table.
#include "game/screens/GameScreens.h"

#include "game/ReplayRecorder.h"

void RegisterGameScreens() {
  RegisterScreen(stLevelIntro, LevelIntroScreen());
  RegisterScreen(stPlaying, PlayingScreen());
  RegisterScreen(stInGameMenu, InGameMenuScreen());
  RegisterScreen(stGameOver, GameOverScreen());
  RegisterScreen(stLevelComplete, LevelCompleteScreen());
  RegisterNewGame(StartNewGame);
  InstallReplayHooks();
}
