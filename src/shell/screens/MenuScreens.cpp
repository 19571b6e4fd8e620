// The menu states' rows of the screen table.
#include "shell/screens/MenuScreens.h"

#include "shell/Config.h"

namespace {

// The close box in a menu asks the exit question, as the main menu's exit button does. The
// question is the way out; on the exit confirmation itself it changes nothing.
template <std::uint8_t kState>
void CloseBoxToExitConfirm() {
  SaveConfig();
  LeaveScreen(kState);
  EnterScreen(stExitConfirm);
}

template <std::uint8_t kState>
TScreenRoutines WithCloseBox(TScreenRoutines routines) {
  if (!routines.CloseBox) routines.CloseBox = CloseBoxToExitConfirm<kState>;
  return routines;
}

}  // namespace

void RegisterMenuScreens() {
  RegisterScreen(stLogo, WithCloseBox<stLogo>(LogoScreen()));
  RegisterScreen(stMainMenu, WithCloseBox<stMainMenu>(MainMenuScreen()));
  RegisterScreen(stHelp, WithCloseBox<stHelp>(HelpScreen()));
  RegisterScreen(stOptions, WithCloseBox<stOptions>(OptionsScreen()));
  RegisterScreen(stControls, WithCloseBox<stControls>(ControlsScreen()));
  RegisterScreen(stHiScores, WithCloseBox<stHiScores>(HiScoresScreen()));
  RegisterScreen(stClearHiScores, WithCloseBox<stClearHiScores>(ClearHiScoresScreen()));
  RegisterScreen(stExitConfirm, ExitConfirmScreen());
  RegisterScreen(stExitScreen, ExitScreen());
}
