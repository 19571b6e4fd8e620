// The close box in the in-game states that do not ask a question of their own.
#include "game/GameKit.h"
#include "game/replay/ReplayViewer.h"
#include "game/screens/GameScreens.h"
#include "platform/Messages.h"

namespace {

// Esc pressed through the form like a real key, so that a recorded run holds it.
void PressEsc() {
  Form1->FormKeyDown(platform::VK_ESCAPE);
  Form1->FormKeyUp(platform::VK_ESCAPE);
}

}  // namespace

void CloseBoxInPlay() {
  PressEsc();
}

// Esc means nothing before the level is in play: the quit panel waits for play.
void CloseBoxBeforePlay() {
  if (ViewingReplay()) {
    PressEsc();
  } else {
    Form1->CloseBoxPending = true;
  }
}
