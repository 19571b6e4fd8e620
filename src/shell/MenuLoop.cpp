// The menu loop: one tick of the menu timer in each menu state.
#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "shell/MenuSprites.h"
#include "platform/Messages.h"
#include "publisher/ShareScreen.h"
#include "shell/HiScores.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

namespace {

TForm1& F() {
  return *Form1;
}

// Esc was released since the flag was last consumed.
bool TakeEsc() {
  // Reading the flag also clears it, so a caller that gets true must act on it at once.
  if (!Space.KeyReleased[platform::VK_ESCAPE]) return false;
  Space.KeyReleased[platform::VK_ESCAPE] = false;
  return true;
}

void EscSound() {
  if (Space.SoundOn) F().PlaySound("check2");
}

void DrawFrame(const std::function<void()>& drawing) {
  F().DrawFrame(drawing);
}

void DrawLights() {
  for (TLight* light : F().MenuLights) {
    if (light) light->Draw();
  }
}

void DrawCursor() {
  if (Space.Cursor) Space.Cursor->Draw();
}

void DrawTicker() {
  // The ticker sprite is itself invisible: its Move keeps Window current, and the text is painted
  // here.
  if (F().RunningString) F().VornelFont2->TextOut(330, 18, F().RunningString->Window);
}

void DrawMenuScreen() {
  if (F().MenuScreen) F().MenuScreen->Draw();
}

// Help and options: the panel over the menu background.
void DrawPanelScreen() {
  DrawFrame([] {
    F().VornelSprite1->DrawAll();
    // The background covers what DrawAll painted beneath it, so lights, panel and widgets get
    // their own calls after it, with the cursor last to stay on top.
    F().DrawImage("mainback", 0, 0);
    DrawLights();
    DrawMenuScreen();
    F().VornelGUI1->Draw();
    DrawTicker();
    DrawCursor();
  });
}

void LogoStep() {
  TMenuScreen* logo = F().MenuScreen;
  // Both windows exclude their ends. Frames 31 to 114 add 84 x 3 = 252 to the alpha of 0 set by
  // EnterLogo; frames 291 to 339 take off 49 x 5 = 245, leaving 7.
  if (logo && Space.ScreenFrame > 30 && Space.ScreenFrame < 115) logo->SetAlpha(logo->Alpha + 3);
  if (logo && Space.ScreenFrame > 290 && Space.ScreenFrame < 340) logo->SetAlpha(logo->Alpha - 5);
  DrawFrame([] { F().VornelSprite1->DrawAll(); });
  Space.ScreenFrame += 1;
  // Equality is enough because the counter grows by exactly one per tick.
  if (Space.ScreenFrame == 385) {
    LeaveScreen(stLogo);
    EnterScreen(stMainMenu);
  }
}

void MainMenuStep() {
  // Each button slides in from the right during its window of frames.
  constexpr struct {
    int from, to, step;
  } kSlides[6] = {{0, 80, 15},   {10, 110, 25}, {20, 140, 25},
                  {30, 180, 25}, {40, 210, 30}, {50, 240, 25}};
  for (int i = 0; i < 6; ++i) {
    engine::TVornelButton* button = F().Buttons[static_cast<std::size_t>(i)];
    if (!button) continue;
    // EnterMainMenu places these buttons 400 pixels right of the target. Button 0 makes 27 moves
    // of 15, ends 5 too far left and is corrected on the next tick; a step of 25 lands exactly
    // after 16 moves.
    if (Space.ScreenFrame > kSlides[i].from && Space.ScreenFrame < kSlides[i].to) {
      const int target = 700 - button->Width;
      if (button->X > target) {
        button->X -= kSlides[i].step;
      } else if (button->X < target) {
        button->X = target;
      }
    }
  }
  if (Space.ScreenFrame < 510) Space.ScreenFrame += 1;
  if (TakeEsc()) {
    EscSound();
    LeaveScreen(stMainMenu);
    EnterScreen(stExitConfirm);
    return;
  }
  DrawFrame([] {
    F().VornelSprite1->DrawAll();
    F().DrawImage("mainback", 0, 0);
    F().DrawImage("before", 0, 200);
    DrawLights();
    F().VornelGUI1->Draw();
    DrawCursor();
    DrawTicker();
  });
}

void HelpStep() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    for (int i = 0; i < 3; ++i) {
      engine::TVornelButton* button = F().Buttons[static_cast<std::size_t>(i)];
      // From 650 the buttons reach 515 in nine moves of 15.
      if (button && button->Y > 515) button->Y = std::max(515, button->Y - 15);
    }
    Space.ScreenFrame += 1;
  }
  if (TakeEsc()) {
    // LeaveHelp does not kill the icons of help page 3, so this exit removes them itself, as the
    // Back button does.
    F().KillSprites("priz");
    F().VornelSprite1->RemoveDead();
    EscSound();
    LeaveScreen(stHelp);
    EnterScreen(stMainMenu);
    return;
  }
  DrawPanelScreen();
}

