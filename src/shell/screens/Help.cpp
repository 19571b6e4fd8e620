// State 5: four help pages turned with next and previous; page 1 also lists the keys bound now,
// page 3 shows the animated prize icons.
#include <algorithm>
#include <iterator>
#include <string>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "shell/Controls.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/ShellState.h"
#include "shell/screens/MenuScreens.h"
#include "text/Texts.h"

namespace {

// The box page 1 leaves for the keys bound now, from the panel's corner.
constexpr int kKeysBoxX = 356, kKeysBoxY = 280, kKeysBoxWidth = 324;

// What each action is bound to now, written into page 1's box.
void DrawBoundKeys() {
  const TMenuScreen* panel = Form1->MenuScreen;
  engine::TVornelFont& font = *Form1->VornelFont1;
  if (!panel || Form1->HelpPage != 1) return;
  const int left = static_cast<int>(panel->X) + kKeysBoxX + 14;
  int top = static_cast<int>(panel->Y) + kKeysBoxY + 10;
  font.SetFont("Verdana", 15, 1);
  font.SetColor(0xFFFFFFFF);
  CentredText(font, text::Text(text::TText::HelpKeysNow),
              static_cast<int>(panel->X) + kKeysBoxX + kKeysBoxWidth / 2, top);
  top += 28;
  const TControls& controls = Shell().Run.Controls;
  constexpr int kKeysLeft = 78, kKeysWidth = kKeysBoxWidth - 14 - kKeysLeft - 8;
  std::string keys[kActionCount];
  for (int a = 0; a < kActionCount; ++a)
    keys[a] = BindingCaption(controls, static_cast<TAction>(a));
  // Long names of keys and controls make every line smaller rather than leave the box.
  const auto allFit = [&font, &keys] {
    return std::all_of(std::begin(keys), std::end(keys), [&font](const std::string& line) {
      return font.TextWidth(line) <= kKeysWidth;
    });
  };
  int size = 12;
  font.SetFont("Verdana", size, 0);
  while (size > 8 && !allFit()) font.SetFont("Verdana", --size, 0);
  for (int a = 0; a < kActionCount; ++a) {
    font.SetFont("Verdana", 12, 0);
    font.SetColor(0xFF8FB8D0);
    font.TextOut(left, top, ActionCaption(static_cast<TAction>(a)));
    font.SetFont("Verdana", size, 0);
    font.SetColor(0xFFCFE9F7);
    font.TextOut(left + kKeysLeft, top, keys[a]);
    top += 20;
  }
}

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
  if (!leadsSomewhere) {
    DimButton(*button);
    return;
  }
  engine::TStateImage& normal = button->StateImages[0];
  normal.Color = 0xFFFFFFFF;
  button->StateImages[1] = {normal.Image, 1, 0xFFFFFFFF};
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
  DrawPanelScreen(DrawBoundKeys);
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
