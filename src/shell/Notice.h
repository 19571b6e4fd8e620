// The menus' notices: a message for the player that must not hold the game up (a send that
// failed) is laid over the frame for a few seconds, as the screenshot's caption is, while the
// menus go on behind it.
#pragma once

#include <string>

class TForm1;

// Shows `textCp1251` over the frames to come; a new notice takes the place of the old one. A
// `good` notice (a result that went) is drawn in a calm colour, the others in a warning one.
void ShowNotice(TForm1& form, const std::string& textCp1251, bool good = false);