void OptionsStep() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    // Slots 1 to 3 hold toggles, which are created in place. Apply and Cancel rise from 600 to 510
    // in nine moves, and the tenth is cut short at 508.
    for (const int i : {0, 4}) {
      engine::TVornelButton* button = F().Buttons[static_cast<std::size_t>(i)];
      if (button && button->Y > 508) button->Y = std::max(508, button->Y - 10);
    }
    Space.ScreenFrame += 1;
  }
  if (engine::TVornelEdit* edit = F().EditBox) F().DriveEditBox(*edit);
  if (TakeEsc()) {
    EscSound();
    LeaveScreen(stOptions);
    // Must follow the leaving, because LeaveOptions copies the edit box into AddInfo and would
    // overwrite a value restored earlier.
    RestoreOptions();
    EnterScreen(stMainMenu);
    return;
  }
  DrawPanelScreen();
}

void HiScoresStep() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    auto& b = F().Buttons;
    if (b[0]) {
      // Fourteen moves take the button from -200 to 150, and the next line pulls it back to 138 in
      // the same tick.
      if (b[0]->X < 138) b[0]->X += 25;
      if (b[0]->X > 138) b[0]->X = 138;
    }
    if (b[1]) {
      if (b[1]->X < 135) b[1]->X += 25;
      if (b[1]->X > 138) b[1]->X = 135;
    }
    if (b[2]) {
      if (b[2]->X > 585) b[2]->X -= 35;
      if (b[2]->X < 585) b[2]->X = 585;
    }
    Space.ScreenFrame += 1;
  }
  if (TakeEsc()) {
    EscSound();
    LeaveScreen(stHiScores);
    EnterScreen(stMainMenu);
    return;
  }
  DrawFrame([] {
    F().VornelSprite1->DrawAll();
    F().DrawImage("mainback", 0, 0);
    DrawLights();
    F().VornelGUI1->Draw();
    DrawHiScores();
    DrawTicker();
    DrawCursor();
  });
}

void ConfirmStep(std::uint8_t state) {
  F().SlideQuestionPanel();
  if (TakeEsc()) {
    EscSound();
    LeaveScreen(state);
    // Esc counts as "No": it returns to the screen that asked the question.
    EnterScreen(state == stClearHiScores ? stHiScores : stMainMenu);
    return;
  }
  if (state == stClearHiScores) {
    DrawFrame([] {
      F().VornelSprite1->DrawAll();
      // LeaveHiScores killed the table's panel sprite, so its picture is painted at the same place
      // to stay behind the question.
      F().DrawImage("scr_hiscr", 75, 62);
      F().DrawImage("mainback", 0, 0);
      DrawMenuScreen();
      DrawLights();
      F().VornelGUI1->Draw();
      DrawCursor();
    });
  } else {
    DrawFrame([] {
      F().VornelSprite1->DrawAll();
      F().DrawImage("mainback", 0, 0);
      DrawLights();
      F().VornelGUI1->Draw();
      DrawCursor();
    });
  }
}

void ExitScreenStep() {
  TShareScreen* share = Space.ShareScreen;
  if (share && share->Countdown > 0) share->Countdown -= 1;
  DrawFrame([] { DrawCursor(); });
}

}  // namespace

void TForm1::VornelTimer1Timer() {
  ServiceMusic();
  // Moving comes before the step so that the step has the last word, as when SlideQuestionPanel
  // hides a light that has just lit up.
  VornelSprite1->MoveAll(0.00001f);
  switch (Space.ScreenState) {
    case stLogo:
      LogoStep();
      break;
    case stMainMenu:
      MainMenuStep();
      break;
    case stHelp:
      HelpStep();
      break;
    case stOptions:
      OptionsStep();
      break;
    case stHiScores:
      HiScoresStep();
      break;
    case stClearHiScores:
      ConfirmStep(stClearHiScores);
      break;
    case stExitConfirm:
      ConfirmStep(stExitConfirm);
      break;
    case stExitScreen:
      ExitScreenStep();
      break;
    default:
      break;
  }
}
