// The game loop: one tick of the game timer in each in-game state, the enter and leave routines
// of those states, and the switches between the menu timer and the game timer.
//
// The objects of play (the player's ship and everything it meets) join the level as they are
// built; until then a level is the jump gate, the caption and the panels around it.
#include <string>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelInput.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "game/World.h"
#include "shell/MenuSprites.h"
#include "platform/Messages.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

namespace {

// Runs the game timer's screens as a state machine on Space.ScreenState. Each tick GameTimerTimer
// updates the input and hands over to the step of the current state, and the steps and button
// handlers move between states. A game goes from StartNewGame through the intro to play; Escape
// opens the quit dialog over the level, and its "yes" leads to the game-over screen, from which
// LeaveGame returns to the menus. The dialogs lie on top of a level that is still loaded, so the
// level's sprites are torn down only in LeaveGame.
TForm1& F() {
  return *Form1;
}
engine::TVornelSprite& Sprites() {
  return *Form1->VornelSprite1;
}

// Clears the flag it reports, so one release of a key triggers one action and not one on each
// following tick.
bool TakeReleased(int key) {
  if (!Space.KeyReleased[static_cast<std::size_t>(key)]) return false;
  Space.KeyReleased[static_cast<std::size_t>(key)] = false;
  return true;
}

void DrawFrame(const std::function<void()>& drawing) {
  F().DrawFrame(drawing);
}

// Kinds 1 to 5 fill slots 0 to 4. The slots are overwritten, so an earlier set has to go through
// KillLights first.
void CreateDialogLights() {
  for (int kind = 1; kind <= 5; ++kind) {
    F().MenuLights[static_cast<std::size_t>(kind - 1)] = new TLight(&Sprites(), 0, 0, kind);
  }
  F().PlaceLights(true);
}

// Emptied slots are skipped by MoveAndDrawLights and make a second call harmless.
void KillLights() {
  for (TLight*& light : F().MenuLights) {
    if (light) light->Kill();
    light = nullptr;
  }
}

void MoveAndDrawLights() {
  for (TLight* light : F().MenuLights) {
    if (!light) continue;
    light->Move(0);
    light->Draw();
  }
}

// The halves are whole pixels: a text 101 wide centred on 400 starts at 350.
void CentredText(engine::TVornelFont& font, const std::string& text, int centreX, int top) {
  font.TextOut(centreX - font.TextWidth(text) / 2, top, text);
}

// "Уровень " in Windows-1251.
constexpr const char* kLevelCaption = "\xd3\xf0\xee\xe2\xe5\xed\xfc ";

void LevelIntroStep() {
  const int frame = Space.IntroFrame;
  // Frames 1 to 126 raise the alpha by one each, and frames 544 to 669 lower it again by the same
  // 126 steps. A change to one range needs the same change in the other.
  if (F().Hyper && frame > 0 && frame < 127) F().Hyper->SetAlpha(F().Hyper->Alpha + 1);
  engine::TVornelScreen& screen = *F().VornelScreen1;
  screen.Clear(0, 0, 0, 0);
  screen.BeginScene();
  Sprites().RemoveDead();
  Sprites().DrawAll();
  Sprites().MoveAll(1.0f);
  if (frame == 540 && Space.SoundOn) F().PlaySound("begin");
  if (frame > 540 && frame < 740) {
    if (F().Hyper && frame > 543 && frame < 670) F().Hyper->SetAlpha(F().Hyper->Alpha - 1);
    CentredText(*F().VornelFont1, kLevelCaption + std::to_string(Space.Level), 400, 260);
  }
  screen.EndScene();
  Space.IntroFrame += 1;
  // The count has already gone up, so the tick that drew frame 749 is the last one of the intro.
  if (Space.IntroFrame == 750) {
    if (F().Hyper) F().Hyper->Kill();
    // Cleared along with the kill, because RemoveDead would otherwise leave the form pointing at a
    // removed sprite.
    F().Hyper = nullptr;
    LeaveScreen(stLevelIntro);
    EnterScreen(stPlaying);
  }
}

void PlayingStep() {
  if (TakeReleased(platform::VK_ESCAPE)) {
    if (Space.SoundOn) F().PlaySound("check2");
    // stPlaying is entered but not left here: LeavePlaying would kill the level that the dialog is
    // to return to.
    EnterScreen(stInGameMenu);
    return;
  }
  Space.ShotTimer += 1;
  engine::TVornelScreen& screen = *F().VornelScreen1;
  screen.Clear(0, 0, 0, 0);
  // Removes what the last tick's collisions and moves killed, before it could be drawn. Collisions
  // are then tested at the positions just drawn, ahead of the next move.
  Sprites().RemoveDead();
  screen.BeginScene();
  Sprites().DrawAll();
  Sprites().CollideAll();
  Sprites().MoveAll(1.0f);
  screen.EndScene();
}

// The level's sprites are drawn but not moved, so the game stands still behind the dialog.
void InGameMenuStep() {
  F().SlideQuestionPanel();
  if (TakeReleased(platform::VK_ESCAPE)) {
    if (Space.SoundOn) F().PlaySound("check2");
    LeaveScreen(stInGameMenu);
    // Sets the state directly, since EnterPlaying resets the shot timer and the gun side, which a
    // resumed level should keep.
    Space.ScreenState = stPlaying;
    return;
  }
  if (Space.Cursor) Space.Cursor->Move(0);
  DrawFrame([] {
    Sprites().DrawAll();
    MoveAndDrawLights();
    F().VornelGUI1->Draw();
    if (Space.Cursor) Space.Cursor->Draw();
  });
}

void ShowPanel(const std::string& image) {
  if (!F().MenuScreen) return;
  if (engine::TImageListItem* item = FindImage(image)) F().MenuScreen->SetImage(item);
}

// Works in phases. For 300 ticks the panel slides in, then the name is typed, then the two buttons
// appear and wait for a click.
void GameOverStep() {
  TMenuScreen* panel = F().MenuScreen;
  if (Space.GameOverSliding && Space.ScreenFrame >= -1 && Space.ScreenFrame < 300) {
    for (TLight* light : F().MenuLights) {
      if (light) light->Visible = false;
    }
    if (panel && panel->Y < 180) {
      panel->SetY(panel->Y + 25);
    } else if (panel && panel->Y > 180) {
      // Steps of 25 can overshoot: from 175 the panel goes to 200, and the next tick sets it back
      // to 180.
      panel->SetY(180);
    }
    Space.ScreenFrame += 1;
  }
  engine::TVornelEdit* edit = F().EditBox;
  // The tick that raises the frame from 299 to 300 also runs this block. Clearing GameOverSliding
  // keeps it from running again.
  if (Space.ScreenFrame == 300 && Space.GameOverSliding) {
    if (panel) panel->SetY(140);
    ShowPanel("scr_youlose");
    Space.GameOverSliding = false;
    if (edit) {
      edit->Visible = true;
      edit->Click();
    }
    Space.NameEntryActive = true;
  }
  if (Space.NameEntryActive && !Space.GameOverSliding && edit) {
    F().DriveEditBox(*edit);
    if (Space.ScreenFrame == 0) Space.ScreenFrame = 1;
    // An empty name is not accepted, so the entry stays open until something has been typed.
    if (Space.KeyReleased[platform::VK_RETURN] && !edit->Text.empty()) {
      Space.KeyReleased[platform::VK_RETURN] = false;
      Space.NameEntryActive = false;
      Space.PlayerName = edit->Text;
      edit->Unfocus();
      if (F().Buttons[0]) F().Buttons[0]->Visible = true;
      if (F().Buttons[1]) F().Buttons[1]->Visible = true;
      edit->Visible = false;
      if (Space.Cursor) Space.Cursor->Visible = true;
      ShowPanel("scr_send");
      if (panel) panel->SetName("yourscoreis");
    }
  }
  // LeaveGame sets this flag after tearing the screen down, so the tick ends here without drawing
  // it. StartNewGame clears it.
  if (Space.ReturnToMenu) {
    F().SwitchToMenuTimer();
    return;
  }
  DrawFrame([] {
    if (Space.Cursor) Space.Cursor->Move(0.0001f);
    Sprites().DrawAll();
    if (!Space.GameOverSliding) MoveAndDrawLights();
    F().VornelGUI1->Draw();
    if (Space.Cursor) Space.Cursor->Draw();
    if (Space.NameEntryActive && !Space.GameOverSliding) {
      CentredText(*F().VornelFont1, std::to_string(Space.Score), 385, 225);
    }
  });
}

// Leaves the game-over screen first and then the level beneath it, whose sprites were kept until
// now. The menu archive is loaded before the menu background is built and the next screen is
// entered.
void LeaveGame(bool send) {
  if (Space.MusicOn) {
    F().StopMusic("losemusic");
    F().StartMusic("menumusic");
  }
  if (send) F().ClickSound();
  LeaveScreen(stGameOver);
  LeaveScreen(stPlaying);
  // The result chooses the next screen: the high scores if the score was placed, otherwise the
  // main menu.
  const bool placed = OfferScore(Space.Score, Space.PlayerName);
  F().LoadArchive("Data\\data.oil");
  F().SwitchToMenuTimer();
  F().BuildMenuBackground();
  EnterScreen(placed ? stHiScores : stMainMenu);
  Space.ReturnToMenu = true;
}

}  // namespace

