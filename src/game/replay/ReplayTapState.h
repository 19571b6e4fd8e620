// What the replay tap keeps while the program runs: the recorder of the game being played and the
// table's viewer of a recorded one. Part of the program's state (game/ProgramState.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"

// Game-timer ticks run, and the runner's ticks ahead of them (ReplayRecorder.cpp).
struct TRecorder {
  bool Active = false;
  TReplay Replay;
  // Game-timer ticks run, and the runner's ticks ahead of them (see SwitchedBetweenTicks).
  std::int32_t Tick = 0;
  std::int32_t Extra = 0;
  std::uint8_t StateAfterTick = 255;
  std::optional<TReplay> Finished;
  // The text of the last finished game, for the result sent online after it.
  std::string LastText;
};

struct TViewer {
  bool Active = false;
  TReplay Replay;
  std::size_t Next = 0;
  std::int32_t Tick = 0;
  bool Injecting = false;
  bool Ended = false;
  bool ExitRequested = false;
  std::string Name, Points;
  std::string Verdict;
  bool Matched = false;  // the verdict found the recorded score
};

struct TReplayTapState {
  TRecorder Recorder;
  TViewer Viewer;
};
