// The meteorite field: creation draws, what each contact does, slot refills and the field's
// first column.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/Enemies.h"
#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/Islands.h"
#include "game/Meteorites.h"
#include "game/PlayFixture.h"
#include "game/Prizes.h"
#include "game/World.h"

namespace {

// Checks meteorites as the contents of slots: a slot is a height above the screen, kept in SpawnY,
// and a meteorite that ends by a shot, an enemy ship or the wall is replaced at that same height.
// Most tests place one meteorite with MakeBomb and call Move or OnCollision directly, while a few
// run whole frames to bring in the collision pass. SetUp chooses content mode 1, which gives
// meteorites alone; mode 2 adds a roll for islands. Random results are checked by seeding, drawing
// the expected values, and seeding again before the call.
class MeteoritesTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer(350, 380);
    player_->ContentMode = 1;
    player_->LevelLength = 50;
  }
  // A meteorite of `kind` at (x, y) whose slot is at `slotY`.
  TBomb* MakeBomb(std::int32_t kind, double x, double y, double slotY = -300) {
    // Moving the meteorite afterwards leaves its slot where it was, so a test can tell the slot's
    // height from the current one.
    auto* bomb = new TBomb(&Engine(), slotY, kind);
    bomb->SetX(static_cast<float>(x));
    bomb->SetY(static_cast<float>(y));
    return bomb;
  }
  // Seeds the generator so that the next slot's roll (Random(120) over 100) asks for an island.
  void SeedTheIslandRoll() {
    std::uint32_t seed = 1;
    for (;; ++seed) {
      RandSeed(seed);
      if (Random(120) > 100) break;
    }
    // The search has used up the draw it found, so the generator is seeded again to repeat it. The
    // roll must be the first draw made after this call.
    RandSeed(seed);
  }
  TPlayer* player_ = nullptr;
};

TEST_F(MeteoritesTest, CreationDrawsPositionTargetAndSpeedInOrder) {
  player_->ContentMode = 1;
  RandSeed(77);
  // These draws must stay in the order SpawnMeteor makes them, or each value would come from
  // another's place in the sequence. X runs from -1000 to 1399, the target from 50 to 749 and the
  // speed from 1.0 to 1.9.
  const int kind = Random(3);
  const double x = Random(2400) - 1000;
  const double target = Random(700) + 50;
  const double speed = (Random(10) + 10) / 10.0;
  RandSeed(77);
  SpawnMeteor(-250);
  auto bombs = All<TBomb>();
  ASSERT_EQ(bombs.size(), 1u);
  TBomb* bomb = bombs.front();
  EXPECT_EQ(bomb->Kind, kind);
  EXPECT_FLOAT_EQ(bomb->X, static_cast<float>(x));
  EXPECT_FLOAT_EQ(bomb->Y, -250);
  EXPECT_DOUBLE_EQ(bomb->Speed, speed);
  // A fall of 850 takes 850 / speed moves, and the drift spreads the way to the target over them.
  // From X 1000 to a target of 150 at speed 1 it is -1 a move.
  EXPECT_DOUBLE_EQ(bomb->DriftX, (target - x) * speed / 850);
  EXPECT_EQ(bomb->SpawnY, -250);
  EXPECT_EQ(bomb->Name, "meteorit");
  EXPECT_EQ(bomb->Trail != nullptr, kind != 0);
}

TEST_F(MeteoritesTest, FireAndIceTrailsFollowAtTheirOffsets) {
  TBomb* fire = MakeBomb(1, 100, 100);
  TBomb* ice = MakeBomb(2, 200, 100);
  TBomb* plain = MakeBomb(0, 300, 100);
  EXPECT_EQ(plain->Trail, nullptr);
  fire->Move(1);
  ice->Move(1);
  EXPECT_FLOAT_EQ(fire->Trail->X, fire->X);
  EXPECT_FLOAT_EQ(fire->Trail->Y, fire->Y - 120);
  EXPECT_FLOAT_EQ(ice->Trail->X, ice->X + 12);
  EXPECT_FLOAT_EQ(ice->Trail->Y, ice->Y - 80);
  // The trail leans along the path of the fall: equal drift and speed would give -45 degrees, and
  // no drift gives 0.
  EXPECT_NEAR(fire->Trail->Angle, -std::atan(fire->DriftX / fire->Speed) * 180 / M_PI, 1e-4);
}

