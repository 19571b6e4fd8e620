// A tap on the game's input and game-timer ticks, for what watches or replaces the player's
// keys (recording a game, playing one back). The form calls it; the game installs it, so the
// shell needs no knowledge of replays. Without an installed tap every call does nothing.
#pragma once

#include <cstdint>

struct TInputTap {
  // Every key event the form's key handlers receive, before the form takes it; true swallows it.
  bool (*Key)(std::uint16_t key, bool down) = nullptr;
  // At the start of a game-timer tick; true when the tap took the whole tick (nothing of the
  // game runs in it).
  bool (*BeforeGameTick)() = nullptr;
  // At the end of a game-timer tick that ran.
  void (*AfterGameTick)() = nullptr;
};

// A second call replaces the first; an empty tap removes it.
void InstallInputTap(const TInputTap& tap);

bool TapKey(std::uint16_t key, bool down);
bool TapBeforeGameTick();
void TapAfterGameTick();
