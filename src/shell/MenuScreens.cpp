// The menu screens: their enter and leave routines, widgets and click handlers.
#include <string>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "shell/MenuSprites.h"
#include "platform/Messages.h"
#include "publisher/ShareScreen.h"
#include "publisher/Shortcuts.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

namespace {

// Builds and tears down the menu screens and holds what their buttons do. An enter routine sets
// Space.ScreenState, opens a GUI page, fills the Buttons slots and creates the sprites; the
// matching leave routine frees the page, kills those sprites and calls RemoveDead. Click handlers
// change screens by calling LeaveScreen and then EnterScreen, in that order, because both sides
// share the single CurrentGUI, Buttons, EditBox, MenuScreen and Space.Cursor. The background
// sprites are made once after the logo and outlive the changes between menu screens.
TForm1& F() {
  return *Form1;
}
engine::TVornelSprite& Sprites() {
  return *Form1->VornelSprite1;
}

// The text boxes' 109 characters: space to "@", the capital Russian letters in keyboard order,
// "[" to "`", the small Russian letters in keyboard order, "{" to "~" (Windows-1251).
const std::string& EditCharacters() {
  // Built on the first call and kept. The parts add up as 33 + 33 + 6 + 33 + 4 = 109.
  static const std::string set = [] {
    std::string s;
    for (int c = 32; c <= 64; ++c) s += static_cast<char>(c);
    // ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ
    s += "\xdf\xd4\xc9\xd6\xdb\xd7\xd1\xc2\xd3\xca\xc0\xcc\xc8\xcf\xc5\xcd\xd0\xd2\xdc\xce\xc3"
         "\xd8\xcb\xc1\xde\xc4\xd9\xc7\xc6\xa8\xda\xd5\xdd";
    s += "[\\]^_`";
    // йфячыцувсмакепитрнгоьблшщдюжзёъхэ
    s += "\xe9\xf4\xff\xf7\xfb\xf6\xf3\xe2\xf1\xec\xe0\xea\xe5\xef\xe8\xf2\xf0\xed\xe3\xee\xfc"
         "\xe1\xeb\xf8\xf9\xe4\xfe\xe6\xe7\xb8\xfa\xf5\xfd";
    s += "{|}~";
    return s;
  }();
  return set;
}

// Main-menu and dialog placements of the five lights: X, Y, scale X, scale Y.
struct LightPlace {
  float x, y, sx, sy;
};
// The index is the light's kind minus one, and both tables must keep the same order, since
// PlaceLights moves light i between row i of one and row i of the other.
constexpr LightPlace kMenuLights[5] = {
    {730, 40, 1, 1}, {748, 40, 1, 1}, {295, -5, 1, 1}, {740, 111, 1, 1}, {-11, 52, 1, 1}};
constexpr LightPlace kDialogLights[5] = {{597, 167, 0.5f, 0.5f},
                                         {608, 167, 0.5f, 0.5f},
                                         {322, 140, 0.623f, 0.54f},
                                         {605, 199, 0.62f, 0.5f},
                                         {134, 173, 0.6f, 0.6f}};

void TileSize(engine::TVornelGUIComponent& widget, const std::string& image) {
  // A missing image leaves the widget's size as it was.
  if (engine::TImageListItem* item = FindImage(image)) {
    widget.Width = item->TileWidth;
    widget.Height = item->TileHeight;
  }
}

void SetToggleLook(engine::TVornelButton& button, const std::string& image, bool on) {
  // Pattern 0 is the "on" picture and pattern 1 the "off" one. The toggle handlers call this again
  // after flipping their setting, because the button does not follow the setting by itself.
  TileSize(button, image);
  button.StateImages[0].Image = FindImage(image);
  button.StateImages[0].PatternIndex = on ? 0 : 1;
}

void ShowHelpPage(const std::string& image) {
  if (!F().MenuScreen) return;
  // If the picture is not found, the page shown before stays up.
  if (engine::TImageListItem* item = FindImage(image)) F().MenuScreen->SetImage(item);
}

void CreateHelpIcons() {
  constexpr double places[7][2] = {{125, 198}, {125, 263}, {125, 330}, {410, 190},
                                   {410, 263}, {410, 330}, {240, 416}};
  for (int kind = 1; kind <= 7; ++kind) {
    // The pointers are not kept: the icons are found again by the name "priz", which TMenuPriz
    // gives each of them.
    new TMenuPriz(&Sprites(), places[kind - 1][0], places[kind - 1][1], kind);
  }
}

void KillHelpIcons() {
  // Kill only marks a sprite as dead; it goes on moving until RemoveDead takes it out.
  F().KillSprites("priz");
  Sprites().RemoveDead();
}

void HelpNext() {
  F().ClickSound();
  switch (F().HelpPage) {
    case 1:
      ShowHelpPage("scr_help2");
      break;
    case 2:
      // Page 3 is the only one with icons, so they are created on arriving there from either side
      // and removed on leaving in either direction.
      CreateHelpIcons();
      ShowHelpPage("scr_help3");
      break;
    case 3:
      KillHelpIcons();
      ShowHelpPage("scr_help4");
      break;
    default:
      // Returning here skips the increment below, so HelpPage never passes 4.
      return;  // page 4: nothing but the sound
  }
  F().HelpPage += 1;
}

void HelpPrevious() {
  switch (F().HelpPage) {
    case 1:
      // Page 1 is the first, so the page stays and only the sound plays.
      break;
    case 2:
      ShowHelpPage("scr_help");
      F().HelpPage -= 1;
      break;
    case 3:
      KillHelpIcons();
      ShowHelpPage("scr_help2");
      F().HelpPage -= 1;
      break;
    case 4:
      CreateHelpIcons();
      ShowHelpPage("scr_help3");
      F().HelpPage -= 1;
      break;
    default:
      break;
  }
  F().ClickSound();
}

void MakeYesNo(bool noFirst, std::function<void()> onYes, std::function<void()> onNo) {
  // The flag decides which answer gets slot 0; the places on the screen are the same either way.
  if (noFirst) {
    F().MakeButton(0, "b_no", 528, 445, std::move(onNo));
    F().MakeButton(1, "b_yes", 458, 444, std::move(onYes));
  } else {
    F().MakeButton(0, "b_yes", 458, 444, std::move(onYes));
    F().MakeButton(1, "b_no", 528, 445, std::move(onNo));
  }
  // The answers stay hidden while the panel is still falling; SlideQuestionPanel shows them when
  // it has landed.
  F().Buttons[0]->Visible = false;
  F().Buttons[1]->Visible = false;
}

}  // namespace

