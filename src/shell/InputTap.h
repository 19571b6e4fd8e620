// The input tap's calls: the form hands every key event and game-timer tick to what the game
// installed in `Space.Observers` (Key, BeforeGameTick, AfterGameTick), so the shell needs no
// knowledge of replays. Without an installed tap every call does nothing.
#pragma once

#include <cstdint>

bool TapKey(std::uint16_t key, bool down);
bool TapBeforeGameTick();
void TapAfterGameTick();
