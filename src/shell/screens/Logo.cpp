// State 2: the publisher's logo fades in and out (a key or a click skips it), then the menu
// background is built.
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelSprite.h"
#include "platform/Messages.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

class TLogoScreen final : public TMenuScreenBase {
 public:
  TLogoScreen() : TMenuScreenBase(stLogo) {}
  void Enter() override;
  void Tick() override;
  void Leave() override;
};

void TLogoScreen::Enter() {
  Space.ScreenState = stLogo;
  engine::TImageListItem* logo = FindImage("logo");
  const int w = logo ? logo->TileWidth : 0;
  const int h = logo ? logo->TileHeight : 0;
  Form1->MenuScreen =
      &Sprites().Spawn<TMenuScreen>(400 - w / 2.0, 300 - h / 2.0, 20, "logo", "logo", 0, true);
  StepSprites();
}

// Esc, Enter, Space (a pad's A, B or Start) or a click skip what is left of the logo.
void TLogoScreen::Tick() {
  const bool skipped = TakeReleased(platform::VK_ESCAPE) || TakeReleased(platform::VK_RETURN) ||
                       TakeReleased(platform::VK_SPACE) || Form1->VornelGUI1->Current.LeftDown;
  if (skipped && Space.ScreenFrame > 0) {
    LeaveScreen(stLogo);
    EnterScreen(stMainMenu);
    return;
  }
  TMenuScreen* logo = Form1->MenuScreen;
  if (logo && Space.ScreenFrame > 30 && Space.ScreenFrame < 115) logo->SetAlpha(logo->Alpha + 3);
  if (logo && Space.ScreenFrame > 290 && Space.ScreenFrame < 340) logo->SetAlpha(logo->Alpha - 5);
  DrawFrame([] { Sprites().DrawAll(); });
  Space.ScreenFrame += 1;
  if (Space.ScreenFrame == 385) {
    LeaveScreen(stLogo);
    EnterScreen(stMainMenu);
  }
}

void TLogoScreen::Leave() {
  KillAllSprites();
  Sprites().RemoveDead();
  BuildMenuBackground();
}

}  // namespace

std::unique_ptr<TScreen> LogoScreen() {
  return std::make_unique<TLogoScreen>();
}
