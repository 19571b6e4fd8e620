// The publisher layer's changing state, in one object reached through Publisher(): what the
// high-score screen shows of the world (WorldTable.h) and the notice waiting for the menus
// (Online.h). ResetPublisherState() gives it, and the layers it stands on (the player's
// language), a new process's values; the program calls it before each game it plays afresh, and
// every test fixture calls it. The result sender's and the world table's threads outlive any one
// game and are joined when the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "publisher/Online.h"
#include "publisher/Worker.h"
#include "publisher/WorldTable.h"

namespace platform {
struct DesktopOpenEnd;
}

namespace publisher {

struct TPublisherState {
  WorldView World;
  // A message for the player the menus show over the frame (Windows-1251), "" when none.
  std::string Notice;
  // The last page the player opened in the browser, watched for a while (Online.h).
  std::shared_ptr<platform::DesktopOpenEnd> Browser;
  std::uint32_t BrowserStartedMs = 0;
};

TPublisherState& Publisher();
void ResetPublisherState();

// The threads that ask the service, one request at a time each: they outlive any one game, are
// never reset, and are joined when the process ends.
struct TPublisherWorkers {
  TWorker<SubmitOutcome> Results;
  TWorker<WorldOutcome> World;
};

TPublisherWorkers& Workers();

}  // namespace publisher