// ---- building blocks ----

void TForm1::KillSprites(const std::string& name) {
  for (int i = 0; i < VornelSprite1->SpriteCount(); ++i) {
    engine::TSprite* sprite = VornelSprite1->GetSprite(i);
    // The name must match exactly, including case. Pointers held elsewhere to these sprites are
    // not cleared, so a caller that keeps one must reset it before RemoveDead.
    if (sprite->Name == name) sprite->Kill();
  }
}

void TForm1::KillAllSprites() {
  for (int i = 0; i < VornelSprite1->SpriteCount(); ++i) VornelSprite1->GetSprite(i)->Kill();
  // The references are not kept past the sprites they name.
  MenuScreen = nullptr;
  MenuLights.fill(nullptr);
  RunningString = nullptr;
  Hyper = nullptr;
  Space.Cursor = nullptr;
}

void TForm1::NewGUIPage() {
  // The previous page is not freed here; its leave routine must have called FreeGUIPage, or the
  // only pointer to it is lost.
  CurrentGUI = engine::TVornelGUIList::Create(*VornelGUI1);
  CurrentGUI->Name = "GUI2";
  CurrentGUI->BringToFront();
  // Slots that this screen does not fill must read as null, because the menu steps test them
  // before use.
  Buttons.fill(nullptr);
  EditBox = nullptr;
}

void TForm1::FreeGUIPage() {
  if (!CurrentGUI) return;
  CurrentGUI->Destroy();
  CurrentGUI = nullptr;
  // The widgets belonged to the page, so these pointers must not outlive it.
  Buttons.fill(nullptr);
  EditBox = nullptr;
}

void TForm1::NewCursor() {
  // Overwrites the pointer without killing an earlier cursor, so KillCursor has to come first on a
  // screen change.
  Space.Cursor = new TCursor(VornelSprite1.get());
}

