// Screen states: the values of ScreenState and the screen table. Every state has an enter, a
// tick and a leave routine; the menu screens and the in-game states register theirs by explicit
// calls at start-up (RegisterMenuScreens, RegisterGameScreens), so the shell never needs to know
// the game. A change of screen is LeaveScreen(old) then EnterScreen(new).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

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
  stControls = 20,
};

using TScreenRoutine = void (*)();

// A screen: one state's behaviour, with whatever it keeps while it is shown as its members. The
// table makes a new one when the state is entered and lets it go once it is left (at the next
// tick, so a screen may leave itself from its tick or a button of its page). FocusLost runs when
// the main window loses the focus while the state is current; CloseBox when the window's close box
// is used and the window refuses to close (everywhere but the exit screen): the screen leads the
// player into the way out instead; Terminate when the system ends the program (a termination
// signal) while the state is current, before the settings are saved: the screen keeps what the
// player has earned. What a screen does not override does nothing.
class TScreen {
 public:
  virtual ~TScreen() = default;
  virtual void Enter() {}
  virtual void Tick() {}
  virtual void Leave() {}
  virtual void FocusLost() {}
  virtual void CloseBox() {}
  virtual void Terminate() {}
};

using TScreenFactory = std::unique_ptr<TScreen> (*)();

// Fills the table's row of `state`; a second call for the same state replaces the first.
void RegisterScreen(std::uint8_t state, TScreenFactory factory);
template <class TKind>
void RegisterScreen(std::uint8_t state) {
  RegisterScreen(state, [] { return std::unique_ptr<TScreen>(std::make_unique<TKind>()); });
}
// The screen shown of `state`, or nullptr while it has none (never entered, or left).
TScreen* ShownScreen(std::uint8_t state);

// `Space.Observers.ScreenEntry` sees the state before its enter routine runs.
void EnterScreen(std::uint8_t state);
void LeaveScreen(std::uint8_t state);
// One tick of the state's screen; the timer that runs the state calls it. Game controllers
// steer while the level is in play and point and click in every other state.
void TickScreen(std::uint8_t state);
void ScreenFocusLost(std::uint8_t state);
void ScreenCloseBox(std::uint8_t state);
void ScreenTerminate(std::uint8_t state);

// States run by the menu timer and by the game timer.
bool IsMenuState(std::uint8_t state);
bool IsGameState(std::uint8_t state);

// The main menu's start button: runs the new-game routine the game registered.
void RegisterNewGame(TScreenRoutine startNewGame);
void RunNewGame();

// Clears all 256 KeyReleased flags (every screen entry does).
void ClearKeyReleased();