void GameOverSend() {
  LeaveGame(true);
}
void GameOverNoSend() {
  LeaveGame(false);
}

void TForm1::GameTimerTimer() {
  // Comes before the dispatch so that the step works with this tick's input.
  VornelInput1->Update();
  switch (Space.ScreenState) {
    case stLevelIntro:
      LevelIntroStep();
      break;
    case stPlaying:
      PlayingStep();
      break;
    case stInGameMenu:
      InGameMenuStep();
      break;
    case stGameOver:
      GameOverStep();
      break;
    default:
      break;
  }
}

void TForm1::StartNewGame() {
  ClearKeyReleased();
  LeaveScreen(stMainMenu);
  ClickSound();
  if (Space.MusicOn) {
    StopMusic("menumusic");
    StartMusic("gamemusic");
  }
  KillSprites("titlespace");
  KillSprites("planet");
  KillLights();
  if (RunningString) RunningString->Kill();
  RunningString = nullptr;
  // Frees the title sprites killed above before the game's archive is loaded and the intro adds
  // its own sprite.
  VornelSprite1->RemoveDead();
  CarriedHealth = 100;
  Space.Lives = 3;
  Space.Score = 0;
  Space.ReturnToMenu = false;
  SwitchToGameTimer();
  LoadArchive("Data\\data1.oil");
  EnterScreen(stLevelIntro);
}

