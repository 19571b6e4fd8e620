// A level on the real form played with the player's own bindings: rebound keys and pad
// controls steer, fire and pause, and the keys and controls they replaced do nothing of theirs.
#include <gtest/gtest.h>

#include "game/Player.h"
#include "game/screens/InGameFixture.h"
#include "platform/Gamepad.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Controls.h"

namespace {

using platform::PadButton;

class ReboundControlsTest : public InGameFixture {
 protected:
  ReboundControlsTest() { pollWindow_ = true; }
  void Hold(std::uint16_t key, bool down) {
    if (down) {
      platform::QueueKeyDown(key);
    } else {
      platform::QueueKeyUp(key);
    }
  }
  // The same level whatever ran before: what the ship meets must not depend on other tests.
  void SetUp() override {
    InGameFixture::SetUp();
    RandSeed(3);
  }
  void Rebind(const std::function<void(TControls&)>& change) {
    change(Controls());
    ApplyControls();
  }
};

TEST_F(ReboundControlsTest, ReboundKeysSteerAndFireAndTheOldOnesDoNot) {
  Rebind([](TControls& c) {
    BindKey(c, TAction::Left, 0, 'J');
    BindKey(c, TAction::Left, 1, 'H');  // A is left free
    BindKey(c, TAction::Up, 0, 'I');
    BindKey(c, TAction::Fire, 0, 'K');
    BindKey(c, TAction::Fire, 1, platform::VK_LEFT);  // the arrow now fires
    BindKey(c, TAction::Pause, 0, 'P');
  });
  TPlayer& player = StartPlaying();
  player.Collide = false;
  struct Case {
    const char* name;
    std::uint16_t key;
    int dx;   // LevelX change over 20 ticks
    bool up;  // Y goes down
    bool fires;
  };
  const Case cases[] = {
      {"J steers left", 'J', -40, false, false},
      {"H steers left too", 'H', -40, false, false},
      {"I steers up", 'I', 0, true, false},
      {"K fires", 'K', 0, false, true},
      {"the left arrow fires", platform::VK_LEFT, 0, false, true},
      {"A does nothing now", 'A', 0, false, false},
      {"Space does nothing now", ' ', 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double x = player.LevelX;
    const float y = player.Y;
    Space.ShotTimer = 300;
    const int shots = CountNamed("playerpula");
    Hold(c.key, true);
    Ticks(20);
    EXPECT_EQ(player.LevelX - x, c.dx);
    EXPECT_EQ(player.Y < y, c.up);
    EXPECT_EQ(CountNamed("playerpula") > shots, c.fires);
    Hold(c.key, false);
    Ticks(40);  // shots fly off, the drift stops
  }
  Hold('P', true);
  Hold('P', false);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "P opens the quit panel";
}

TEST_F(ReboundControlsTest, AReboundPadButtonFiresAndAnotherPauses) {
  Rebind([](TControls& c) {
    BindPad(c, TAction::Fire, platform::PadButtonControl(PadButton::RightShoulder));
    BindPad(c, TAction::Pause, platform::PadButtonControl(PadButton::X));
  });
  platform::PlugPad(1);
  TPlayer& player = StartPlaying();
  player.Collide = false;
  Space.ShotTimer = 300;
  int shots = CountNamed("playerpula");
  platform::PadButtonEvent(1, PadButton::RightShoulder, true);
  Ticks(1);
  EXPECT_GT(CountNamed("playerpula"), shots) << "the right shoulder fires";
  platform::PadButtonEvent(1, PadButton::RightShoulder, false);
  Ticks(40);
  // A pad's arrow stays an arrow whatever the keyboard's bindings: the keys a pad holds are
  // not the keyboard's.
  Rebind([](TControls& c) { BindKey(c, TAction::Fire, 0, platform::VK_LEFT); });
  const double x = player.LevelX;
  platform::PadButtonEvent(1, PadButton::DpadLeft, true);
  Ticks(20);
  EXPECT_EQ(player.LevelX - x, -40) << "the D-pad still steers";
  platform::PadButtonEvent(1, PadButton::DpadLeft, false);
  platform::PadButtonEvent(1, PadButton::X, true);
  platform::PadButtonEvent(1, PadButton::X, false);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "X opens the quit panel";
}

}  // namespace
