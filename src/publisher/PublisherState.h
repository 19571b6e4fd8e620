// The publisher layer's mutable state, in one object reached through Publisher(): the player's
// language. ResetPublisherState() gives it a new process's values; the program calls it before
// each game it plays afresh, and every test fixture calls it.
//
// Not part of it: the result sender's thread (Online.cpp), which outlives any one game and is
// joined when the process ends, and the text tables, constant once built.
#pragma once

#include "publisher/Texts.h"

namespace publisher {

struct TPublisherState {
  // Russian until the shell sets it at start-up (Texts.h).
  TLanguage Language = TLanguage::Russian;
};

TPublisherState& Publisher();
void ResetPublisherState();

}  // namespace publisher
