// The close box the menu screens share: the exit question, as the main menu's exit button asks.
#include "shell/Config.h"
#include "shell/screens/MenuScreens.h"

void TMenuScreenBase::CloseBox() {
  SaveConfig();
  LeaveScreen(state_);
  EnterScreen(stExitConfirm);
}
