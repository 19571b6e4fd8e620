// What watches the shell: the screens and the screenshots. (What the game plugs into the form's
// input and the high-score table is the replay tap, shell/InputTap.h.) The set lives in the shared
// state (`Space.Observers`) and is emptied with it; an empty member does nothing.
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
};
