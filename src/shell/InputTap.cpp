// The installed replay tap.
#include "shell/InputTap.h"

#include "shell/ShellState.h"

void InstallReplayTap(TReplayTap* tap) {
  Shell().ReplayTap = tap;
}

TReplayTap* InstalledReplayTap() {
  return Shell().ReplayTap;
}
