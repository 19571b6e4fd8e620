// The in-game states' rows of the screen table.
#include "game/screens/GameScreens.h"

#include "game/GameKit.h"
#include "game/replay/ReplayHooks.h"
#include "game/replay/ReplayViewer.h"
#include "platform/Messages.h"

namespace {

// Esc pressed through the form like a real key, so that a recorded run holds it.
void PressEsc() {
  Form1->FormKeyDown(platform::VK_ESCAPE);
  Form1->FormKeyUp(platform::VK_ESCAPE);
}

}  // namespace

void CloseBoxInPlay() {
  PressEsc();
}

// Esc means nothing before the level is in play: the quit panel waits for play.
void CloseBoxBeforePlay() {
  if (ViewingReplay()) {
    PressEsc();
  } else {
    Form1->CloseBoxPending = true;
  }
}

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
