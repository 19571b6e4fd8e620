// The installed input tap.
#include "shell/InputTap.h"

namespace {
TInputTap g_tap;
}  // namespace

void InstallInputTap(const TInputTap& tap) {
  g_tap = tap;
}

bool TapKey(std::uint16_t key, bool down) {
  return g_tap.Key && g_tap.Key(key, down);
}

bool TapBeforeGameTick() {
  return g_tap.BeforeGameTick && g_tap.BeforeGameTick();
}

void TapAfterGameTick() {
  if (g_tap.AfterGameTick) g_tap.AfterGameTick();
}
