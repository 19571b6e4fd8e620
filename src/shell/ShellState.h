// Everything of the shell's that changes while the program runs, in one object: the shared game
// state (`Space` names it), the player's controls and the key map, the screen table and its
// shown screens, the options screen's memory across a visit to the controls screen, and what
// belongs to the process as a whole (the lock of the folder, the switch that keeps the player's
// files untouched). ResetSharedState gives a new program's, all but the process's part.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/InstanceLock.h"
#include "shell/Controls.h"
#include "shell/InputTap.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"
#include "text/Texts.h"

// The key map's memory: what each key held now was pressed as, how many keys hold each of the
// form's keys, and the keys whose press went to a capture.
struct TKeyMapState {
  std::array<std::uint16_t, 256> pressedAs{};
  std::array<int, 256> holders{};
  std::array<bool, 256> captured{};
  TKeyCapture* capture = nullptr;
};

// A screen counts as settled once its panel and its widgets have stood still for a while.
struct TSettling {
  std::uint64_t look = 0;
  int stillTicks = 0;
};

// The screens registered, the one shown of each state, and those left during the call that is
// still running (they go once it has returned).
struct TScreenTable {
  std::array<TScreenFactory, 256> factories{};
  std::array<std::unique_ptr<TScreen>, 256> shown;
  std::vector<std::unique_ptr<TScreen>> left;
  int depth = 0;
  TScreenRoutine newGame = nullptr;
};

struct TShellState {
  // What a new program starts with again (ResetSharedState).
  struct TRun {
    TSharedState Space;
    TControls Controls = DefaultControls();
    TKeyMapState KeyMap;
    TSettling Settling;
    // Set while the controls screen is open from the options screen, with the language chosen
    // there and not yet applied: coming back keeps what the first entry found.
    bool OptionsInControls = false;
    text::TLanguage OptionsLanguage = text::TLanguage::Russian;
    // The replays folder was found to be a symbolic link and the player told so.
    bool ReplayLinkTold = false;
    // The row the game just finished took in the table (0: none), marked when it is shown.
    int FreshRow = 0;
    // Sends whose outcome has come back, counted so that a shown table can learn of them.
    int SendsTaken = 0;
  } Run;
  // The rows stay registered across a reset; the screens shown go.
  TScreenTable Screens;
  // What the game plugged into the form's input and the table (shell/InputTap.h): installed
  // once, as the screens are registered.
  TReplayTap* ReplayTap = nullptr;
  // The process's whole life.
  struct TProcess {
    platform::FileLock RunLock;
    bool PlayerFilesUntouched = false;
  } Process;
};

TShellState& Shell();
