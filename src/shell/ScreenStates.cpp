// The screen table and the dispatch of screen changes.
#include "shell/ScreenStates.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/VornelGUI.h"
#include "platform/Gamepad.h"
#include "shell/MenuSprites.h"
#include "shell/Unit_space.h"

namespace {
// The screens registered, the one shown of each state, and those left during the call that is
// still running (they go once it has returned).
struct TScreenTable {
  std::array<TScreenFactory, 256> factories{};
  std::array<std::unique_ptr<TScreen>, 256> shown;
  std::vector<std::unique_ptr<TScreen>> left;
  int depth = 0;
};
TScreenTable g_screens;
TScreenRoutine g_newGame = nullptr;

void Run(TScreenRoutine routine) {
  if (routine) routine();
}

// Runs `call` on the state's screen, made now if the state has none shown (a state left and
// then called again, as the game's end leaves play after the game-over panel), and lets go of
// the screens it left once nothing of theirs runs any more.
template <class TCall>
void OnScreen(std::uint8_t state, TCall call) {
  std::unique_ptr<TScreen>& screen = g_screens.shown[state];
  if (!screen) {
    if (!g_screens.factories[state]) return;
    screen = g_screens.factories[state]();
  }
  ++g_screens.depth;
  call(*screen);
  if (--g_screens.depth == 0) g_screens.left.clear();
}

void LetGo(std::uint8_t state) {
  if (g_screens.shown[state]) g_screens.left.push_back(std::move(g_screens.shown[state]));
  if (g_screens.depth == 0) g_screens.left.clear();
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

void RegisterScreen(std::uint8_t state, TScreenFactory factory) {
  g_screens.factories[state] = factory;
}

void ClearScreenTable() {
  for (std::unique_ptr<TScreen>& screen : g_screens.shown) screen.reset();
  g_screens.factories.fill(nullptr);
  g_newGame = nullptr;
}

TScreen* ShownScreen(std::uint8_t state) {
  return g_screens.shown[state].get();
}

void EnterScreen(std::uint8_t state) {
  // A new entry settles anew.
  g_settling = Settling{};
  if (Space.Observers.ScreenEntry) Space.Observers.ScreenEntry(state);
  // Entered again without being left: the new entry starts from a new screen.
  LetGo(state);
  OnScreen(state, [](TScreen& screen) { screen.Enter(); });
}

void LeaveScreen(std::uint8_t state) {
  OnScreen(state, [](TScreen& screen) { screen.Leave(); });
  LetGo(state);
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
  OnScreen(state, [](TScreen& screen) { screen.Tick(); });
  SetPadMode();
  if (Space.Observers.ScreenSettled && Space.ScreenState == state) NoteSettling(state);
}

void ScreenFocusLost(std::uint8_t state) {
  OnScreen(state, [](TScreen& screen) { screen.FocusLost(); });
}

void ScreenCloseBox(std::uint8_t state) {
  OnScreen(state, [](TScreen& screen) { screen.CloseBox(); });
}

void ScreenTerminate(std::uint8_t state) {
  OnScreen(state, [](TScreen& screen) { screen.Terminate(); });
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
