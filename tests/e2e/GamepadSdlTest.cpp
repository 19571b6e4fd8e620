// A virtual SDL game controller on the real SDL back end (offscreen video, dummy audio): pads
// plugged in and out while the window runs are picked up, and the pad steers, fires and pauses
// a level of the real game through the same keys the keyboard presses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Gamepad.h"
#include "platform/RunMode.h"
#include "support/FormFixture.h"

namespace {

// SDL's virtual joystick, typed as a game controller so that SDL maps it as one.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Zvezdolom test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Lets SDL deliver what the pad did: every message waiting, a few times over.
void Pump() {
  for (int i = 0; i < 3; ++i) {
    platform::Application::Instance().ProcessMessages();
    SDL_Delay(2);
  }
}

TEST(GamepadSdl, PadsPluggedInAndOutWhileTheWindowRunsAreTranslated) {
  platform::ShutdownBackend();
  platform::Application& app = platform::Application::Instance();
  app.Reset();
  ASSERT_NE(app.CreateMainWindow("pads", 800, 600), 0u);
  std::vector<std::string> keys;
  platform::WindowEvents events;
  events.keyDown = [&keys](std::uint16_t key) { keys.push_back("+" + std::to_string(key)); };
  events.keyUp = [&keys](std::uint16_t key) { keys.push_back("-" + std::to_string(key)); };
  app.SetWindowEvents(events);
  platform::SetGamepadMode(platform::GamepadMode::Play);
  platform::GamepadTranslator& pads = platform::CurrentBackend().Gamepads();
  {
    VirtualPad pad;
    Pump();
    EXPECT_EQ(pads.PadCount(), 1) << "plugged in";
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Pump();
    EXPECT_EQ(keys, (std::vector<std::string>{"+37", "+32"}));
    keys.clear();
    pad.Unplug();
    Pump();
    EXPECT_EQ(pads.PadCount(), 0) << "pulled out";
    // SDL itself may centre the pad before it reports it gone; either way both keys go up.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"-32", "-37"})) << "what it held is let go";
  }
  keys.clear();
  VirtualPad again;
  Pump();
  EXPECT_EQ(pads.PadCount(), 1) << "plugged in again";
  again.Button(SDL_CONTROLLER_BUTTON_START, true);
  again.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump();
  EXPECT_EQ(keys, (std::vector<std::string>{"+27", "+40"}));
  again.Unplug();
  Pump();
  app.Reset();
  platform::ShutdownBackend();
}

class GamepadSdlGame : public testsupport::FormFixture {
 protected:
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      Pump();
      form_->GameTimerTimer();
    }
  }
  int Bullets() {
    int count = 0;
    for (int i = 0; i < form_->VornelSprite1->SpriteCount(); ++i) {
      const engine::TSprite* sprite = form_->VornelSprite1->GetSprite(i);
      count += sprite->Name == "playerpula" && !sprite->Dead ? 1 : 0;
    }
    return count;
  }
};

TEST_F(GamepadSdlGame, TheVirtualPadSteersFiresAndPausesALevel) {
  ASSERT_FALSE(platform::IsHeadless());
  StartNewGame();
  for (int i = 0; i < 751; ++i) form_->GameTimerTimer();
  ASSERT_EQ(Space.ScreenState, stPlaying);
  TPlayer& player = *Space.Player;
  player.Collide = false;
  VirtualPad pad;
  Pump();

  const double startX = player.LevelX;
  const float startY = player.Y;
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Ticks(40);
  EXPECT_LT(player.LevelX, startX) << "the left stick steers";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Ticks(40);
  EXPECT_LT(player.Y, startY) << "the D-pad steers";
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);

  Space.ShotTimer = 300;
  const int before = Bullets();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Ticks(1);
  EXPECT_GT(Bullets(), before) << "A fires";
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);

  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  Ticks(1);
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "Start opens the quit panel";
  pad.Unplug();
  Pump();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The offscreen window may never hold the keyboard focus, and SDL passes on no pad events
  // to an unfocused program unless told to.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  platform::SelectBackend(platform::BackendKind::Sdl);
  return RUN_ALL_TESTS();
}