void EnterLevelIntro() {
  Space.ScreenState = stLevelIntro;
  F().VornelFont1->SetFont("DS Crystal", 35, 0);
  F().VornelFont1->SetColor(0xFFFFFFFF);
  F().Hyper = new THyper(&Sprites(), 400, 400);
  Space.ShotTimer = 300;
  Space.GunSide = true;
  // The fades, the caption and the end of the intro are all counted from this zero.
  Space.IntroFrame = 0;
  ClearKeyReleased();
}

void EnterPlaying() {
  // Drops keys released during the intro; an Escape from then would otherwise open the quit dialog
  // on the first tick of play.
  ClearKeyReleased();
  Space.ScreenState = stPlaying;
  F().VornelFont1->SetFont("DS Crystal", 16, 0);
  F().VornelFont1->SetColor(engine::MakeARGB(200, 200, 200, 255));
  Space.ShotTimer = 300;
  Space.GunSide = true;
}

void LeavePlaying() {
  F().KillAllSprites();
  Sprites().RemoveDead();
}

void EnterInGameMenu() {
  ClearKeyReleased();
  Space.ScreenState = stInGameMenu;
  F().NewGUIPage();
  // The quit panel makes "no" first.
  F().MakeButton(0, "b_no", 528, 445, [] {
    LeaveScreen(stInGameMenu);
    F().ClickSound();
    Space.ScreenState = stPlaying;
  });
  // Leaves only the dialog. The level stays loaded under the game-over screen until LeaveGame
  // leaves stPlaying.
  F().MakeButton(1, "b_yes", 458, 444, [] {
    LeaveScreen(stInGameMenu);
    EnterScreen(stGameOver);
  });
  F().Buttons[0]->Visible = false;
  F().Buttons[1]->Visible = false;
  F().NewCursor();
  Space.ScreenFrame = 0;
  F().MenuScreen =
      new TMenuScreen(&Sprites(), 120, -400, 2000, "scr_exitgame", "menuexitgame", 255, true);
  CreateDialogLights();
  Sprites().MoveAll(0.00001f);
}

void LeaveInGameMenu() {
  F().KillMenuScreen();
  KillLights();
  F().KillCursor();
  // Done here because a return to play or a change to game over should not carry dead dialog
  // sprites along.
  Sprites().RemoveDead();
  F().FreeGUIPage();
}

void EnterGameOver() {
  ClearKeyReleased();
  if (Space.MusicOn) {
    F().StopMusic("gamemusic");
    F().StartMusic("losemusic");
  }
  // Has to precede MakeEditBox, which takes the name as its starting text.
  Space.PlayerName = StripPadding(Space.PlayerName);
  Space.ScreenState = stGameOver;
  Space.CaretFrame = 0;
  F().NewGUIPage();
  F().MakeButton(0, "b_yes", 458, 444, GameOverSend);
  F().MakeButton(1, "b_no", 528, 445, GameOverNoSend);
  // The buttons and the cursor stay hidden until GameOverStep has accepted a name and shows them.
  F().Buttons[0]->Visible = false;
  F().Buttons[1]->Visible = false;
  F().SetBitmapFontColor(0, 0, 0, 255);
  F().MakeEditBox("editname", "NameEdit", 268, 388, Space.PlayerName);
  F().NewCursor();
  Space.Cursor->Visible = false;
  F().VornelFont1->SetFont("DS Crystal", 27, 0);
  F().VornelFont1->SetColor(engine::MakeARGB(30, 30, 30, 255));
  CreateDialogLights();
  F().MenuScreen =
      new TMenuScreen(&Sprites(), 120, -400, 2000, "scr_gameover", "yourscoreis", 255, true);
  Space.ScreenFrame = 0;
  F().EditBox->Visible = false;
  // Together with the zero frame count this starts the slide in GameOverStep.
  Space.GameOverSliding = true;
}

void LeaveGameOver() {
  F().KillMenuScreen();
  KillLights();
  F().KillCursor();
  Sprites().RemoveDead();
  // The edit box gives up the focus before its page is freed.
  if (F().EditBox) F().EditBox->Unfocus();
  F().FreeGUIPage();
}

void EnterLevelComplete() {
  Space.ScreenState = stLevelComplete;
}

void LeaveLevelComplete() {
  F().KillMenuScreen();
  Sprites().RemoveDead();
}
