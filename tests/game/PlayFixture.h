// A level's world for tests of the objects of play: the real form on the headless back end with
// the in-game pictures loaded, fresh shared and play state, a fixed seed, and helpers to make the
// ship, step the sprite passes and count sprites.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/VornelImageList.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/GameState.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/screens/GameScreens.h"
#include "platform/Backend.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"
#include "support/FormFixture.h"

// The form's tests' window and data, but the form is neither shown nor wired to the window:
// these tests drive the sprite passes themselves.
class PlayFixture : public testsupport::FormFixture {
 protected:
  void SetUp() override {
    OpenWindow("play");
    // Objects of play end the level and the game through the real in-game states.
    RegisterGameScreens();
    form_ = std::make_unique<TForm1>();
    form_->FormCreate();
    form_->LoadArchive("Data\\data1.oil");
    RandSeed(20240601u);
    Space.SoundOn = true;
    Space.ScreenState = stPlaying;
    Space.Level = 1;
    Space.Lives = 3;
    Space.ShotTimer = 300;
    Space.GunSide = true;
    sounds_.clear();
    Play.Observers.Sound = [this](const std::string& name) { sounds_.push_back(name); };
  }

  void TearDown() override {
    Space.Player = nullptr;
    Space.HealthBar = nullptr;
    CloseWindow();
  }

  engine::TVornelSprite& Engine() { return *form_->VornelSprite1; }

  // The ship with its health bar, as the level intro makes them.
  TPlayer* MakePlayer(double x = 350, double y = 380) {
    Space.HealthBar = new TBlood(&Engine());
    Space.Player = new TPlayer(&Engine(), x, y);
    return Space.Player;
  }

  // `ticks` rounds of the level's sprite passes, in the game loop's order.
  void Step(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      Engine().RemoveDead();
      Engine().CollideAll();
      Engine().MoveAll(1.0f);
    }
  }

  // Live (not killed) sprites of class T.
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> found;
    for (int i = 0; i < Engine().SpriteCount(); ++i) {
      auto* sprite = dynamic_cast<T*>(Engine().GetSprite(i));
      if (sprite && !sprite->Dead) found.push_back(sprite);
    }
    return found;
  }
  template <class T>
  int Count() {
    return static_cast<int>(All<T>().size());
  }
  int CountNamed(const std::string& name) {
    int count = 0;
    for (int i = 0; i < Engine().SpriteCount(); ++i) {
      engine::TSprite* sprite = Engine().GetSprite(i);
      if (sprite->Name == name && !sprite->Dead) ++count;
    }
    return count;
  }
  engine::TImageListItem* Image(const std::string& name) {
    return form_->VornelImageList1->Find(name);
  }
  // Times the sound has been played since the last ClearSounds.
  int Played(const std::string& name) const {
    int count = 0;
    for (const std::string& played : sounds_) count += played == name ? 1 : 0;
    return count;
  }
  void ClearSounds() { sounds_.clear(); }

  std::vector<std::string> sounds_;
};