// One kind of contact and what it must leave behind. Replacement means a new meteorite in the
// slot, Damage is the health the ship loses, and Vanishes tells whether the meteorite dies at all.
struct TContactCase {
  const char* What;
  // A function rather than a sprite, so that the other side is made only when its case runs, after
  // the clearing of the case before.
  std::function<engine::TSprite*(engine::TVornelSprite&)> Make;
  bool Invulnerable;
  bool Explosion;
  bool Prize;
  bool Replacement;
  std::int32_t Damage;
  bool Vanishes;
};

TEST_F(MeteoritesTest, EachContactFollowsItsRule) {
  // Contact with the ship or its shield uses the meteorite up without a refill, and a blinking
  // ship leaves it untouched. The wall and an enemy ship refill the slot but give no prize.
  const TContactCase cases[] = {
      {"player shot", [](engine::TVornelSprite& e) { return new TPlayerPula(&e, 0, 0, 1, 0); },
       false, true, true, true, 0, true},
      {"enemy shot", [](engine::TVornelSprite& e) { return new TFortPula(&e, 0, 0, -90, 1, 0); },
       false, true, true, true, 0, true},
      {"last wall", [](engine::TVornelSprite& e) { return new TLastWall(&e, 850); }, false, false,
       false, true, 0, true},
      {"ship", [](engine::TVornelSprite&) { return Space.Player; }, false, true, true, false, 10,
       true},
      {"blinking ship", [](engine::TVornelSprite&) { return Space.Player; }, true, false, false,
       false, 0, false},
      {"shield", [](engine::TVornelSprite&) { return Space.Player->Shield; }, false, true, true,
       false, 0, true},
      {"enemy ship",
       [](engine::TVornelSprite& e) { return new TEnemyShip(&e, 0, 0, 0, 0, 0, 0, 0); }, false,
       true, false, true, 0, true},
  };
  for (const TContactCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Vanish ends a meteorite without refilling its slot, so the case starts with an empty field.
    for (auto* bomb : All<TBomb>()) bomb->Vanish();
    for (auto* prize : All<TPriz>()) prize->Kill();
    for (auto* explosion : All<TExplosion>()) explosion->Kill();
    Engine().RemoveDead();
    ClearSounds();
    // The ship is shared by all the cases, so the damage and the blinking of an earlier one must
    // not carry over.
    player_->Health = 100;
    Play.Invulnerable = c.Invulnerable;

    TBomb* bomb = MakeBomb(0, 300, 200, -450);
    engine::TSprite* other = c.Make(Engine());
    bomb->OnCollision(other, 0, 0);

    const auto explosions = All<TExplosion>();
    ASSERT_EQ(explosions.size(), c.Explosion ? 1u : 0u);
    if (c.Explosion) {
      EXPECT_EQ(explosions.front()->Image, Image("exp3")) << "kind 5";
      // The meteorite may be dead by now but is not yet freed, so its position can still be read.
      EXPECT_NEAR(explosions.front()->MidX, bomb->X + bomb->Width / 2, 1.0);
      EXPECT_NEAR(explosions.front()->MidY, bomb->Y + bomb->Height / 2, 1.0);
      EXPECT_EQ(Played("miniexp"), 1);
    }
    EXPECT_EQ(Count<TPriz>(), c.Prize ? 1 : 0);
    EXPECT_EQ(player_->Health, 100 - c.Damage);
    EXPECT_EQ(bomb->Dead, c.Vanishes);
    // Dead meteorites are left out, so what is found here is either the untouched original or its
    // replacement.
    auto bombs = All<TBomb>();
    if (!c.Vanishes) {
      EXPECT_EQ(bombs.size(), 1u);
    } else {
      ASSERT_EQ(bombs.size(), c.Replacement ? 1u : 0u);
      if (c.Replacement) {
        EXPECT_EQ(bombs.front()->SpawnY, -450) << "the slot refills at its own height";
        EXPECT_FLOAT_EQ(bombs.front()->Y, -450);
      }
    }
    // The ship and its shield are used again by later cases; the other sprites were made for this
    // one.
    if (other != Space.Player && other != Space.Player->Shield) other->Kill();
  }
}

