// One input tap for both: a replay being viewed takes the keys and ticks, and nothing of it is
// recorded; otherwise the recorder listens.
#include "game/replay/ReplayHooks.h"

#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayViewer.h"
#include "shell/InputTap.h"
#include "shell/ReplayIndex.h"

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

void InstallReplayHooks() {
  ResetRecorder();
  ResetViewer();
  InstallInputTap({TapKeyEvent, TapBeforeTick, TapAfterTick});
  RegisterReplayViewer(ViewTableReplay);
}
