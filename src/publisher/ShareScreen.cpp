// Exit promotion screen.
#include "publisher/ShareScreen.h"

#include "platform/Paths.h"

void TShareScreen::LoadConfig() {
  if (!platform::FileExists("wdata\\config.ini")) {
    HasContent = false;
    return;
  }
  // The promotion screen's pictures and buttons are not read yet: without them it cannot be
  // shown, so the program ends as it does without a "wdata" folder.
  HasContent = false;
}