TEST_F(MeteoritesTest, AShotMeteoriteIsReplacedThroughTheCollisionPass) {
  TBomb* bomb = MakeBomb(0, 300, 200, -450);
  // Without sideways drift the meteorite stays over the shot placed at its middle, and the frame's
  // collision pass finds the two together.
  bomb->DriftX = 0;
  auto* shot = new TPlayerPula(&Engine(), bomb->MidX - 2, bomb->MidY - 5, 1, 0);
  Step(1);
  EXPECT_TRUE(bomb->Dead);
  EXPECT_TRUE(shot->Dead);
  EXPECT_EQ(Count<TExplosion>(), 1) << "the bullet sets off none of its own";
  EXPECT_EQ(Count<TPriz>(), 1);
  EXPECT_EQ(Count<TBomb>(), 1);
}

TEST_F(MeteoritesTest, SlotsDoNotClimbWithRepeatedRefills) {
  MakeBomb(0, 300, 500, -200);
  for (int round = 0; round < 5; ++round) {
    auto bombs = All<TBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    // The meteorite is hit far below its slot. A refill that took the current height, or shifted
    // the slot a little each time, would show after five rounds.
    bombs.front()->SetY(400);
    bombs.front()->OnCollision(new TPlayerPula(&Engine(), 0, 0, 1, 0), 0, 0);
    Engine().RemoveDead();
  }
  ASSERT_EQ(Count<TBomb>(), 1);
  EXPECT_EQ(All<TBomb>().front()->SpawnY, -200);
}

TEST_F(MeteoritesTest, AMeteoriteThatMissesTheWallIsCaughtAtItsHeight) {
  Play.LastWall = new TLastWall(&Engine(), 850);
  TBomb* bomb = MakeBomb(2, -900, 840, -350);
  bomb->DriftX = -1;  // far to the side of the wall
  TBombShleif* trail = bomb->Trail;
  int ticks = 0;
  // Stops on the very frame in which the meteorite dies. Another step could free it and its trail,
  // and both are still read below.
  while (!bomb->Dead && ticks < 100) {
    Step(1);
    ++ticks;
  }
  EXPECT_TRUE(bomb->Dead);
  EXPECT_TRUE(trail->Dead);
  EXPECT_EQ(Count<TExplosion>(), 0);
  EXPECT_EQ(Count<TPriz>(), 0);
  ASSERT_EQ(Count<TBomb>(), 1);
  EXPECT_EQ(All<TBomb>().front()->SpawnY, -350);
}

TEST_F(MeteoritesTest, MoveFallsAtItsOwnSpeedAndDriftsWithTheWorld) {
  TBomb* bomb = MakeBomb(0, 300, 100);
  bomb->Speed = 1.5;
  bomb->DriftX = 0.25;
  player_->WorldShiftX = 2;
  player_->Speed = 0.5;
  bomb->Move(1);
  // The fall uses the meteorite's own 1.5 and not the ship's 0.5. Sideways the drift and the
  // world's shift add up: 300 + 0.25 + 2 = 302.25.
  EXPECT_FLOAT_EQ(bomb->Y, 101.5);
  EXPECT_FLOAT_EQ(bomb->X, 302.25);
  EXPECT_NEAR(std::fabs(bomb->Angle), 0.1, 1e-6);
  EXPECT_EQ(bomb->PatternIndex, 1);
  // The patterns run from 0 to 9: the 90th move still shows 9, and the 91st wraps round to 0.
  for (int i = 0; i < 89; ++i) bomb->Move(1);
  EXPECT_EQ(bomb->PatternIndex, 9);
  bomb->Move(1);
  EXPECT_EQ(bomb->PatternIndex, 0);
}

TEST_F(MeteoritesTest, NoNewMeteoritesNearTheLevelsEnd) {
  // The limit is 5 past the level's length of 50, and 55 itself is already too far.
  player_->Distance = 55;
  SpawnMeteor(-200);
  EXPECT_EQ(Count<TBomb>(), 0);
  player_->Distance = 54.99;
  SpawnMeteor(-200);
  EXPECT_EQ(Count<TBomb>(), 1);
}

