// State 5: four help pages turned with next and previous; page 3 shows the animated prize icons.
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

void CreateHelpIcons() {
  constexpr double places[7][2] = {{125, 198}, {125, 263}, {125, 330}, {410, 190},
                                   {410, 263}, {410, 330}, {240, 416}};
  for (int kind = 1; kind <= 7; ++kind) {
    Sprites().Spawn<TMenuPriz>(places[kind - 1][0], places[kind - 1][1], kind);
  }
}

void KillHelpIcons() {
  KillSprites("priz");
  Sprites().RemoveDead();
}

// A page button that leads nowhere (next on the last page, previous on the first) is shown
// dimmed and without its hover look; a click still only plays the sound.
void ShowPageButtonLook(engine::TVornelButton* button, bool leadsSomewhere) {
  if (!button) return;
  engine::TStateImage& normal = button->StateImages[0];
  normal.Color = leadsSomewhere ? 0xFFFFFFFF : 0x80707070;
  button->StateImages[1] = {leadsSomewhere ? normal.Image : nullptr, 1, 0xFFFFFFFF};
}

void ShowPageButtons() {
  ShowPageButtonLook(Form1->Buttons[1], Form1->HelpPage < 4);
  ShowPageButtonLook(Form1->Buttons[2], Form1->HelpPage > 1);
  // The focus reads on through the pages, and turns back on the last one.
  SetDefaultFocus(Form1->Buttons[Form1->HelpPage < 4 ? 1 : 2]);
}

void Next() {
  ClickSound();
  switch (Form1->HelpPage) {
    case 1:
      SetPanelImage("scr_help2");
      break;
    case 2:
      CreateHelpIcons();
      SetPanelImage("scr_help3");
      break;
    case 3:
      KillHelpIcons();
      SetPanelImage("scr_help4");
      break;
    default:
      return;  // page 4: nothing but the sound
  }
  Form1->HelpPage += 1;
  ShowPageButtons();
}

void Previous() {
  switch (Form1->HelpPage) {
    case 2:
      SetPanelImage("scr_help");
      Form1->HelpPage -= 1;
      break;
    case 3:
      KillHelpIcons();
      SetPanelImage("scr_help2");
      Form1->HelpPage -= 1;
      break;
    case 4:
      CreateHelpIcons();
      SetPanelImage("scr_help3");
      Form1->HelpPage -= 1;
      break;
    default:
      break;  // page 1: nothing but the sound
  }
  ShowPageButtons();
  ClickSound();
}

class THelpScreen final : public TMenuScreenBase {
 public:
  THelpScreen() : TMenuScreenBase(stHelp) {}
  void Enter() override;
  void Tick() override;
  void Leave() override;
};

void THelpScreen::Enter() {
  ClearKeyReleased();
  Form1->HelpPage = 1;
  Space.ScreenState = stHelp;
  NewGUIPage();
  MakeButton(0, "b_back", 80, 650, [] {
    LeaveScreen(stHelp);
    KillHelpIcons();
    ClickSound();
    EnterScreen(stMainMenu);
  });
  MakeButton(1, "b_next", 500, 650, Next);
  MakeButton(2, "b_prev", 237, 650, Previous);
  ShowPageButtons();
  Form1->MenuScreen = &Sprites().Spawn<TMenuScreen>(50, 20, 20, "scr_help", "scr_Help", 255, true);
  NewCursor();
  Space.ScreenFrame = 0;
  StepSprites();
}

void THelpScreen::Tick() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    for (int i = 0; i < 3; ++i) {
      engine::TVornelButton* button = Form1->Buttons[static_cast<std::size_t>(i)];
      if (button && button->Y > 515) button->Y = std::max(515, button->Y - 15);
    }
    Space.ScreenFrame += 1;
  }
  if (TakeEsc()) {
    KillHelpIcons();
    LeaveScreen(stHelp);
    EnterScreen(stMainMenu);
    return;
  }
  DrawPanelScreen();
}

void THelpScreen::Leave() {
  FreeGUIPage();
  KillCursor();
  KillPanel();
  Sprites().RemoveDead();
}

}  // namespace

std::unique_ptr<TScreen> HelpScreen() {
  return std::make_unique<THelpScreen>();
}
