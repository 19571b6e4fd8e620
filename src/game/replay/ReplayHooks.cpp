// One input tap for both: a replay being viewed takes the keys and ticks, and nothing of it is
// recorded; otherwise the recorder listens.
#include "game/replay/ReplayHooks.h"

#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayViewer.h"
#include "shell/InputTap.h"
#include "shell/ReplayIndex.h"
#include "shell/Unit_space.h"

namespace {

bool TapKeyEvent(std::uint16_t key, bool down) {
  if (ViewingReplay()) return ViewerKey(key, down);
  RecordKey(key, down);
  return false;
}

bool TapBeforeTick() {
  if (ViewingReplay()) return ViewerBeforeTick();
  RecorderBeforeTick();
  return false;
}

void TapAfterTick() {
  if (ViewingReplay()) {
    ViewerAfterTick();
    return;
  }
  RecorderAfterTick();
}

}  // namespace

// The recorder and the viewer start as a new program's (ResetProgram) before the hooks go in.
void InstallReplayHooks() {
  Space.Observers.Key = TapKeyEvent;
  Space.Observers.BeforeGameTick = TapBeforeTick;
  Space.Observers.AfterGameTick = TapAfterTick;
  Space.Observers.ViewReplay = ViewTableReplay;
}
