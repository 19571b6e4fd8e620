// State 6: screen mode, music, sound and language toggles and the text box; apply keeps the
// settings, cancel and Esc put back those found on entry. A new language takes effect on apply,
// with the menu pictures of that language. "Управление" opens the controls and sound screen,
// which comes back here.
#include "engine/VornelGUI.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "platform/App.h"
#include "shell/Config.h"
#include "shell/Language.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/ShellState.h"
#include "shell/screens/MenuScreens.h"
#include "text/Texts.h"

namespace {

// The language chosen on the screen, not yet applied (kept across a visit to the controls).
text::TLanguage& ChosenLanguage() {
  return Shell().Run.OptionsLanguage;
}

class TOptionsScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void Leave() override;
  void CloseBox() override;

 private:
  void Cancel();
  void LeaveCancelled();

  // Set by cancel and Esc: the way out writes Config.cfg only once the settings found on entry
  // are back, so a cancelled change never reaches the file.
  bool cancelling_ = false;
};

void SaveSettings() {
  Space.SavedSoundOn = Space.SoundOn;
  Space.SavedMusicOn = Space.MusicOn;
  Space.SavedFullScreen = Space.FullScreen;
  Space.SavedAddInfo = Space.AddInfo;
}

// Puts back the settings the screen found (cancel and Esc), music included.
void RestoreSettings() {
  Space.FullScreen = Space.AppliedFullScreen;
  Space.SoundOn = Space.SavedSoundOn;
  if (Space.SavedMusicOn != Space.MusicOn) {
    if (Space.MusicOn) {
      Form1->StopMusic("menumusic");
    } else {
      Form1->StartMusic("menumusic");
    }
  }
  Space.MusicOn = Space.SavedMusicOn;
  Space.AppliedFullScreen = Space.SavedFullScreen;
  Space.AddInfo = Space.SavedAddInfo;
}

void ToggleFullScreen() {
  Space.FullScreen = !Space.FullScreen;
  SetToggleLook(*Form1->Buttons[1], "b_scrmode", Space.FullScreen);
  ClickSound();
}

void ToggleMusic() {
  Space.MusicOn = !Space.MusicOn;
  SetToggleLook(*Form1->Buttons[2], "b_on", Space.MusicOn);
  if (Space.MusicOn) {
    Form1->StartMusic("menumusic");
  } else {
    Form1->StopMusic("menumusic");
  }
  ClickSound();
}

void ToggleSound() {
  Space.SoundOn = !Space.SoundOn;
  SetToggleLook(*Form1->Buttons[3], "b_on", Space.SoundOn);
  ClickSound();
}

void ToggleLanguage() {
  ChosenLanguage() = ChosenLanguage() == text::TLanguage::Russian ? text::TLanguage::English
                                                                  : text::TLanguage::Russian;
  SetToggleLook(*Form1->Buttons[6], "b_lang", ChosenLanguage() == text::TLanguage::Russian);
  ClickSound();
}

// The menu pictures of the new language replace the old ones; the background's sprites drew the
// old pictures, so they are built again.
void SwitchLanguage(text::TLanguage language) {
  SaveLanguage(language);
  // The window is named in the player's language too.
  platform::Application& app = platform::Application::Instance();
  app.SetTitle(text::Text(text::TText::Title));
  app.SetCaption(text::Text(text::TText::Title));
  KillSprites("titlespace");
  KillSprites("planet");
  KillLights();
  if (Form1->RunningString) Form1->RunningString->Kill();
  Form1->RunningString = nullptr;
  Sprites().RemoveDead();
  Form1->LoadArchive(MenuArchive());
  BuildMenuBackground();
}

void Apply() {
  LeaveScreen(stOptions);
  if (Space.AppliedFullScreen != Space.FullScreen) Form1->VornelScreen1->ToggleFullScreen();
  ClickSound();
  if (ChosenLanguage() != text::Language()) SwitchLanguage(ChosenLanguage());
  EnterScreen(stMainMenu);
  Space.AppliedFullScreen = Space.FullScreen;
  SaveSettings();
}

// Leaves for the main menu with the settings found on entry back in force and in the file.
void TOptionsScreen::LeaveCancelled() {
  cancelling_ = true;
  LeaveScreen(stOptions);
  cancelling_ = false;
  RestoreSettings();
  SaveConfig();
}

void TOptionsScreen::Cancel() {
  LeaveCancelled();
  ClickSound();
  EnterScreen(stMainMenu);
}

void OpenControls() {
  Shell().Run.OptionsInControls = true;
  LeaveScreen(stOptions);
  ClickSound();
  EnterScreen(stControls);
}

void TOptionsScreen::Enter() {
  const bool back = Shell().Run.OptionsInControls;
  Shell().Run.OptionsInControls = false;
  ClearKeyReleased();
  Space.ScreenState = stOptions;
  NewGUIPage();
  // The bottom row is centred under the panel and the three switches stand in one column, so
  // cancel and the music and sound switches sit left of where their pictures once put them.
  MakeButton(0, "b_apply", 94, 600, Apply);
  MakeButton(4, "b_cancel", 308, 600, [this] { Cancel(); });
  MakeButton(5, "b_controls", 522, 600, OpenControls);
  MakeToggle(1, "b_scrmode", 440, 230, Space.FullScreen, ToggleFullScreen);
  MakeToggle(2, "b_on", 440, 293, Space.MusicOn, ToggleMusic);
  MakeToggle(3, "b_on", 440, 356, Space.SoundOn, ToggleSound);
  if (!back) ChosenLanguage() = text::Language();
  MakeToggle(6, "b_lang", 574, 78, ChosenLanguage() == text::TLanguage::Russian, ToggleLanguage);
  SetBitmapFontColor(255, 255, 255, 255);
  Space.AddInfo = StripPadding(Space.AddInfo);
  engine::TVornelEdit* edit = MakeEditBox("Edit", "Edit", 451, 417, Space.AddInfo);
  Form1->VornelGUI1->SetFocusID(edit->ID);
  Form1->MenuScreen = &Sprites().Spawn<TMenuScreen>(70, 60, 20, "scr_opt", "scrOptions", 255, true);
  Space.ScreenFrame = 0;
  if (!back) SaveSettings();
  NewCursor();
}

void TOptionsScreen::Tick() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    for (const int i : {0, 4, 5}) {
      engine::TVornelButton* button = Form1->Buttons[static_cast<std::size_t>(i)];
      if (button && button->Y > 508) button->Y = std::max(508, button->Y - 10);
    }
    Space.ScreenFrame += 1;
  }
  if (engine::TVornelEdit* edit = Form1->EditBox) DriveEditBox(*edit);
  if (TakeEsc()) {
    LeaveCancelled();
    EnterScreen(stMainMenu);
    return;
  }
  DrawPanelScreen();
}

// Every way out writes Config.cfg: apply and the controls screen here, cancel and Esc after
// their restore.
void TOptionsScreen::Leave() {
  if (Form1->EditBox) {
    Space.AddInfo = Form1->EditBox->Text;
    Form1->EditBox->Unfocus();
  }
  if (!cancelling_) SaveConfig();
  FreeGUIPage();
  KillCursor();
  KillPanel();
  Sprites().RemoveDead();
}

// The close box: the settings not applied are put back as Esc does, and the file then holds the
// ones in force before the exit question.
void TOptionsScreen::CloseBox() {
  LeaveScreen(stOptions);
  RestoreSettings();
  SaveConfig();
  EnterScreen(stExitConfirm);
}

}  // namespace

std::unique_ptr<TScreen> OptionsScreen() {
  return std::make_unique<TOptionsScreen>();
}
