// The menu screens, one file each; RegisterMenuScreens puts them into the screen table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/ScreenStates.h"

// A menu screen whose close box asks the exit question, as the main menu's exit button does:
// the question is the way out. Config.cfg is written first.
class TMenuScreenBase : public TScreen {
 public:
  explicit TMenuScreenBase(std::uint8_t state) : state_(state) {}
  void CloseBox() override;

 private:
  std::uint8_t state_;
};

std::unique_ptr<TScreen> LogoScreen();
std::unique_ptr<TScreen> MainMenuScreen();
std::unique_ptr<TScreen> HelpScreen();
std::unique_ptr<TScreen> OptionsScreen();
std::unique_ptr<TScreen> ControlsScreen();
// The note under the controls screen's slots (what a capture did), Windows-1251.
std::string ControlsScreenNote();
std::unique_ptr<TScreen> HiScoresScreen();
std::unique_ptr<TScreen> ClearHiScoresScreen();
std::unique_ptr<TScreen> ExitConfirmScreen();
std::unique_ptr<TScreen> ExitScreen();

void RegisterMenuScreens();
