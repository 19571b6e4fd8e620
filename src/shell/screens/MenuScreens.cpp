// The menu states' rows of the screen table.
#include "shell/screens/MenuScreens.h"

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
