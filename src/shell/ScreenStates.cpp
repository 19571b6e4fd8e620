// Dispatch of screen changes.
#include "shell/ScreenStates.h"

#include <cstdio>
#include <cstdlib>

#include "shell/Unit_space.h"

void EnterScreen(std::uint8_t state) {
  // End-to-end tests follow the screens through this trace.
  static const bool trace = std::getenv("ZV_TRACE_STATES") != nullptr;
  if (trace) {
    std::printf("state %d\n", state);
    std::fflush(stdout);
  }
  switch (state) {
    case stInGameMenu:
      EnterInGameMenu();
      break;
    case stLogo:
      EnterLogo();
      break;
    case stMainMenu:
      EnterMainMenu();
      break;
    case stHelp:
      EnterHelp();
      break;
    case stOptions:
      EnterOptions();
      break;
    case stHiScores:
      EnterHiScores();
      break;
    case stClearHiScores:
      EnterClearHiScores();
      break;
    case stExitConfirm:
      EnterExitConfirm();
      break;
    case stPlaying:
      EnterPlaying();
      break;
    case stGameOver:
      EnterGameOver();
      break;
    case stLevelIntro:
      EnterLevelIntro();
      break;
    case stLevelComplete:
      EnterLevelComplete();
      break;
    case stExitScreen:
      EnterExitScreen();
      break;
    default:
      break;
  }
}

void LeaveScreen(std::uint8_t state) {
  switch (state) {
    case stInGameMenu:
      LeaveInGameMenu();
      break;
    case stLogo:
      LeaveLogo();
      break;
    case stMainMenu:
      LeaveMainMenu();
      break;
    case stHelp:
      LeaveHelp();
      break;
    case stOptions:
      LeaveOptions();
      break;
    case stHiScores:
      LeaveHiScores();
      break;
    case stClearHiScores:
      LeaveClearHiScores();
      break;
    case stExitConfirm:
      LeaveExitConfirm();
      break;
    case stPlaying:
      LeavePlaying();
      break;
    case stGameOver:
      LeaveGameOver();
      break;
    case stLevelComplete:
      LeaveLevelComplete();
      break;
    // The level intro has nothing to tear down, and the exit screen is never left.
    default:
      break;
  }
}

bool IsMenuState(std::uint8_t state) {
  switch (state) {
    case stLogo:
    case stMainMenu:
    case stHelp:
    case stOptions:
    case stHiScores:
    case stClearHiScores:
    case stExitConfirm:
    case stExitScreen:
      return true;
    default:
      return false;
  }
}

bool IsGameState(std::uint8_t state) {
  switch (state) {
    case stInGameMenu:
    case stPlaying:
    case stGameOver:
    case stLevelIntro:
    case stLevelComplete:
      return true;
    default:
      return false;
  }
}

void ClearKeyReleased() {
  Space.KeyReleased.fill(false);
}