TEST_F(MeteoritesTest, IslandRollMakesNothingWhileAnIslandIsActive) {
  player_->ContentMode = 2;
  Play.Island.Active = true;
  SeedTheIslandRoll();
  SpawnMeteor(-200);
  // The roll does not fall back to a meteorite; the slot stays empty.
  EXPECT_EQ(Count<TBomb>(), 0);
  EXPECT_EQ(Count<TIslandBack>(), 0);
}

// An island from the roll takes the field's refill along: at the wall its slot gets new content,
// a meteorite or another island, as a meteorite's slot does.
TEST_F(MeteoritesTest, IslandFromTheRollRefillsItsSlotAtTheWall) {
  player_->ContentMode = 2;
  SeedTheIslandRoll();
  SpawnMeteor(-200);
  const auto backs = All<TIslandBack>();
  ASSERT_EQ(backs.size(), 1u);
  EXPECT_EQ(backs.front()->RefillSlot, &SpawnMeteor);
  EXPECT_EQ(Count<TBomb>(), 0);
  auto* wall = new TLastWall(&Engine(), 850);
  backs.front()->OnCollision(wall, 0, 0);
  EXPECT_TRUE(backs.front()->Dead);
  // The refill rolls again, so either kind may come, but exactly one of them. The dead back is not
  // counted.
  EXPECT_EQ(Count<TBomb>() + Count<TIslandBack>(), 1);
}

TEST_F(MeteoritesTest, FieldPlacesAColumnOfSlotsAboveTheScreen) {
  const struct {
    std::int32_t Slots;
    // The spacing is 600 divided by the slots and rounded: 600 / 16 = 37.5 gives 38, and 600 / 14
    // gives 43. No slots must give no meteorites and no division by zero.
    double Spacing;
  } cases[] = {{2, 300}, {4, 150}, {16, 38}, {14, 43}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Slots);
    for (auto* bomb : All<TBomb>()) bomb->Vanish();
    Engine().RemoveDead();
    player_->ContentSlots = c.Slots;
    PlaceMeteorField();
    auto bombs = All<TBomb>();
    ASSERT_EQ(static_cast<std::int32_t>(bombs.size()), c.Slots);
    std::vector<double> heights;
    for (auto* bomb : bombs) heights.push_back(bomb->SpawnY);
    // Sorted downwards, so the slot nearest the screen comes first. With four slots the heights
    // are -250, -400, -550 and -700.
    std::sort(heights.rbegin(), heights.rend());
    for (std::size_t i = 0; i < heights.size(); ++i) {
      EXPECT_EQ(heights[i], -c.Spacing * static_cast<double>(i + 1) - 100);
    }
  }
}

TEST_F(MeteoritesTest, FieldKeepsItsSlotsThroughALongLevel) {
  Play.LastWall = new TLastWall(&Engine(), 850);
  player_->ContentSlots = 4;
  player_->Speed = 0;  // the level never ends
  // Contact with the ship would use up a meteorite without a refill, and the column would lose
  // slots.
  player_->Collide = false;
  PlaceMeteorField();
  const std::vector<double> homes = {-250, -400, -550, -700};
  int shots = 0;
  for (int tick = 0; tick < 6000; ++tick) {
    // Every 40 frames one shot is placed on the first meteorite found inside the screen; the
    // others go on to the wall, so both ways of refilling are used.
    if (tick % 40 == 0) {
      for (TBomb* bomb : All<TBomb>()) {
        if (bomb->MidX > 0 && bomb->MidX < 800 && bomb->MidY > 0 && bomb->MidY < 560) {
          new TPlayerPula(&Engine(), bomb->MidX - 2, bomb->MidY - 5, 1, 0);
          ++shots;
          break;
        }
      }
    }
    Step(1);
  }
  // Guards against passing idly: the slots prove nothing unless many meteorites were really shot.
  EXPECT_GT(shots, 20);
  EXPECT_GT(Played("miniexp"), 20) << "shots hit";
  auto bombs = All<TBomb>();
  ASSERT_EQ(bombs.size(), 4u);
  std::vector<double> spawnHeights;
  for (TBomb* bomb : bombs) {
    spawnHeights.push_back(bomb->SpawnY);
    EXPECT_LT(bomb->Y, 850);
  }
  std::sort(spawnHeights.rbegin(), spawnHeights.rend());
  // After 6000 frames each slot must still be there once, at its first height, with none lost,
  // doubled or moved.
  EXPECT_EQ(spawnHeights, homes);
}

}  // namespace
