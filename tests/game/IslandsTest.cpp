// Islands: cannon placement, volleys, cannon hits, ramming once, and the end at the last wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/EnemyBullet.h"
#include "game/Islands.h"
#include "game/Meteorites.h"
#include "game/PlayFixture.h"
#include "game/SpawnEvents.h"
#include "game/World.h"

namespace {

// Builds islands through MakeIsland and drives them by hand, mostly by calling the fire, tick and
// collision functions directly instead of running frames. The state under test is the record
// Play.Island, which holds the current island's back, core, up to three cannons and their alive
// flags. A killed part stays readable until RemoveDead frees it, so the tests check Dead first and
// the record's pointers afterwards. SetUp gives the level two cannons that fire in turn, and a
// last wall at 850 where islands end.
class IslandTest : public PlayFixture {
 protected:
  void SetUp() override {
    // The fixture has to be set up first, since the ship and the wall are made in its engine.
    PlayFixture::SetUp();
    player_ = MakePlayer();
    player_->ContentMode = 1;
    player_->IslandFireMode = 1;
    player_->IslandCannonCount = 2;
    player_->LevelLength = 1000;
    wall_ = new TLastWall(&Engine(), 850);
    Play.LastWall = wall_;
  }

  std::array<TIslandPushka*, 3> RecordCannons() const {
    return {Play.Island.Cannon1, Play.Island.Cannon2, Play.Island.Cannon3};
  }

  // Numbers (1..3) of the record's cannons that fired since the last call.
  std::vector<int> Shooters() {
    // A bullet is matched to its cannon by the muzzle offset (11, 25), so this has to be called
    // before the bullets move. Killing them here keeps the next call from counting them again.
    std::vector<int> shooters;
    const auto cannons = RecordCannons();
    for (TFortPula* bullet : All<TFortPula>()) {
      for (int i = 0; i < 3; ++i) {
        if (cannons[i] && std::abs(bullet->X - (cannons[i]->X + 11)) < 0.01 &&
            std::abs(bullet->Y - (cannons[i]->Y + 25)) < 0.01) {
          shooters.push_back(i + 1);
        }
      }
      bullet->Kill();
    }
    return shooters;
  }

  // Gives the record's cannons one common angle and skips empty places. MakeIsland creates new
  // cannons, so this has to be repeated after it.
  void AimDown() {
    for (TIslandPushka* cannon : RecordCannons()) {
      if (cannon) cannon->Angle = 90;
    }
  }

