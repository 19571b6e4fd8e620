// The trace of a replayed game: one JSON object per line, for every state entered, every level
// set-up, every spawn, every change of score and lives, and a last line at the end. Numbers are
// printed the same way on every run (doubles in their shortest exact form), so the same seed and
// key events give the same bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct TSpawnEvent;

class TReplayTrace {
 public:
  explicit TReplayTrace(std::ostream& out) : out_(out) {}

  // The tick the following lines belong to (game-timer ticks from 0).
  void SetTick(std::int32_t tick) { tick_ = tick; }

  // A state about to be entered, with the game's level, score, lives and the ship's health (the
  // health carried into the level while there is no ship).
  void State(std::uint8_t state);
  // Every value the level set-up wrote, read from the ship and the game's tuning.
  void Setup();
  void Score(std::int32_t delta, const char* cause);
  void Life(std::int32_t lives);
  void Spawn(const TSpawnEvent& event);
  void End(std::int32_t sprites);
  // The result sent to the leaderboard after the game: whether the service took it, why not,
  // and the message the player was shown.
  void Submit(bool ok, const std::string& error, const std::string& message);

 private:
  std::ostream& out_;
  std::int32_t tick_ = 0;
};

// A double in its shortest form that reads back to the same value (JSON number syntax).
void WriteJsonNumber(std::ostream& out, double value);
