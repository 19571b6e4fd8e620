// One input tap for both: a replay being viewed takes the keys and ticks, and nothing of it is
// recorded; otherwise the recorder listens.
#include "game/replay/ReplayHooks.h"

#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayViewer.h"
#include "shell/InputTap.h"
#include "shell/ReplayIndex.h"
#include "shell/Unit_space.h"

namespace {

// A replay being viewed takes the keys and ticks, and nothing of it is recorded; otherwise the
// recorder listens. It keeps nothing itself: the recorder's and the viewer's state are the
// program's.
class TGameReplayTap final : public TReplayTap {
 public:
  bool Key(std::uint16_t key, bool down) override {
    if (ViewingReplay()) return ViewerKey(key, down);
    RecordKey(key, down);
    return false;
  }
  bool BeforeGameTick() override {
    if (ViewingReplay()) return ViewerBeforeTick();
    RecorderBeforeTick();
    return false;
  }
  void AfterGameTick() override {
    if (ViewingReplay()) {
      ViewerAfterTick();
      return;
    }
    RecorderAfterTick();
  }
  bool ViewReplay(const std::string& path, const std::string& name,
                  const std::string& points) override {
    return ViewTableReplay(path, name, points);
  }
};

TGameReplayTap g_tap;

}  // namespace

// The recorder and the viewer start as a new program's (ResetProgram) before the tap goes in.
void InstallReplayHooks() {
  InstallReplayTap(&g_tap);
}
