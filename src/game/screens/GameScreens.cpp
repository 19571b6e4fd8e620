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

// In play the close box opens the quit panel as Esc does; a replay being watched is left as
// Esc leaves it.
void CloseBoxInPlay() {
  PressEsc();
}

// Esc means nothing before the level is in play (its intro, the end of the one before): the
// quit panel opens as soon as play begins.
void CloseBoxBeforePlay() {
  if (ViewingReplay()) {
    PressEsc();
  } else {
    Form1->CloseBoxPending = true;
  }
}

TScreenRoutines WithCloseBox(TScreenRoutines routines, TScreenRoutine closeBox) {
  routines.CloseBox = closeBox;
  return routines;
}

}  // namespace

// The quit panel and the game-over panel already ask their question: the close box adds none.
void RegisterGameScreens() {
  RegisterScreen(stLevelIntro, WithCloseBox(LevelIntroScreen(), CloseBoxBeforePlay));
  RegisterScreen(stPlaying, WithCloseBox(PlayingScreen(), CloseBoxInPlay));
  RegisterScreen(stInGameMenu, InGameMenuScreen());
  RegisterScreen(stGameOver, GameOverScreen());
  RegisterScreen(stLevelComplete, WithCloseBox(LevelCompleteScreen(), CloseBoxBeforePlay));
  RegisterNewGame(StartNewGame);
  InstallReplayHooks();
}
