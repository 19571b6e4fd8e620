// Enter and leave routines of the menu screens.
#include "publisher/ShareScreen.h"
#include "shell/Config.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

void EnterLogo() { Space.ScreenState = stLogo; }
void LeaveLogo() {}

void EnterMainMenu() {
  Space.ScreenState = stMainMenu;
  Space.ScreenFrame = 0;
  ClearKeyReleased();
  Space.Level = 1;
  Space.Score = 0;
  Space.Lives = 3;
}
void LeaveMainMenu() {}

void EnterHelp() {
  ClearKeyReleased();
  Form1->HelpPage = 1;
  Space.ScreenState = stHelp;
  Space.ScreenFrame = 0;
}
void LeaveHelp() {}

void EnterOptions() {
  ClearKeyReleased();
  Space.ScreenState = stOptions;
  Space.ScreenFrame = 0;
  Space.SavedSoundOn = Space.SoundOn;
  Space.SavedMusicOn = Space.MusicOn;
  Space.SavedFullScreen = Space.FullScreen;
  Space.SavedAddInfo = Space.AddInfo;
}
void LeaveOptions() { SaveConfig(); }

void EnterHiScores() {
  ClearKeyReleased();
  Space.ScreenState = stHiScores;
  Space.ScreenFrame = 0;
}
void LeaveHiScores() {}

void EnterClearHiScores() {
  ClearKeyReleased();
  Space.ScreenState = stClearHiScores;
  Space.ScreenFrame = 0;
}
void LeaveClearHiScores() {}

void EnterExitConfirm() {
  ClearKeyReleased();
  Space.ScreenState = stExitConfirm;
  Space.ScreenFrame = 0;
}
void LeaveExitConfirm() {}

void EnterExitScreen() {
  Space.ScreenState = stExitScreen;
  if (Space.ShareScreen && Space.ShareScreen->HasContent) return;
  if (Space.ShareScreen) Space.ShareScreen->Countdown = 0;
  Form1->Close();
}
