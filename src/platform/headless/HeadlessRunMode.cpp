// The headless device's records, dropped between frames of a long run.
#include "platform/RunMode.h"
#include "platform/headless/HeadlessGraphics.h"

namespace platform {

void ForgetRecordedDrawing() {
  if (HeadlessGraphicsDevice* device = HeadlessDevice()) device->ClearRecords();
}

}  // namespace platform
