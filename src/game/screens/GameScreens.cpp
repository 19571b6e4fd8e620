// The in-game states' rows of the screen table.
#include "game/screens/GameScreens.h"

#include "game/GameKit.h"
#include "game/replay/ReplayHooks.h"

// The quit panel and the game-over panel already ask their question: the close box adds none.
void RegisterGameScreens() {
  RegisterScreen(stLevelIntro, LevelIntroScreen);
  RegisterScreen(stPlaying, PlayingScreen);
  RegisterScreen(stInGameMenu, InGameMenuScreen);
  RegisterScreen(stGameOver, GameOverScreen);
  RegisterScreen(stLevelComplete, LevelCompleteScreen);
  RegisterNewGame(StartNewGame);
  InstallReplayHooks();
}
