// The menu screens, one file each; RegisterMenuScreens puts them into the screen table.
#pragma once

#include <string>

#include "shell/ScreenStates.h"

TScreenRoutines LogoScreen();
TScreenRoutines MainMenuScreen();
TScreenRoutines HelpScreen();
TScreenRoutines OptionsScreen();
TScreenRoutines ControlsScreen();
// The note under the controls screen's slots (what a capture did), Windows-1251.
std::string ControlsScreenNote();
TScreenRoutines HiScoresScreen();
TScreenRoutines ClearHiScoresScreen();
TScreenRoutines ExitConfirmScreen();
TScreenRoutines ExitScreen();

void RegisterMenuScreens();
