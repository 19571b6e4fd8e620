// The shell's hooks, in one place: what watches the screens and the screenshots, and what the
// game plugs into the form's input and into the high-score table (the shell does not know the
// game). The set lives in the shared state (`Space.Observers`) and is emptied with it; an empty
// member does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct TShellObservers {
  // Called by EnterScreen with the state about to be entered, before its enter routine runs (a
  // trace of a run follows the screens through it).
  std::function<void(std::uint8_t state)> ScreenEntry;
  // Called once an entry, when the screen's panel and widgets have stopped sliding in.
  std::function<void(std::uint8_t state)> ScreenSettled;
  // Called with every screenshot's caption (Windows-1251) as it is shown.
  std::function<void(const std::string& captionCp1251)> Screenshot;

  // The input tap, for what watches or replaces the player's keys (recording a game, playing
  // one back). Key: every key event the form's key handlers receive, before the form takes it;
  // true swallows it.
  std::function<bool(std::uint16_t key, bool down)> Key;
  // At the start of a game-timer tick; true when the tap took the whole tick (nothing of the
  // game runs in it).
  std::function<bool()> BeforeGameTick;
  // At the end of a game-timer tick that ran.
  std::function<void()> AfterGameTick;

  // Plays a table entry's replay; true when it began, false leaves the table as it was.
  std::function<bool(const std::string& path, const std::string& name, const std::string& points)>
      ViewReplay;
};