void TForm1::KillCursor() {
  if (Space.Cursor) Space.Cursor->Kill();
  Space.Cursor = nullptr;
}

void TForm1::KillMenuScreen() {
  if (MenuScreen) MenuScreen->Kill();
  MenuScreen = nullptr;
}

void TForm1::PlaceLights(bool dialog) {
  for (int i = 0; i < 5; ++i) {
    TLight* light = MenuLights[static_cast<std::size_t>(i)];
    // Slots are null until BuildMenuBackground has run.
    if (!light) continue;
    // The lights outlive the screens, so a dialog that passes true must pass false on leaving. The
    // third light, for instance, goes from (295, -5) at full size to (322, 140) at 0.623 by 0.54
    // and back.
    const LightPlace& place = dialog ? kDialogLights[i] : kMenuLights[i];
    light->SetX(place.x);
    light->SetY(place.y);
    light->ScaleX = place.sx;
    light->ScaleY = place.sy;
  }
}

void TForm1::DrawImage(const std::string& name, int x, int y) {
  engine::TImageListItem* item = FindImage(name);
  // A picture that is missing or has no renderer is skipped, and the rest of the frame still gets
  // painted.
  if (item && item->Renderer) item->DrawPattern(x, y, 0);
}

void TForm1::DrawFrame(const std::function<void()>& drawing) {
  VornelScreen1->Clear(0, 0, 0, 0);
  VornelScreen1->BeginScene();
  // The callback may only paint: it runs between BeginScene and EndScene, and a change of screen
  // in it would kill sprites in the middle of a frame.
  drawing();
  VornelScreen1->EndScene();
}

void TForm1::SlideQuestionPanel() {
  if (Space.ScreenFrame < 0 || Space.ScreenFrame >= 200) return;
  for (TLight* light : MenuLights) {
    // Repeated on each of these frames, because TLight::Move makes a light visible again whenever
    // a flash begins.
    if (light) light->Visible = false;
  }
  if (MenuScreen) {
    // The panel starts at -400. After 22 moves of 25 it is at 150, and the 23rd tick sets it to
    // 140 and shows the answers. Start and step must overshoot 140: a panel arriving at exactly
    // 140 takes neither branch, and the buttons would stay hidden.
    if (MenuScreen->Y < 140) {
      MenuScreen->SetY(MenuScreen->Y + 25);
    } else if (MenuScreen->Y > 140) {
      MenuScreen->SetY(140);
      if (Buttons[0]) Buttons[0]->Visible = true;
      if (Buttons[1]) Buttons[1]->Visible = true;
    }
  }
  Space.ScreenFrame += 1;
}

void TForm1::DriveEditBox(engine::TVornelEdit& edit) {
  // Set again on every tick, which keeps the caret at the end of the text, where Backspace removes
  // characters.
  edit.CaretPos = edit.TextLength() + 1;
  // The caret blinks in a cycle of 63 ticks: the underscore set at count 63 stays through count
  // 30, is cleared at 31 and is absent up to 62. At 62 the first branch merely clears it again.
  if (Space.CaretFrame % 31 == 0) {
    edit.CaretText.clear();
  } else if (Space.CaretFrame % 63 == 0) {
    edit.CaretText.assign(1, '_');
    Space.CaretFrame = 0;
  }
  // Must also run after the reset to 0: a count of 0 is divisible by 31, so the next tick would
  // clear the underscore just set.
  Space.CaretFrame += 1;
  if (Space.KeyReleased[platform::VK_BACK]) {
    Space.KeyReleased[platform::VK_BACK] = false;
    // One release removes one character, which is one byte in Windows-1251; an empty text is left
    // alone.
    if (!edit.Text.empty()) edit.Text.pop_back();
  }
}

void TForm1::BuildMenuBackground() {
  for (const int layer : {0, 1}) {
    // Three tiles per layer are stacked upwards 599 apart. TTitleSpace turns layer 1 twice as fast
    // as layer 0 and places it in front.
    for (const double y : {0.0, -599.0, -1198.0})
      new TTitleSpace(VornelSprite1.get(), -209, y, layer);
  }
  for (int kind = 1; kind <= 5; ++kind) {
    const LightPlace& place = kMenuLights[kind - 1];
    MenuLights[static_cast<std::size_t>(kind - 1)] =
        new TLight(VornelSprite1.get(), place.x, place.y, kind);
  }
  // The font has to be set before the ticker is created, because the TRunningString constructor
  // measures characters with it.
  VornelFont2->SetFont("DS Crystal", 18, 0);
  RunningString = new TRunningString(VornelSprite1.get());
  // One planet is enough: when it has sunk below the field, its Move creates the successor.
  new TMenuPlanet(VornelSprite1.get(), Random(700), -Random(500));
}

