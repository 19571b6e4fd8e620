// State 19: the exit promotion screen, or, without promotion content, the end of the program.
#include <array>

#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "publisher/ShareScreen.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

class TExitScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
};

void TExitScreen::Enter() {
  Space.ScreenState = stExitScreen;
  // The desktop's pointer shows again, as on the way out of any program.
  Form1->VornelScreen1->ShowMouseCursor = true;
  platform::ShowMouseCursor(true);
  Form1->VornelGUI1->Detach();
  if (Space.ShareScreen && Space.ShareScreen->HasContent) {
    // The confirmation took its cursor along; the promotion screen shows one of its own. The
    // widgets no longer follow the mouse, so the screen hears of its moves itself.
    NewCursor();
    platform::Application::Instance().Events().mouseMove = [](int x, int y) {
      if (Space.ShareScreen) Space.ShareScreen->PointerAt(x, y);
    };
    // The keys as pressed, before the player's bindings: the arrows move the focus here
    // whatever they steer in play.
    // A key held down repeats; it counts once.
    platform::Application::Instance().SetMessageFilter(
        [held = std::array<bool, 256>{}](platform::Message& message, bool&) mutable {
          const bool down = message.id == platform::WM_KEYDOWN;
          if ((!down && message.id != platform::WM_KEYUP) || message.wParam >= held.size()) return;
          const bool fresh = down && !held[message.wParam];
          held[message.wParam] = down;
          if (fresh && Space.ShareScreen) {
            Space.ShareScreen->KeyDown(static_cast<std::uint16_t>(message.wParam));
          }
        });
    return;
  }
  if (Space.ShareScreen) Space.ShareScreen->Countdown = 0;
  Form1->Close();
}

void TExitScreen::Tick() {
  TShareScreen* share = Space.ShareScreen;
  if (share && share->Countdown > 0) share->Countdown -= 1;
  DrawFrame([share] {
    engine::TVornelImageList& pictures = *Form1->ShareList;
    pictures.BeginDraw();
    if (share) {
      share->UpdateHot();
      share->DrawShareScreen();
    }
    DrawCursor();
    pictures.EndDraw();
  });
}

}  // namespace

// State 19 is never left.
std::unique_ptr<TScreen> ExitScreen() {
  return std::make_unique<TExitScreen>();
}
