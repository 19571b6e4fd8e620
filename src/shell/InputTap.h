// The replay tap: what the game plugs into the form's input and into the high-score table, so
// that the shell needs no knowledge of replays. The form hands it every key event and game-timer
// tick; the table asks it to play an entry's replay. Without one installed, keys and ticks go
// to the game untouched and no replay plays.
#pragma once

#include <cstdint>
#include <string>

class TReplayTap {
 public:
  virtual ~TReplayTap() = default;
  // Every key event the form's key handlers receive, before the form takes it; true swallows
  // it.
  virtual bool Key(std::uint16_t key, bool down) = 0;
  // At the start of a game-timer tick; true when the tap took the whole tick (nothing of the
  // game runs in it).
  virtual bool BeforeGameTick() = 0;
  // At the end of a game-timer tick that ran.
  virtual void AfterGameTick() = 0;
  // Plays a table entry's replay; true when it began, false leaves the table as it was.
  virtual bool ViewReplay(const std::string& path, const std::string& name,
                          const std::string& points) = 0;
};

// The tap installed (the game's, at start-up), or nullptr. Not owned; it stays across a reset of
// the shell's state, as the screen table's rows do.
void InstallReplayTap(TReplayTap* tap);
TReplayTap* InstalledReplayTap();