void TForm1::SetBitmapFontColor(int red, int green, int blue, int alpha) {
  VornelBitmapFont1->SetRed(red);
  VornelBitmapFont1->SetGreen(green);
  VornelBitmapFont1->SetBlue(blue);
  VornelBitmapFont1->SetAlpha(alpha);
}

void TForm1::UseEditFont() {
  VornelBitmapFont1->GenerateFont("DS Crystal", EditCharacters(), 0, 20);
}

engine::TVornelButton* TForm1::MakeButton(int slot, const std::string& image, int x, int y,
                                          std::function<void()> onClick) {
  // Needs an open page from NewGUIPage. The page holds the widget, and the pointer in Buttons is
  // valid only until FreeGUIPage.
  auto* button = CurrentGUI->Add<engine::TVornelButton>();
  button->Caption.clear();
  button->FontColor = 0xFF000000;
  TileSize(*button, image);
  button->X = x;
  button->Y = y;
  button->StateImages[0] = {FindImage(image), 0, 0xFFFFFFFF};
  button->StateImages[1] = {FindImage(image), 1, 0xFFFFFFFF};
  // The wrapper drops the component argument, so handlers are written without parameters.
  button->OnClick = [handler = std::move(onClick)](engine::TVornelGUIComponent&) { handler(); };
  Buttons[static_cast<std::size_t>(slot)] = button;
  return button;
}

engine::TVornelButton* TForm1::MakeToggle(int slot, const std::string& image, int x, int y, bool on,
                                          std::function<void()> onClick) {
  auto* button = CurrentGUI->Add<engine::TVornelButton>();
  button->Caption.clear();
  button->FontColor = 0xFF000000;
  button->X = x;
  button->Y = y;
  // Sets the size and StateImages[0] only; the second state image that MakeButton fills is left
  // alone here.
  SetToggleLook(*button, image, on);
  button->OnClick = [handler = std::move(onClick)](engine::TVornelGUIComponent&) { handler(); };
  Buttons[static_cast<std::size_t>(slot)] = button;
  return button;
}

engine::TVornelEdit* TForm1::MakeEditBox(const std::string& image, const std::string& name, int x,
                                         int y, const std::string& text) {
  UseEditFont();
  auto* edit = CurrentGUI->Add<engine::TVornelEdit>();
  edit->Name = name;
  edit->CaretText = ".";
  edit->StateImages[0] = {FindImage(image), 0, 0xFFFFFFFF};
  TileSize(*edit, image);
  edit->MaxLength = 12;
  edit->TextMargin = 3;
  edit->X = x;
  edit->Y = y;
  edit->Text = text;
  edit->CaretPos = edit->TextLength();
  // From now on OptionsStep finds the box here and drives its caret and Backspace on each tick.
  EditBox = edit;
  return edit;
}

// ---- state 2: logo ----

void EnterLogo() {
  Space.ScreenState = stLogo;
  engine::TImageListItem* logo = FindImage("logo");
  const int w = logo ? logo->TileWidth : 0;
  const int h = logo ? logo->TileHeight : 0;
  // Centred on the 800x600 field: a logo 300 wide and 200 high would start at (250, 200). Alpha
  // starts at 0 because LogoStep fades it in.
  F().MenuScreen =
      new TMenuScreen(&Sprites(), 400 - w / 2.0, 300 - h / 2.0, 20, "logo", "logo", 0, true);
  Sprites().MoveAll(0.00001f);
}

void LeaveLogo() {
  // The background must be built after this, or its new sprites would be killed together with the
  // logo.
  F().KillAllSprites();
  Sprites().RemoveDead();
  F().BuildMenuBackground();
}

// ---- state 3: main menu ----

