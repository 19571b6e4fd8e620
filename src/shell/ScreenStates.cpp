// The screen table and the dispatch of screen changes.
#include "shell/ScreenStates.h"

#include <array>
#include <utility>

#include "engine/VornelGUI.h"
#include "platform/Gamepad.h"
#include "shell/MenuSprites.h"
#include "shell/Unit_space.h"

namespace {
std::array<TScreenRoutines, 256> g_screens{};
TScreenRoutine g_newGame = nullptr;

void Run(TScreenRoutine routine) {
  if (routine) routine();
}

// A screen counts as settled once its panel and its widgets have stood still, the same ones,
// for a quarter of a second: what slides in has arrived, so a click lands where it is aimed.
// The ScreenSettled observer hears of it once an entry.
constexpr int kSettledTicks = 15;
struct Settling {
  std::uint64_t look = 0;
  int stillTicks = 0;
  bool told = false;
} g_settling;

std::uint64_t Mix(std::uint64_t hash, std::int64_t value) {
  return (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull;
}

std::uint64_t LookOfScreen() {
  std::uint64_t hash = 14695981039346656037ull;
  if (!Form1) return hash;
  TForm1& form = *Form1;
  if (const TMenuScreen* panel = form.MenuScreen) {
    hash = Mix(hash, static_cast<std::int64_t>(panel->X));
    hash = Mix(hash, static_cast<std::int64_t>(panel->Y));
  }
  if (form.VornelGUI1) {
    for (const engine::TVornelGUIComponent* widget : form.VornelGUI1->Components) {
      if (!widget) continue;  // a freed widget's slot
      hash = Mix(hash, widget->X);
      hash = Mix(hash, widget->Y);
      hash = Mix(hash, (widget->Visible ? 2 : 0) + (widget->Enabled ? 1 : 0));
    }
  }
  return hash;
}

void NoteSettling(std::uint8_t state) {
  if (g_settling.told) return;
  const std::uint64_t look = LookOfScreen();
  // The game-over panel rests a while before it asks for the name: still on its way.
  const bool onItsWay = Space.GameOverSliding;
  g_settling.stillTicks = look == g_settling.look && !onItsWay ? g_settling.stillTicks + 1 : 0;
  g_settling.look = look;
  if (g_settling.stillTicks < kSettledTicks) return;
  g_settling.told = true;
  Space.Observers.ScreenSettled(state);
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
  // A new entry settles anew.
  g_settling = Settling{};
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
  if (Space.Observers.ScreenSettled && Space.ScreenState == state) NoteSettling(state);
}

void ScreenFocusLost(std::uint8_t state) {
  Run(g_screens[state].FocusLost);
}

void ScreenCloseBox(std::uint8_t state) {
  Run(g_screens[state].CloseBox);
}

void ScreenTerminate(std::uint8_t state) {
  Run(g_screens[state].Terminate);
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
