// Fish schools and birds: spawning limits, drift, fading and the counters of those alive.
#include <gtest/gtest.h>

#include "game/Creatures.h"
#include "game/PlayFixture.h"

namespace {

// These tests call the spawners and Move by hand and compare the counters, Space.BirdCount for
// birds and FishCount for fish, with the sprites that are alive. SetUp makes the player first,
// because the tests set the limits, the world shift and the school's state on it. Where spawning
// is up to chance, long loops stand in for many frames of play.
class CreatureTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer();
  }
  TPlayer* player_ = nullptr;
};

TEST_F(CreatureTest, BirdsComeUpToTheLimitOnly) {
  player_->BirdLimit = 0;
  for (int i = 0; i < 5000; ++i) SpawnBirds();
  EXPECT_EQ(Count<TPtitsa>(), 0);
  EXPECT_EQ(Space.BirdCount, 0);

  player_->BirdLimit = 3;
  // Birds come by chance, so the loop is long enough to reach the limit and then keep trying; a
  // fourth bird would show in both counts.
  for (int i = 0; i < 20000; ++i) SpawnBirds();
  EXPECT_EQ(Count<TPtitsa>(), 3);
  EXPECT_EQ(Space.BirdCount, 3);
  for (TPtitsa* bird : All<TPtitsa>()) {
    EXPECT_EQ(bird->Y, 800);
    EXPECT_LT(bird->X, 650);
  }

  // A new level starts counting afresh once its sprites are gone.
  for (TPtitsa* bird : All<TPtitsa>()) bird->Kill();
  ResetCreatures();
  EXPECT_EQ(Space.BirdCount, 0);
}

TEST_F(CreatureTest, BirdLeavesAboveTheFieldOnce) {
  player_->WorldShiftX = 2;
  // Set by hand to stand for the bird made below. Its count must drop once, so the extra Move
  // after its death still leaves 0 and not -1.
  Space.BirdCount = 1;
  auto* bird = new TPtitsa(&Engine(), 100, -99);
  bird->Move(1);
  EXPECT_EQ(bird->X, 102);
  EXPECT_FALSE(bird->Dead);
  bird->Move(1);
  bird->Move(1);
  EXPECT_TRUE(bird->Dead);
  bird->Move(1);
  EXPECT_EQ(Space.BirdCount, 0);

  // Its picture turns over every 20 frames, through 15 tiles.
  auto* flyer = new TPtitsa(&Engine(), 100, 700);
  for (int i = 0; i < 19; ++i) flyer->Move(1);
  EXPECT_EQ(flyer->PatternIndex, 0);
  flyer->Move(1);
  EXPECT_EQ(flyer->PatternIndex, 1);
  // Starting at the last tile, 20 more moves must wrap to tile 0 and not run on to 15.
  flyer->PatternIndex = 14;
  for (int i = 0; i < 20; ++i) flyer->Move(1);
  EXPECT_EQ(flyer->PatternIndex, 0);
}

TEST_F(CreatureTest, FishFadeOutAndEndTheirSchool) {
  player_->FishActive = true;
  player_->FishCount = 2;
  auto* first = new TFish(&Engine());
  auto* second = new TFish(&Engine());
  first->Life = first->Alpha + 20;  // outlives its alpha
  second->Life = 5;
  for (int i = 0; i < 5; ++i) second->Move(1);
  EXPECT_TRUE(second->Dead);
  EXPECT_EQ(player_->FishCount, 1);
  EXPECT_TRUE(player_->FishActive);

  const int life = first->Life;
  for (int i = 0; i < life - 1; ++i) first->Move(1);
  EXPECT_EQ(first->Alpha, 0);
  EXPECT_FALSE(first->Dead);
  first->Move(1);
  EXPECT_TRUE(first->Dead);
  EXPECT_EQ(player_->FishCount, 0);
  EXPECT_FALSE(player_->FishActive);
  // Moved again before it is freed, it changes nothing.
  first->Move(1);
  EXPECT_EQ(player_->FishCount, 0);
}

TEST_F(CreatureTest, FishSchoolComesWhenNoneIsActive) {
  // The loop stops at the first school; the 20000 calls further down show that no second one joins
  // while FishActive is set.
  for (int i = 0; i < 20000 && !player_->FishActive; ++i) SpawnFish();
  ASSERT_TRUE(player_->FishActive);
  const int school = Count<TFish>();
  EXPECT_GE(school, 1);
  EXPECT_LE(school, 5);
  EXPECT_EQ(player_->FishCount, school);
  for (int i = 0; i < 20000; ++i) SpawnFish();
  EXPECT_EQ(Count<TFish>(), school);
  for (TFish* fish : All<TFish>()) {
    EXPECT_GE(fish->Alpha, 100);
    EXPECT_LT(fish->Alpha, 220);
    EXPECT_GE(fish->ScaleX, 1.0f);
    EXPECT_LT(fish->ScaleX, 2.0f);
  }
}

}  // namespace
