// The screen table and the dispatch of screen changes.
#include "shell/ScreenStates.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/Gamepad.h"
#include "shell/Unit_space.h"

namespace {
std::array<TScreenRoutines, 256> g_screens{};
TScreenRoutine g_newGame = nullptr;

void Run(TScreenRoutine routine) {
  if (routine) routine();
}
}  // namespace

void RegisterScreen(std::uint8_t state, const TScreenRoutines& routines) {
  g_screens[state] = routines;
}

void ClearScreenTable() {
  g_screens.fill({});
  g_newGame = nullptr;
}

void EnterScreen(std::uint8_t state) {
  if (Space.Observers.ScreenEntry) Space.Observers.ScreenEntry(state);
  Run(g_screens[state].Enter);
}

void LeaveScreen(std::uint8_t state) {
  Run(g_screens[state].Leave);
}

namespace {
void SetPadMode() {
  platform::SetGamepadMode(Space.ScreenState == stPlaying ? platform::GamepadMode::Play
                                                          : platform::GamepadMode::Menu);
}
}  // namespace

void TickScreen(std::uint8_t state) {
  // Before and after: a click or a tick may change the state, and the pad follows at once.
  SetPadMode();
  Run(g_screens[state].Tick);
  SetPadMode();
}

void ScreenFocusLost(std::uint8_t state) {
  Run(g_screens[state].FocusLost);
}

void ScreenCloseBox(std::uint8_t state) {
  Run(g_screens[state].CloseBox);
}

bool IsMenuState(std::uint8_t state) {
  switch (state) {
    case stLogo:
    case stMainMenu:
    case stHelp:
    case stOptions:
    case stControls:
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

void RegisterNewGame(TScreenRoutine startNewGame) {
  g_newGame = startNewGame;
}

void RunNewGame() {
  Run(g_newGame);
}

void ClearKeyReleased() {
  Space.KeyReleased.fill(false);
}
