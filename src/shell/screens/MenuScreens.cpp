// The menu states' rows of the screen table, and the close box they share.
#include "shell/screens/MenuScreens.h"

#include "shell/Config.h"

void TMenuScreenBase::CloseBox() {
  SaveConfig();
  LeaveScreen(state_);
  EnterScreen(stExitConfirm);
}

void RegisterMenuScreens() {
  RegisterScreen(stLogo, LogoScreen);
  RegisterScreen(stMainMenu, MainMenuScreen);
  RegisterScreen(stHelp, HelpScreen);
  RegisterScreen(stOptions, OptionsScreen);
  RegisterScreen(stControls, ControlsScreen);
  RegisterScreen(stHiScores, HiScoresScreen);
  RegisterScreen(stClearHiScores, ClearHiScoresScreen);
  // The exit question is the way out already; the exit screen's window may close.
  RegisterScreen(stExitConfirm, ExitConfirmScreen);
  RegisterScreen(stExitScreen, ExitScreen);
}
