// The menu screens, one file each; RegisterMenuScreens puts them into the screen table.
#pragma once

#include "shell/ScreenStates.h"

TScreenRoutines LogoScreen();
TScreenRoutines MainMenuScreen();
TScreenRoutines HelpScreen();
TScreenRoutines OptionsScreen();
TScreenRoutines ControlsScreen();
TScreenRoutines HiScoresScreen();
TScreenRoutines ClearHiScoresScreen();
TScreenRoutines ExitConfirmScreen();
TScreenRoutines ExitScreen();

void RegisterMenuScreens();
