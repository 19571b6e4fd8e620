// The real form driven through the in-game states: game-timer ticks as the runner gives them,
// a new game run through its intro into play, and counting the level's sprites by name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/VornelSprite.h"
#include "game/Player.h"
#include "game/screens/GameScreens.h"
#include "platform/App.h"
#include "platform/RunMode.h"
#include "shell/Unit_space.h"
#include "support/FormFixture.h"

class InGameFixture : public testsupport::FormFixture {
 protected:
  // Ticks of the game timer; the headless device forgets what it drew as the runner's does.
  // With `pollWindow_` each tick first takes the window's queued messages (pads, focus).
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      if (pollWindow_) platform::Application::Instance().ProcessMessages();
      form_->GameTimerTimer();
      platform::ForgetRecordedDrawing();
    }
  }
  // A new game from the main menu, run through its intro into play.
  TPlayer& StartPlaying(int ticksOfPlay = 1) {
    StartNewGame();
    Ticks(750 + ticksOfPlay);
    EXPECT_EQ(Space.ScreenState, stPlaying);
    return *Space.Player;
  }
  int CountNamed(const std::string& name) {
    int count = 0;
    for (int i = 0; i < form_->VornelSprite1->SpriteCount(); ++i) {
      const engine::TSprite* sprite = form_->VornelSprite1->GetSprite(i);
      count += sprite->Name == name && !sprite->Dead ? 1 : 0;
    }
    return count;
  }

  bool pollWindow_ = false;
};
