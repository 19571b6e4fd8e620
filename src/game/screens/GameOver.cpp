// State 13: the game-over panel slides in, the name is typed, then the panel asks whether to
// send the result.
#include <string>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/Prizes.h"
#include "game/replay/ReplayViewer.h"
#include "game/screens/GameScreens.h"
#include "game/screens/NewGame.h"
#include "platform/Messages.h"
#include "shell/Config.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "text/Texts.h"

namespace {

// The score under the game-over panel and under the send question; the name entry shows it on
// the panel itself.
void DrawScoreUnderPanel() {
  const TMenuScreen* panel = Form1->MenuScreen;
  engine::TVornelFont& font = *Form1->VornelFont1;
  if (!panel) return;
  const std::string score = text::TextWith(text::TText::GameOverScore, std::to_string(Space.Score));
  const int top = static_cast<int>(panel->Y) + panel->Height + 10;
  font.SetColor(0xFF000000);
  CentredText(font, score, 401, top + 1);
  font.SetColor(0xFFFFFFFF);
  CentredText(font, score, 400, top);
  font.SetColor(engine::MakeARGB(30, 30, 30, 255));
}

class TGameOverScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void Leave() override;
  void Terminate() override;
};

void TGameOverScreen::Enter() {
  TForm1& form = *Form1;
  ClearKeyReleased();
  if (Space.MusicOn) {
    form.StopMusic("gamemusic");
    form.StartMusic("losemusic");
  }
  Space.PlayerName = StripPadding(Space.PlayerName);
  Space.ScreenState = stGameOver;
  Space.CaretFrame = 0;
  NewGUIPage();
  MakeYesNo(TYesNoOrder::YesFirst, GameOverSend, GameOverNoSend);
  SetBitmapFontColor(0, 0, 0, 255);
  engine::TVornelEdit* name = MakeEditBox("editname", "NameEdit", 268, 388, Space.PlayerName);
  name->LetterPicking = true;
  name->FirstLetter = text::Language() == text::TLanguage::English ? 'A' : '\xC0';
  NewCursor();
  Space.Cursor->Visible = false;
  form.VornelFont1->SetFont("DS Crystal", 27, 0);
  form.VornelFont1->SetColor(engine::MakeARGB(30, 30, 30, 255));
  CreateDialogLights();
  HideBonusIndicators();
  if (TPlayer* player = Space.Player) {
    // The ship leaves play: nothing hits it any more, and it cannot end the game twice.
    player->Visible = false;
    player->Collide = false;
    if (player->Shield) {
      player->Shield->Visible = false;
      player->Shield->Collide = false;
    }
    if (player->Gun) player->Gun->Visible = false;
    if (player->Trail) player->Trail->Visible = false;
  }
  ShowHealthBar(false);
  form.MenuScreen =
      &Sprites().Spawn<TMenuScreen>(120, -400, 2000, "scr_gameover", "yourscoreis", 255, true);
  Space.ScreenFrame = 0;
  form.EditBox->Visible = false;
  Space.GameOverSliding = true;
}

// Enter on an empty box stays pending until a character is typed.
void TakeName(engine::TVornelEdit& edit) {
  if (!Space.KeyReleased[platform::VK_RETURN] || edit.Text.empty()) return;
  Space.KeyReleased[platform::VK_RETURN] = false;
  Space.NameEntryActive = false;
  // An Esc of the name entry is no answer to the question that follows.
  Space.KeyReleased[platform::VK_ESCAPE] = false;
  Space.PlayerName = edit.Text;
  edit.Unfocus();
  for (engine::TVornelButton* button : {Form1->Buttons[0], Form1->Buttons[1]}) {
    if (button) button->Visible = true;
  }
  edit.Visible = false;
  if (Space.Cursor) Space.Cursor->Visible = true;
  // The question after the name is answered by Enter at once: the frame stands on "Да", shown.
  engine::TVornelGUI& gui = *Form1->VornelGUI1;
  if (engine::TVornelButton* yes = Form1->Buttons[0]) {
    SetDefaultFocus(yes);
    gui.SetFocusID(yes->ID);
    gui.FocusShown = true;
  }
  SetPanelImage("scr_send");
  if (Form1->MenuScreen) Form1->MenuScreen->SetName("yourscoreis");
}

void TGameOverScreen::Tick() {
  if (Space.GameOverSliding && Space.ScreenFrame >= -1 && Space.ScreenFrame < 300) {
    HideLights();
    SlidePanel(180);
    Space.ScreenFrame += 1;
  }
  engine::TVornelEdit* edit = Form1->EditBox;
  if (Space.ScreenFrame == 300 && Space.GameOverSliding) {
    if (Form1->MenuScreen) Form1->MenuScreen->SetY(140);
    SetPanelImage("scr_youlose");
    Space.GameOverSliding = false;
    if (edit) {
      edit->Visible = true;
      edit->Click();
    }
    Space.NameEntryActive = true;
  }
  if (Space.NameEntryActive && !Space.GameOverSliding && edit) {
    DriveEditBox(*edit);
    if (Space.ScreenFrame == 0) Space.ScreenFrame = 1;
    TakeName(*edit);
  } else if (!Space.NameEntryActive && !Space.GameOverSliding && TakeEsc()) {
    // Esc (a pad's B or Start) answers the send question "Нет".
    GameOverNoSend();
  }
  // A button has already handed the game back to the menus.
  if (Space.ReturnToMenu) {
    Form1->SwitchToMenuTimer();
    return;
  }
  DrawFrame([] {
    if (Space.Cursor) Space.Cursor->Move(0.0001f);
    Sprites().DrawAll();
    if (!Space.GameOverSliding) MoveAndDrawLights();
    Form1->VornelGUI1->Draw();
    DrawCursor();
    if (Space.NameEntryActive && !Space.GameOverSliding) {
      CentredText(*Form1->VornelFont1, std::to_string(Space.Score), 385, 225);
    } else {
      DrawScoreUnderPanel();
    }
  });
}

// The system ends the game before a button was pressed: the result is placed all the same, with
// the name typed so far, else the one the box began with, else the default pilot's.
void TGameOverScreen::Terminate() {
  if (ViewingReplay()) return;
  engine::TVornelEdit* edit = Form1->EditBox;
  if (Space.NameEntryActive && edit && !edit->Text.empty()) Space.PlayerName = edit->Text;
  Space.PlayerName = StripPadding(Space.PlayerName);
  if (Space.PlayerName.empty()) Space.PlayerName = text::Text(text::TText::DefaultName);
  PlaceFinishedGame();
}

void TGameOverScreen::Leave() {
  KillPanel();
  KillLights();
  KillCursor();
  Sprites().RemoveDead();
  if (Form1->EditBox) Form1->EditBox->Unfocus();
  FreeGUIPage();
}

}  // namespace

std::unique_ptr<TScreen> GameOverScreen() {
  return std::make_unique<TGameOverScreen>();
}
