// State 15: the level-complete panel while the ship flies off the top.
#include "game/GameKit.h"
#include "game/screens/GameScreens.h"
#include "shell/ScreenKit.h"

namespace {

void Enter() {
  Space.ScreenState = stLevelComplete;
}

void Leave() {
  KillPanel();
  Sprites().RemoveDead();
}

}  // namespace

// The outro's frames come with the player's ship.
TScreenRoutines LevelCompleteScreen() {
  return {Enter, nullptr, Leave};
}