void EnterMainMenu() {
  Space.ScreenState = stMainMenu;
  F().MenuScreen = new TMenuScreen(&Sprites(), 70, 60, 400, "name", "title", 255, true);
  // MainMenuStep times the button slides by this counter, so they start over at each visit.
  Space.ScreenFrame = 0;
  F().NewCursor();
  Sprites().MoveAll(0.00001f);
  ClearKeyReleased();
  F().NewGUIPage();
  const struct {
    const char* image;
    int y;
    std::function<void()> click;
  } buttons[6] = {
      {"b_stgame", 185, [] { F().StartNewGame(); }},
      {"b_opt", 245,
       [] {
         LeaveScreen(stMainMenu);
         F().ClickSound();
         EnterScreen(stOptions);
       }},
      {"b_hiscr", 305,
       [] {
         LeaveScreen(stMainMenu);
         F().ClickSound();
         EnterScreen(stHiScores);
       }},
      {"b_help", 365,
       [] {
         LeaveScreen(stMainMenu);
         F().ClickSound();
         EnterScreen(stHelp);
       }},
      {"b_visit", 425,
       [] {
         F().ClickSound();
         OpenShortcut("moregames.url");
       }},
      {"b_exit", 485,
       [] {
         // The configuration is written at the click, before the question is answered, so a "No"
         // does not undo it.
         SaveConfig();
         LeaveScreen(stMainMenu);
         F().ClickSound();
         EnterScreen(stExitConfirm);
       }},
  };
  for (int i = 0; i < 6; ++i) {
    engine::TImageListItem* item = FindImage(buttons[i].image);
    const int width = item ? item->TileWidth : 0;
    // Starts 400 pixels right of the resting place used by MainMenuStep: a button 200 wide starts
    // at 900 and stops at 500.
    F().MakeButton(i, buttons[i].image, 1100 - width, buttons[i].y, buttons[i].click);
  }
  // Slot 6 lies outside the slide loop, which covers slots 0 to 5, so this button is created at
  // its final place.
  F().MakeButton(6, "b_logo", -3, 516, [] {
    F().ClickSound();
    OpenShortcut("website.url");
  });
  // These are reset on every entry to the main menu, also when coming back from help or options.
  Space.Level = 1;
  Space.Score = 0;
  Space.Lives = 3;
}

void LeaveMainMenu() {
  F().FreeGUIPage();
  F().KillCursor();
  F().KillMenuScreen();
  // Comes last, because the two calls before it only mark their sprites as dead.
  Sprites().RemoveDead();
}

// ---- state 5: help ----

void EnterHelp() {
  // Key releases left over from the previous screen are dropped, so that an old Esc does not close
  // this one on its first tick.
  ClearKeyReleased();
  F().HelpPage = 1;
  Space.ScreenState = stHelp;
  F().NewGUIPage();
  // The three buttons start at 650, below the 600-high field, and HelpStep raises them to 515.
  F().MakeButton(0, "b_back", 80, 650, [] {
    LeaveScreen(stHelp);
    // LeaveHelp kills only the cursor and the page picture. On pages without icons this finds
    // nothing to remove.
    KillHelpIcons();
    F().ClickSound();
    EnterScreen(stMainMenu);
  });
  F().MakeButton(1, "b_next", 500, 650, HelpNext);
  F().MakeButton(2, "b_prev", 237, 650, HelpPrevious);
  F().MenuScreen = new TMenuScreen(&Sprites(), 50, 20, 20, "scr_help", "scr_Help", 255, true);
  F().NewCursor();
  Space.ScreenFrame = 0;
  Sprites().MoveAll(0.00001f);
}

void LeaveHelp() {
  F().FreeGUIPage();
  F().KillCursor();
  F().KillMenuScreen();
  Sprites().RemoveDead();
}

// ---- state 6: options ----

