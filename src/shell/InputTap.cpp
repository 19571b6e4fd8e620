// The installed input tap.
#include "shell/InputTap.h"

#include "shell/Unit_space.h"

// Each tap checks that its observer is installed before calling it; without one, the two bool taps
// return false.
bool TapKey(std::uint16_t key, bool down) {
  return Space.Observers.Key && Space.Observers.Key(key, down);
}

bool TapBeforeGameTick() {
  return Space.Observers.BeforeGameTick && Space.Observers.BeforeGameTick();
}

void TapAfterGameTick() {
  if (Space.Observers.AfterGameTick) Space.Observers.AfterGameTick();
}
