// The screen table and the dispatch of screen changes.
#include "shell/ScreenStates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/VornelGUI.h"
#include "platform/Gamepad.h"
#include "shell/MenuSprites.h"
#include "shell/ShellState.h"
#include "shell/Unit_space.h"

namespace {
TScreenTable& Table() {
  return Shell().Screens;
}

void Run(TScreenRoutine routine) {
  if (routine) routine();
}

// Runs `call` on the state's screen, made now if the state has none shown (a state left and
// then called again, as the game's end leaves play after the game-over panel).
template <class TCall>
void OnScreen(std::uint8_t state, TCall call) {
  std::unique_ptr<TScreen>& screen = Table().shown[state];
  if (!screen) {
    if (!Table().factories[state]) return;
    screen = Table().factories[state]();
  }
  ++Table().depth;
  call(*screen);
  --Table().depth;
}

// A screen left may still be running the call that left it (its tick, a button of its page):
// it goes at the start of the next tick, when nothing of it runs any more.
void LetGo(std::uint8_t state) {
  if (Table().shown[state]) Table().left.push_back(std::move(Table().shown[state]));
}

void ForgetLeftScreens() {
  if (Table().depth == 0) Table().left.clear();
}

// A screen counts as settled once its panel and its widgets have stood still, the same ones,
// for a quarter of a second: what slides in has arrived, so a click lands where it is aimed.
// The ScreenSettled observer hears of it each time the screen comes to rest: once its entry
// has slid in, and again after anything of it moved.
constexpr int kSettledTicks = 15;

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
  TSettling& settling = Shell().Run.Settling;
  const std::uint64_t look = LookOfScreen();
  // The game-over panel rests a while before it asks for the name: still on its way.
  const bool onItsWay = Space.GameOverSliding;
  // Counted no further than the rest needs: a screen may stand still for days.
  const bool same = look == settling.look && !onItsWay;
  settling.stillTicks = same ? std::min(settling.stillTicks + 1, kSettledTicks + 1) : 0;
  settling.look = look;
  if (settling.stillTicks != kSettledTicks) return;
  Space.Observers.ScreenSettled(state);
}
}  // namespace

void RegisterScreen(std::uint8_t state, TScreenFactory factory) {
  Table().factories[state] = factory;
}

TScreen* ShownScreen(std::uint8_t state) {
  return Table().shown[state].get();
}

void EnterScreen(std::uint8_t state) {
  // A new entry settles anew.
  Shell().Run.Settling = TSettling{};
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
  ForgetLeftScreens();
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
  Table().newGame = startNewGame;
}

void RunNewGame() {
  Run(Table().newGame);
}

void ClearKeyReleased() {
  Space.KeyReleased.fill(false);
}
