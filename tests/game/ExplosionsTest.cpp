// Explosions and the enemy bullet.
#include <gtest/gtest.h>

#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/Meteorites.h"
#include "game/PlayFixture.h"

namespace {

using ExplosionsTest = PlayFixture;

// Takes each kind through its whole life. Lifetime is six ticks for each picture in the image, so
// 60 means ten pictures and the 54 of kind 2 means nine. The count of ticks includes the Move that
// marks the explosion dead.
TEST_F(ExplosionsTest, EachKindLivesSixTicksAPatternAndPlaysItsSound) {
  const struct {
    std::int32_t Kind;
    const char* Image;
    int Lifetime;
    const char* Sound;
  } cases[] = {
      {0, "exploid", 60, "bombexp"},       {1, "exploidsmall", 60, "miniexp"},
      {2, "megaexplose1", 54, "miniexp"},  {3, "exp1", 60, "miniexp"},
      {4, "exp2", 60, "miniexp"},          {5, "exp3", 60, "miniexp"},
      {6, "exploidsmall2", 60, "miniexp"}, {7, "exploidsmall3", 60, "miniexp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    ClearSounds();
    Explode(c.Kind, 400, 300);
    EXPECT_EQ(Played(c.Sound), 1);
    // Together with the check above, this shows that the kind's sound is the only one played.
    EXPECT_EQ(sounds_.size(), 1u);
    auto explosions = All<TExplosion>();
    ASSERT_EQ(explosions.size(), 1u);
    TExplosion* explosion = explosions.front();
    EXPECT_EQ(explosion->Image, Image(c.Image));
    EXPECT_FLOAT_EQ(explosion->X, static_cast<float>(400 - explosion->Width / 2));
    EXPECT_FLOAT_EQ(explosion->Y, static_cast<float>(300 - explosion->Height / 2));
    int ticks = 0;
    // The limit of 200 keeps an explosion that never ends from hanging the test.
    while (!explosion->Dead && ticks < 200) {
      explosion->Move(1);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.Lifetime);
    Engine().RemoveDead();
  }
}

// The edges themselves count as outside: X 0 and 800, Y 0 and 600. Kinds run from 0 to 7, so 8 and
// -1 are tried at a point well inside the field. Neither a sprite nor a sound may result.
TEST_F(ExplosionsTest, OutsideTheFieldOrOfAnUnknownKindNothingHappens) {
  const struct {
    std::int32_t Kind;
    double X, Y;
  } cases[] = {{0, 800, 300}, {3, 10, 0},    {1, 0, 300},
               {1, 400, 600}, {8, 400, 300}, {-1, 400, 300}};
  for (const auto& c : cases) {
    Explode(c.Kind, c.X, c.Y);
  }
  EXPECT_EQ(Count<TExplosion>(), 0);
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(ExplosionsTest, ExplosionDriftsWithTheWorld) {
  MakePlayer()->WorldShiftX = -2;
  Explode(5, 400, 300);
  TExplosion* explosion = All<TExplosion>().front();
  const float x = explosion->X;
  explosion->Move(1);
  EXPECT_FLOAT_EQ(explosion->X, x - 2);
}

class EnemyBulletTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer(300, 300);
  }
  TPlayer* player_ = nullptr;
};

TEST_F(EnemyBulletTest, HitOnTheShipBurstsAtTheContactAndDoesItsKindsDamage) {
  const std::int32_t damage[] = {5, 7, 12};
  for (std::int32_t kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    // Restored for each kind so that the losses of 5, 7 and 12 do not add up.
    player_->Health = 100;
    auto* bullet = new TFortPula(&Engine(), 200, 100, -90, 1, kind);
    bullet->OnCollision(player_, 4, 6);
    EXPECT_EQ(player_->Health, 100 - damage[kind]);
    EXPECT_TRUE(bullet->Dead);
    auto explosions = All<TExplosion>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions.front()->Image, Image("exploidsmall"));
    // The contact point is relative to the bullet: 200 + 4 = 204 is the centre of the burst, and
    // half its width is taken off to get the left edge.
    EXPECT_FLOAT_EQ(explosions.front()->X, static_cast<float>(204 - explosions.front()->Width / 2));
    explosions.front()->Kill();
    Engine().RemoveDead();
  }
}

TEST_F(EnemyBulletTest, ShieldBurstsItWithoutDamageAndABlinkingShipLetsItPass) {
  // Kind 2 does the most damage, 12, yet the shield must keep the health at 100.
  auto* onShield = new TFortPula(&Engine(), 200, 100, -90, 1, 2);
  onShield->OnCollision(player_->Shield, 3, 3);
  EXPECT_TRUE(onShield->Dead);
  EXPECT_EQ(player_->Health, 100);
  EXPECT_EQ(Count<TExplosion>(), 1);

  Play.Invulnerable = true;
  auto* passing = new TFortPula(&Engine(), 200, 100, -90, 1, 0);
  passing->OnCollision(player_, 3, 3);
  EXPECT_FALSE(passing->Dead);
  EXPECT_EQ(player_->Health, 100);

  auto* onRock = new TFortPula(&Engine(), 200, 100, -90, 1, 0);
  onRock->OnCollision(new TBomb(&Engine(), -100, 0), 3, 3);
  EXPECT_TRUE(onRock->Dead);
  // The one explosion still counted is the burst on the shield from the start of the test.
  EXPECT_EQ(Count<TExplosion>(), 1) << "a meteorite stops it silently";
}

TEST_F(EnemyBulletTest, FliesItsCourseAtTwiceTheSpeedWithTheWorld) {
  player_->Speed = 0.5;
  player_->WorldShiftX = 2;
  auto* down = new TFortPula(&Engine(), 200, 100, -90, 1.5, 0);
  EXPECT_DOUBLE_EQ(down->Speed, 3);
  EXPECT_FLOAT_EQ(down->Angle, 180);
  down->Move(1);
  // The speed of 1.5 is doubled to 3 and the player's Speed of 0.5 is added: 100 + 3 + 0.5 =
  // 103.5. X changes by the world shift alone, as the course is straight down.
  EXPECT_NEAR(down->Y, 103.5, 1e-4);
  EXPECT_NEAR(down->X, 202, 1e-4);
  auto* right = new TFortPula(&Engine(), 797, 100, 0, 1, 2);
  // 797 + 2 (twice the speed of 1) + 2 (world shift) = 801, just past the edge.
  right->Move(1);
  EXPECT_TRUE(right->Dead) << "past X 800";
  auto* blinking = new TFortPula(&Engine(), 100, 100, -90, 0, 2);
  // With speed 0 the bullet still drifts with the world, but ten moves of 2 take it only to X 120,
  // so it lives long enough to change its picture on the tenth.
  for (int i = 0; i < 9; ++i) blinking->Move(1);
  EXPECT_EQ(blinking->PatternIndex, 0);
  blinking->Move(1);
  EXPECT_EQ(blinking->PatternIndex, 1);
}

}  // namespace
