// State 19: the exit promotion screen, or, without promotion content, the end of the program.
#include "engine/VornelGUI.h"
#include "publisher/ShareScreen.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

void Enter() {
  Space.ScreenState = stExitScreen;
  Form().VornelGUI1->Detach();
  if (Space.ShareScreen && Space.ShareScreen->HasContent) return;
  if (Space.ShareScreen) Space.ShareScreen->Countdown = 0;
  Form().Close();
}

void Tick() {
  TShareScreen* share = Space.ShareScreen;
  if (share && share->Countdown > 0) share->Countdown -= 1;
  DrawFrame([] { DrawCursor(); });
}

}  // namespace

// State 19 is never left.
TScreenRoutines ExitScreen() {
  return {Enter, Tick, nullptr};
}