  TPlayer* player_ = nullptr;
  TLastWall* wall_ = nullptr;
};

TEST_F(IslandTest, CannonsArePlacedByCount) {
  // The cannon's number from 1 and its offset from the island's own position.
  struct Place {
    int index;
    float dx, dy;
  };
  const std::vector<std::vector<Place>> layouts = {
      {{1, 60, 75}},
      {{1, 32, 75}, {2, 82, 75}},
      {{1, 60, 95}, {2, 32, 50}, {3, 82, 50}},
  };
  std::vector<TSpawnEvent> events;
  Play.Observers.Spawn = [&](const TSpawnEvent& e) { events.push_back(e); };
  for (int count = 1; count <= 3; ++count) {
    SCOPED_TRACE(count);
    // Three cannons come with fire mode 3 and fewer with mode 2; the cannons are expected to sweep
    // only in the first case.
    player_->IslandFireMode = count == 3 ? 3 : 2;
    // A leftover turn from an earlier island, which MakeIsland has to put back to 1.
    Play.NextIslandGun = 3;
    MakeIsland(count, 100, -300);
    EXPECT_TRUE(Play.Island.Active);
    EXPECT_EQ(Play.NextIslandGun, 1);
    EXPECT_EQ(Play.Island.Back->SlotY, -300);
    const auto cannons = RecordCannons();
    const bool alive[3] = {Play.Island.Alive1, Play.Island.Alive2, Play.Island.Alive3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(alive[i], i < count);
    // With two cannons, for example, cannon 2 stands at 100 + 82 = 182 and -300 + 75 = -225.
    for (const Place& p : layouts[static_cast<std::size_t>(count - 1)]) {
      TIslandPushka* cannon = cannons[static_cast<std::size_t>(p.index - 1)];
      ASSERT_NE(cannon, nullptr);
      EXPECT_EQ(cannon->Index, p.index);
      EXPECT_EQ(cannon->X, 100 + p.dx);
      EXPECT_EQ(cannon->Y, -300 + p.dy);
      EXPECT_EQ(cannon->Sweeping, count == 3);
    }
    // The list is not cleared between rounds, so one event per island makes its size equal to
    // count.
    ASSERT_EQ(events.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(events.back().Kind, "island");
    EXPECT_EQ(events.back().Cannons, count);
  }
}

TEST_F(IslandTest, VolleyOrderByFireMode) {
  // In turn with two cannons: 1, 2, 1.
  MakeIsland(2, 100, 100);
  AimDown();
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    FireIslandCannons();
    for (int shooter : Shooters()) order.push_back(shooter);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));

  // A cannon shot away loses its turns.
  Play.Island.Cannon2->Kill();
  Play.Island.Alive2 = false;
  order.clear();
  ClearSounds();
  // Cannon 2 is next in turn, but its turns pass in silence: four calls give nothing, 1, nothing,
  // 1, and so two shots and two sounds.
  for (int i = 0; i < 4; ++i) {
    FireIslandCannons();
    for (int shooter : Shooters()) order.push_back(shooter);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 1}));
  EXPECT_EQ(Played("enemyshot"), 2);

  // With one cannon in the level only cannon 1 ever fires.
  player_->IslandCannonCount = 1;
  MakeIsland(3, 100, 100);
  AimDown();
  order.clear();
  for (int i = 0; i < 3; ++i) {
    FireIslandCannons();
    for (int shooter : Shooters()) order.push_back(shooter);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 1, 1}));

  // All together: one sound for the volley.
  player_->IslandFireMode = 4;
  ClearSounds();
  FireIslandCannons();
  std::vector<int> volley = Shooters();
  // The order in which the bullets are found is no part of the rule, so the numbers are sorted
  // before comparing.
  std::sort(volley.begin(), volley.end());
  EXPECT_EQ(volley, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Played("enemyshot"), 1);
}

TEST_F(IslandTest, VolleysComeOnTheirPeriodAndNeverWithoutOne) {
  player_->IslandFireMode = 2;
  MakeIsland(1, 100, 100);
  Play.IslandFirePeriod = 150;
  // The counter has to reach the full period: 149 ticks give nothing, and the 150th fires and sets
  // it back to 0.
  for (int i = 0; i < 149; ++i) TickIslandCannons();
  EXPECT_EQ(Count<TFortPula>(), 0);
  TickIslandCannons();
  EXPECT_EQ(Count<TFortPula>(), 1);
  EXPECT_EQ(Play.Island.FireCounter, 0);

  Play.IslandFirePeriod = 0;
  for (int i = 0; i < 300; ++i) TickIslandCannons();
  EXPECT_EQ(Count<TFortPula>(), 1);

  // With a period of 1 an active island would fire on this very tick, so an unchanged count shows
  // that the cleared record stops it.
  Play.IslandFirePeriod = 1;
  ClearIslandRecord();
  TickIslandCannons();
  EXPECT_EQ(Count<TFortPula>(), 1);
  EXPECT_FALSE(Play.Island.Active);
}