namespace {
void ToggleFullScreenSetting() {
  // Only the wish changes here; the screen mode itself is switched in ApplyOptions.
  Space.FullScreen = !Space.FullScreen;
  // The slot numbers in the toggle handlers must agree with those that EnterOptions passes to
  // MakeToggle.
  SetToggleLook(*F().Buttons[1], "b_scrmode", Space.FullScreen);
  F().ClickSound();
}

void ToggleMusicSetting() {
  Space.MusicOn = !Space.MusicOn;
  SetToggleLook(*F().Buttons[2], "b_on", Space.MusicOn);
  // Music reacts at once, while the options are still open, which is why RestoreOptions may have
  // to start or stop it again.
  if (Space.MusicOn) {
    F().StartMusic("menumusic");
  } else {
    F().StopMusic("menumusic");
  }
  F().ClickSound();
}

void ToggleSoundSetting() {
  Space.SoundOn = !Space.SoundOn;
  SetToggleLook(*F().Buttons[3], "b_on", Space.SoundOn);
  F().ClickSound();
}

void ApplyOptions() {
  // Leaving first lets LeaveOptions take the typed text into AddInfo before it is recorded as
  // saved below.
  LeaveScreen(stOptions);
  // The call toggles rather than sets a mode, so it is made only when the wish differs from what
  // was last applied.
  if (Space.AppliedFullScreen != Space.FullScreen) F().VornelScreen1->ToggleFullScreen();
  F().ClickSound();
  EnterScreen(stMainMenu);
  Space.AppliedFullScreen = Space.FullScreen;
  Space.SavedSoundOn = Space.SoundOn;
  Space.SavedMusicOn = Space.MusicOn;
  Space.SavedFullScreen = Space.FullScreen;
  Space.SavedAddInfo = Space.AddInfo;
}

void CancelOptions() {
  LeaveScreen(stOptions);
  F().ClickSound();
  EnterScreen(stMainMenu);
  RestoreOptions();
}
}  // namespace

void RestoreOptions() {
  Space.FullScreen = Space.AppliedFullScreen;
  Space.SoundOn = Space.SavedSoundOn;
  // The comparison must come before MusicOn is overwritten below. If music was on at entry and is
  // now off, it is started again; if nothing changed, it plays on undisturbed.
  if (Space.SavedMusicOn != Space.MusicOn) {
    if (Space.MusicOn) {
      F().StopMusic("menumusic");
    } else {
      F().StartMusic("menumusic");
    }
  }
  Space.MusicOn = Space.SavedMusicOn;
  Space.AppliedFullScreen = Space.SavedFullScreen;
  Space.AddInfo = Space.SavedAddInfo;
}

void EnterOptions() {
  ClearKeyReleased();
  Space.ScreenState = stOptions;
  F().NewGUIPage();
  F().MakeButton(0, "b_apply", 94, 600, ApplyOptions);
  // Cancel uses slot 4 because the toggles take 1 to 3; OptionsStep slides slots 0 and 4 by these
  // numbers.
  F().MakeButton(4, "b_cancel", 345, 600, CancelOptions);
  F().MakeToggle(1, "b_scrmode", 440, 230, Space.FullScreen, ToggleFullScreenSetting);
  F().MakeToggle(2, "b_on", 530, 293, Space.MusicOn, ToggleMusicSetting);
  F().MakeToggle(3, "b_on", 530, 356, Space.SoundOn, ToggleSoundSetting);
  F().SetBitmapFontColor(255, 255, 255, 255);
  Space.AddInfo = StripPadding(Space.AddInfo);
  engine::TVornelEdit* edit = F().MakeEditBox("Edit", "Edit", 451, 417, Space.AddInfo);
  F().VornelGUI1->SetFocusID(edit->ID);
  F().MenuScreen = new TMenuScreen(&Sprites(), 70, 60, 20, "scr_opt", "scrOptions", 255, true);
  Space.ScreenFrame = 0;
  // The values to go back to are recorded after StripPadding, so a cancel restores the stripped
  // text.
  Space.SavedSoundOn = Space.SoundOn;
  Space.SavedMusicOn = Space.MusicOn;
  Space.SavedFullScreen = Space.FullScreen;
  Space.SavedAddInfo = Space.AddInfo;
  F().NewCursor();
}

void LeaveOptions() {
  if (F().EditBox) {
    // The text must be fetched before SaveConfig writes the settings and before FreeGUIPage drops
    // the edit box.
    Space.AddInfo = F().EditBox->Text;
    F().EditBox->Unfocus();
  }
  SaveConfig();
  F().FreeGUIPage();
  F().KillCursor();
  F().KillMenuScreen();
  Sprites().RemoveDead();
}

// ---- state 7: high scores ----

