// The menu loop: one tick of the menu timer in each menu state.
#include "platform/Messages.h"
#include "publisher/ShareScreen.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

namespace {
// Esc was released since the flag was last consumed.
bool TakeEsc() {
  if (!Space.KeyReleased[platform::VK_ESCAPE]) return false;
  Space.KeyReleased[platform::VK_ESCAPE] = false;
  return true;
}

void LogoStep() {
  Space.ScreenFrame += 1;
  if (Space.ScreenFrame == 385) {
    LeaveScreen(stLogo);
    EnterScreen(stMainMenu);
  }
}

void MainMenuStep() {
  if (Space.ScreenFrame < 510) Space.ScreenFrame += 1;
  if (TakeEsc()) {
    LeaveScreen(stMainMenu);
    EnterScreen(stExitConfirm);
  }
}

void BackToMainMenuOnEsc(std::uint8_t state) {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) Space.ScreenFrame += 1;
  if (TakeEsc()) {
    LeaveScreen(state);
    EnterScreen(stMainMenu);
  }
}

void OptionsStep() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) Space.ScreenFrame += 1;
  if (TakeEsc()) {
    LeaveScreen(stOptions);
    Space.FullScreen = Space.AppliedFullScreen;
    Space.SoundOn = Space.SavedSoundOn;
    Space.MusicOn = Space.SavedMusicOn;
    Space.AppliedFullScreen = Space.SavedFullScreen;
    Space.AddInfo = Space.SavedAddInfo;
    EnterScreen(stMainMenu);
  }
}

void ConfirmStep(std::uint8_t state) {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) Space.ScreenFrame += 1;
  if (TakeEsc()) {
    LeaveScreen(state);
    EnterScreen(state == stClearHiScores ? stHiScores : stMainMenu);
  }
}

void ExitScreenStep() {
  if (Space.ShareScreen && Space.ShareScreen->Countdown > 0) Space.ShareScreen->Countdown -= 1;
}
}  // namespace

void TForm1::VornelTimer1Timer() {
  switch (Space.ScreenState) {
    case stLogo: LogoStep(); break;
    case stMainMenu: MainMenuStep(); break;
    case stHelp: BackToMainMenuOnEsc(stHelp); break;
    case stOptions: OptionsStep(); break;
    case stHiScores: BackToMainMenuOnEsc(stHiScores); break;
    case stClearHiScores: ConfirmStep(stClearHiScores); break;
    case stExitConfirm: ConfirmStep(stExitConfirm); break;
    case stExitScreen: ExitScreenStep(); break;
    default: break;
  }
}
