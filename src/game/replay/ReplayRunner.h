// The replay runner: a game played from a replay file's seed and key events, with no window,
// sound or frame cap, as if the player had started it from the main menu. PlayReplay works on any
// form standing in the main menu: the command line (src/replay_main.cpp) makes a fresh form for
// every game it plays, the tests and benchmarks give it theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include "game/replay/ReplayFile.h"
#include "text/Texts.h"

class TForm1;
class TReplayTrace;

struct TReplayRunOptions {
  // Where the trace goes; none when null.
  TReplayTrace* Trace = nullptr;
  // Stops after this many ticks even before the file's end (negative: no limit).
  std::int64_t MaxTicks = -1;
  // Each tick's wall time around the game timer's handler, in microseconds, one per line.
  std::ostream* TickTimes = nullptr;
  // Called around every tick with its number.
  std::function<void(std::int32_t tick)> BeforeTick;
  std::function<void(std::int32_t tick)> AfterTick;
};

struct TReplayRunResult {
  std::int32_t Ticks = 0;
  bool GameOver = false;
};

// A new program's form standing in the main menu, without sound, what each replay is played on:
// every layer's state reset (ResetProgram; the window and back end stay), the pictures and
// captions in `language`, the game's hooks installed anew, the form created and shown, the logo
// skipped. The caller lets go of its previous form first.
std::unique_ptr<TForm1> FreshFormInMainMenu(text::TLanguage language = text::TLanguage::Russian);

// Seeds the generator, starts a new game at the replay's level and plays it: the key events of a
// tick reach the form's key handlers before that tick. Stops at the file's end tick or when game
// over is entered. The form must be in the main menu.
TReplayRunResult PlayReplay(TForm1& form, const TReplay& replay, const TReplayRunOptions& options);