void EnterHiScores() {
  ClearKeyReleased();
  Space.ScreenState = stHiScores;
  F().NewGUIPage();
  // Two buttons start left of the field and the third right of it; HiScoresStep slides them in.
  F().MakeButton(0, "b_clrhiscr", -200, 480, [] {
    LeaveScreen(stHiScores);
    F().ClickSound();
    EnterScreen(stClearHiScores);
  });
  // The world table is served by the publisher's web service, which this build does not
  // reach; the button is there but opens nothing.
  F().MakeButton(1, "b_viewwhiscr", -200, 520, [] {});
  F().MakeButton(2, "b_back1", 1000, 515, [] {
    LeaveScreen(stHiScores);
    F().ClickSound();
    EnterScreen(stMainMenu);
  });
  F().VornelFont1->SetFont("Impact", 45, 0);
  F().VornelFont1->SetColor(0xFFFFFFFF);
  // This panel is not stored in MenuScreen, so LeaveHiScores finds it by the name "scrHiscr"; the
  // two places must use the same name.
  new TMenuScreen(&Sprites(), 75, 62, 20, "scr_hiscr", "scrHiscr", 255, true);
  F().NewCursor();
  Space.ScreenFrame = 0;
  Sprites().MoveAll(0.00001f);
}

void LeaveHiScores() {
  F().FreeGUIPage();
  F().KillSprites("scrHiscr");
  F().KillCursor();
  Sprites().RemoveDead();
}

// ---- states 8 and 9: confirmation panels ----

void EnterClearHiScores() {
  ClearKeyReleased();
  Space.ScreenState = stClearHiScores;
  F().NewGUIPage();
  MakeYesNo(
      false,
      [] {
        // The table is reset before the high-score screen is entered again; "No" takes the same
        // way back without the reset.
        ResetHiScores();
        LeaveScreen(stClearHiScores);
        F().ClickSound();
        EnterScreen(stHiScores);
      },
      [] {
        LeaveScreen(stClearHiScores);
        F().ClickSound();
        EnterScreen(stHiScores);
      });
  F().NewCursor();
  F().PlaceLights(true);
  Space.ScreenFrame = 0;
  Sprites().MoveAll(0.00001f);
  // Starts above the field at -400, the height that the arithmetic in SlideQuestionPanel depends
  // on.
  F().MenuScreen =
      new TMenuScreen(&Sprites(), 120, -400, 30, "scr_clearhiscr", "clearhiscr", 255, true);
}

void LeaveClearHiScores() {
  F().KillCursor();
  F().KillMenuScreen();
  Sprites().RemoveDead();
  F().FreeGUIPage();
  // Puts the lights back at their full-size menu places for the next screen.
  F().PlaceLights(false);
}

void EnterExitConfirm() {
  ClearKeyReleased();
  Space.ScreenState = stExitConfirm;
  F().NewGUIPage();
  MakeYesNo(
      false,
      [] {
        LeaveScreen(stExitConfirm);
        // "Yes" leads to the exit screen, which either stays up or closes the program.
        EnterScreen(stExitScreen);
      },
      [] {
        LeaveScreen(stExitConfirm);
        F().ClickSound();
        EnterScreen(stMainMenu);
      });
  F().NewCursor();
  Space.ScreenFrame = 0;
  F().PlaceLights(true);
  F().MenuScreen =
      new TMenuScreen(&Sprites(), 120, -400, 20, "scr_ExitTheGame", "exitthegame", 255, true);
  Sprites().MoveAll(0.00001f);
}

void LeaveExitConfirm() {
  F().FreeGUIPage();
  F().KillMenuScreen();
  // The next screen makes its own cursor; keeping this one would leave one more cursor sprite
  // behind at every visit.
  F().KillCursor();
  Sprites().RemoveDead();
  F().PlaceLights(false);
}

// ---- state 19: exit promotion screen ----

void EnterExitScreen() {
  Space.ScreenState = stExitScreen;
  F().VornelGUI1->Detach();
  // With content to show, the state stays active and ExitScreenStep runs on each tick. Otherwise
  // the countdown is set to 0 and the form is closed at once.
  if (Space.ShareScreen && Space.ShareScreen->HasContent) return;
  if (Space.ShareScreen) Space.ShareScreen->Countdown = 0;
  F().Close();
}
