// The replay runner: a game played from a replay file's seed and key events, with no window,
// sound or frame cap, as if the player had started it from the main menu.
//
//   zvezdolom --replay FILE [--replay FILE ...] [--trace OUT] [--shots DIR [--shot-every N]]
//             [--repeat-frames N] [--tick-times OUT] [--stats]
//
// PlayReplay is the game itself and works on any form standing in the main menu (the tests give
// it theirs); ReplayMain is the command: it checks the arguments and files, chooses the back end,
// and makes a fresh form for every game it plays.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include "game/ReplayFile.h"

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

// Seeds the generator, starts a new game at the replay's level and plays it: the key events of a
// tick reach the form's key handlers before that tick. Stops at the file's end tick or when game
// over is entered. The form must be in the main menu.
TReplayRunResult PlayReplay(TForm1& form, const TReplay& replay, const TReplayRunOptions& options);

// Reads a replay file of at most kReplayMaxFileSize bytes. On failure returns nothing, with one
// line in `error` naming the file.
inline constexpr std::uintmax_t kReplayMaxFileSize = 16u << 20;
std::optional<TReplay> LoadReplayFile(const std::string& path, std::string& error);

// The command line above (argv[1] is "--replay"). Exit code 0 when every game was played, 2 for
// bad arguments or a damaged or missing file, 1 when no window or device could be made.
int ReplayMain(int argc, char** argv);