TEST_F(IslandTest, CannonTakesFourHits) {
  std::vector<std::string> causes;
  Play.Observers.Score = [&](std::int32_t, const char* cause, std::int32_t) {
    causes.push_back(cause);
  };
  MakeIsland(2, 100, 100);
  TIslandPushka* cannon = Play.Island.Cannon2;
  auto* bullet = new TPlayerPula(&Engine(), 0, 0, 1, 0);
  // The collision is called directly, so one bullet can serve for all the hits. The pattern goes
  // up by one with each of them and shows the damage.
  for (int hit = 1; hit <= 3; ++hit) cannon->OnCollision(bullet, 0, 0);
  EXPECT_FALSE(cannon->Dead);
  EXPECT_EQ(cannon->PatternIndex, 3);
  cannon->OnCollision(bullet, 0, 0);
  EXPECT_TRUE(cannon->Dead);
  EXPECT_FALSE(Play.Island.Alive2);
  EXPECT_TRUE(Play.Island.Alive1);
  EXPECT_EQ(Space.Score, 30);
  EXPECT_EQ(causes, std::vector<std::string>{"cannon"});
  // Freed with the next frame; the record lets go of it.
  Engine().RemoveDead();
  EXPECT_EQ(Play.Island.Cannon2, nullptr);
}

TEST_F(IslandTest, CoreHurtsTheShipOncePerIsland) {
  MakeIsland(1, 100, 100);
  TIslandRound* core = Play.Island.Core;
  core->OnCollision(player_, 2, 2);
  EXPECT_EQ(player_->Health, 70);
  EXPECT_TRUE(Play.Invulnerable);
  // Without this the blinking alone could explain the unchanged health. With it off, only the
  // island's own memory of the first contact can.
  Play.Invulnerable = false;
  core->OnCollision(player_, 2, 2);
  EXPECT_EQ(player_->Health, 70);
}

TEST_F(IslandTest, OldIslandAtTheWallEndsOnlyItsOwnCannons) {
  MakeIsland(2, 100, 100);
  TIslandBack* oldBack = Play.Island.Back;
  TIslandRound* oldCore = Play.Island.Core;
  // Copied now, because the next MakeIsland overwrites the record.
  const std::array<TIslandPushka*, 3> oldCannons = RecordCannons();

  // The back reaches the wall first and its slot builds the next island.
  oldBack->OnCollision(wall_, 0, 0);
  EXPECT_FALSE(Play.Island.Active);
  EXPECT_TRUE(oldBack->Dead);
  MakeIsland(2, 300, -300);
  const std::array<TIslandPushka*, 3> newCannons = RecordCannons();
  Engine().RemoveDead();  // the old back is freed before its core arrives

  // The old core arrives when the record already describes the new island. It has to end the
  // cannons it came with and leave the record's cannons and flags alone.
  oldCore->OnCollision(wall_, 0, 0);
  EXPECT_TRUE(oldCore->Dead);
  EXPECT_TRUE(oldCannons[0]->Dead);
  EXPECT_TRUE(oldCannons[1]->Dead);
  EXPECT_FALSE(newCannons[0]->Dead);
  EXPECT_FALSE(newCannons[1]->Dead);
  EXPECT_TRUE(Play.Island.Active);
  EXPECT_TRUE(Play.Island.Alive1);
  EXPECT_TRUE(Play.Island.Alive2);
  Engine().RemoveDead();
  // Freeing the old cannon 1 must not clear the record's place, which by now belongs to the new
  // one.
  EXPECT_EQ(Play.Island.Cannon1, newCannons[0]);
}

TEST_F(IslandTest, IslandSinksToTheWallAndRefillsItsSlot) {
  player_->Speed = 1.5;  // one pixel a frame
  // Keeps the ship well to the side of the island, which sinks at X 100.
  player_->SetX(700);
  player_->SetY(100);
  MakeIsland(1, 100, 500, &SpawnMeteor);
  TIslandBack* back = Play.Island.Back;
  int frames = 0;
  // The cap ends the loop with a failed assertion instead of a hang if the island stays active.
  while (Play.Island.Active && frames < 1000) {
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 1000);
  EXPECT_TRUE(back->Dead);
  EXPECT_EQ(Count<TBomb>(), 1) << "the slot's refill";
  // The record goes inactive when the back arrives; the core and the cannon may still need frames
  // to reach the wall.
  Step(400);
  // Nothing of the island is left in play.
  EXPECT_EQ(Count<TIslandBack>(), 0);
  EXPECT_EQ(Count<TIslandRound>(), 0);
  EXPECT_EQ(Count<TIslandPushka>(), 0);
}

}  // namespace
