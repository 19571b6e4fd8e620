// The text layer's mutable state, in one object reached through TextState(): the player's
// language. ResetTextState() gives it a new process's values; the program resets it before each
// game it plays afresh, and every test fixture does.
//
// Not part of it: the text tables, constant once built.
#pragma once

#include "text/Texts.h"

namespace text {

struct TTextState {
  // Russian until the shell sets it at start-up (Texts.h).
  TLanguage Language = TLanguage::Russian;
};

TTextState& TextState();
void ResetTextState();

}  // namespace text
