// Stations and mega-stations: damage stages, destruction and points, volleys, cores, cannons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/PlayFixture.h"
#include "game/SpawnEvents.h"
#include "game/Stations.h"
#include "game/World.h"

namespace {

// Adds the ship and two helpers that tell from a bullet's place which cannon fired it. AimDown has
// to run before the shot, since Shooters relies on the offset a barrel at 90 degrees gives.
class StationTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer();
  }

  // Points every barrel straight down, so that a bullet starts 11 pixels right of its cannon.
  template <typename Cannon, std::size_t N>
  void AimDown(const std::array<engine::TSpriteRef<Cannon>, N>& cannons) {
    for (Cannon* cannon : cannons) cannon->Angle = 90;
  }

  // Which cannon each new bullet came from (barrels aimed down).
  template <typename Cannon, std::size_t N>
  std::vector<int> Shooters(const std::array<engine::TSpriteRef<Cannon>, N>& cannons) {
    // The result follows the engine's sprite list and not the cannon numbers, so a volley has to
    // be sorted before it is compared.
    std::vector<int> shooters;
    for (TFortPula* bullet : All<TFortPula>()) {
      for (std::size_t i = 0; i < N; ++i) {
        // A freed cannon reads as null and is skipped. Bullets are matched by X alone, so this
        // works only while they have not moved since the shot.
        if (cannons[i] && std::abs(bullet->X - (cannons[i]->X + 11)) < 0.01) {
          shooters.push_back(static_cast<int>(i));
        }
      }
      // Killed bullets are no longer found by All, so the next call sees only what was fired after
      // this one.
      bullet->Kill();
    }
    return shooters;
  }

  TPlayer* player_ = nullptr;
};

// The tile changes on the hits taken at 190, 130 and 70 points, which are 60 apart. The station
// counts as destroyed with 10 points left, so Destroyed has to be asked and not whether the points
// are 0. Its core and cannons die at once, while the body stays as a wreck that no longer
// collides.
TEST_F(StationTest, StationShowsStagesAndDiesForPoints) {
  auto* station = new TStation(&Engine(), 200, 100, 1, 3, 250);
  // One bullet serves for all hits, because the test reports each touch itself and does not run
  // RemoveDead in between.
  auto* bullet = new TPlayerPula(&Engine(), 0, 0, 1, 0);
  std::vector<int> stageHits;  // hit points before the hit that changed the tile
  int tile = 0;
  while (!station->Destroyed) {
    const int before = station->HitPoints;
    station->OnCollision(bullet, 0, 0);
    if (station->PatternIndex != tile) {
      tile = station->PatternIndex;
      stageHits.push_back(before);
    }
  }
  EXPECT_EQ(stageHits, (std::vector<int>{190, 130, 70}));
  EXPECT_EQ(station->HitPoints, 10);
  EXPECT_EQ(station->Cannons[0]->PatternIndex, 3);
  EXPECT_EQ(Space.Score, 500);
  EXPECT_FALSE(station->Collide);
  EXPECT_TRUE(station->Core->Dead);
  for (TStationPushka* cannon : station->Cannons) EXPECT_TRUE(cannon->Dead);
  EXPECT_TRUE(player_->SpeedingUp);

  // A wreck drifts for 50 frames, then goes with its sound.
  ClearSounds();
  // Move 49 must leave the wreck in place and move 50 must kill it, which pins the length exactly.
  for (int i = 0; i < 49; ++i) station->Move(1);
  EXPECT_FALSE(station->Dead);
  station->Move(1);
  EXPECT_TRUE(station->Dead);
  EXPECT_EQ(Played("stationdeath"), 1);
}

TEST_F(StationTest, MegaStationBlowCrossingTwoMarksShowsBoth) {
  auto* mega = new TMegaStation(&Engine(), 200, 100, 0, 3, 550);
  // Counted beforehand so that only the explosions of this blow are compared: 6 for the two marks.
  const int explosions = Count<TExplosion>();
  mega->Damage(250);  // 550 -> 300 crosses 440 and 330
  EXPECT_EQ(Count<TExplosion>() - explosions, 6);
  EXPECT_EQ(mega->PatternIndex, 2);
  EXPECT_EQ(mega->HitPoints, 300);
  // Only the second mark turns the cannons' tiles.
  EXPECT_EQ(mega->Cannons[0]->PatternIndex, 1);
  mega->Damage(300);
  EXPECT_TRUE(mega->Destroyed);
  EXPECT_EQ(Space.Score, 1000);
}

// Leaving the field at the bottom counts as destruction. One move takes the station from 600 to
// 601, and it pays the same 500 points as one shot down.
TEST_F(StationTest, StationScrollingAwayStillScores) {
  std::vector<std::string> causes;
  Play.Observers.Score = [&](std::int32_t, const char* cause, std::int32_t) {
    causes.push_back(cause);
  };
  player_->Speed = 1.5;  // sinks one pixel a frame
  auto* station = new TStation(&Engine(), 200, 600, 0, 3, 250);
  station->Move(1);
  EXPECT_TRUE(station->Destroyed);
  EXPECT_EQ(Space.Score, 500);
  EXPECT_EQ(causes, std::vector<std::string>{"station"});
}

// In the modes that take turns the cannon number goes up before the shot, so the first one to fire
// is 1 and cannon 0 comes after the last: 1, 2, 3, 0 with four cannons and 1 to 5, then 0, with
// six.
TEST_F(StationTest, VolleysByFireMode) {
  for (TFortPula* b : All<TFortPula>()) b->Kill();
  auto* turns = new TStation(&Engine(), 200, 100, 0, 3, 250);
  AimDown(turns->Cannons);
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    turns->Fire();
    for (int shooter : Shooters(turns->Cannons)) order.push_back(shooter);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 1, 2}));

  auto* mega = new TMegaStation(&Engine(), 200, 100, 2, 1, 550);
  AimDown(mega->Cannons);
  order.clear();
  for (int i = 0; i < 7; ++i) {
    mega->Fire();
    for (int shooter : Shooters(mega->Cannons)) order.push_back(shooter);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));

  // All together: one sound, every live cannon.
  auto* volley = new TStation(&Engine(), 200, 100, 0, 2, 250);
  AimDown(volley->Cannons);
  // Only the flag is cleared and the cannon's sprite stays, so it is the flag that keeps cannon 2
  // silent.
  volley->CannonAlive[2] = false;
  ClearSounds();
  volley->Fire();
  EXPECT_EQ(Played("enemyshot"), 1);
  std::vector<int> shooters = Shooters(volley->Cannons);
  std::sort(shooters.begin(), shooters.end());
  EXPECT_EQ(shooters, (std::vector<int>{0, 1, 3}));
}

// With a period of 4 three moves stay silent, and the fourth fires and sets the counter back to 0.
// The station from the first half is kept for the second, which shows that a changed period
// reaches a station already in play.
TEST_F(StationTest, FirePeriodsCountFramesAndZeroNeverFires) {
  Play.StationFirePeriod = 4;
  auto* station = new TStation(&Engine(), 200, -400, 0, 4, 250);
  for (int i = 0; i < 3; ++i) station->Move(1);
  EXPECT_EQ(Count<TFortPula>(), 0);
  station->Move(1);
  EXPECT_EQ(Count<TFortPula>(), 4);
  EXPECT_EQ(station->FireCounter, 0);

  Play.StationFirePeriod = 0;
  Play.MegaFirePeriod = 0;
  auto* mega = new TMegaStation(&Engine(), 200, -400, 0, 4, 550);
  for (int i = 0; i < 20; ++i) {
    station->Move(1);
    mega->Move(1);
  }
  // Still the four bullets of the first volley, so neither station has fired in 20 moves.
  EXPECT_EQ(Count<TFortPula>(), 4);
}

// A cannon gets its following position only when its station moves: cannon 3 is created at 208 and
// goes to 197 on the first move, although the station itself stands still at 200.
TEST_F(StationTest, CannonsFollowTheirStation) {
  // With no speed and no world shift the station stays at 200, 100, so the numbers below are pure
  // offsets from it.
  player_->Speed = 0;
  player_->WorldShiftX = 0;
  auto* station = new TStation(&Engine(), 200, 100, 0, 1, 250);
  EXPECT_EQ(station->Cannons[3]->X, 208);
  station->Move(1);
  EXPECT_EQ(station->Cannons[3]->X, 197);
  EXPECT_EQ(station->Cannons[3]->Y, 120);
  EXPECT_EQ(station->Core->X, 220);
  EXPECT_EQ(station->Core->Y, 90);

  auto* mega = new TMegaStation(&Engine(), 200, 100, 2, 1, 550);
  mega->Move(1);
  EXPECT_EQ(mega->Cannons[5]->X, 200 + 186 - 50);
  EXPECT_EQ(mega->Cannons[5]->Y, 200);
  EXPECT_EQ(mega->Core->X, 300);
}

// The course is the barrel's angle with its sign turned, here 90 to -90, and the bullet starts 11
// pixels right of the cannon and 25 below it.
TEST_F(StationTest, CannonBulletLeavesAlongTheBarrel) {
  auto* station = new TStation(&Engine(), 200, 100, 0, 1, 250);
  TStationPushka* cannon = station->Cannons[0];
  cannon->Angle = 90;
  FireCannon(*cannon);
  const std::vector<TFortPula*> bullets = All<TFortPula>();
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_EQ(bullets[0]->Course, -90);
  EXPECT_EQ(bullets[0]->Kind, 0);
  EXPECT_NEAR(bullets[0]->X, cannon->X + 11, 1e-3);
  EXPECT_NEAR(bullets[0]->Y, cannon->Y + 25, 1e-3);
}

// The angle must stay within 0 and 180 and come close to both ends. A step need not land exactly
// on a limit, so the test asks for a range of more than 178. With a sweep speed of 0 the barrel
// stands still.
TEST_F(StationTest, BarrelSweepsBetweenItsLimits) {
  auto* station = new TStation(&Engine(), 200, 100, 0, 3, 250);
  TStationPushka* cannon = station->Cannons[0];
  cannon->SweepSpeed = 0.4;
  cannon->Angle = 90;
  float lowest = 90, highest = 90;
  for (int i = 0; i < 2000; ++i) {
    cannon->Move(1);
    lowest = std::min(lowest, cannon->Angle);
    highest = std::max(highest, cannon->Angle);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, 180);
  EXPECT_GT(highest - lowest, 178);

  cannon->SweepSpeed = 0;
  const float angle = cannon->Angle;
  for (int i = 0; i < 100; ++i) cannon->Move(1);
  EXPECT_EQ(cannon->Angle, angle);
}

TEST_F(StationTest, CoreHurtsTheShipOncePerStation) {
  auto* station = new TStation(&Engine(), 200, 100, 0, 1, 250);
  station->Core->OnCollision(player_, 3, 3);
  EXPECT_EQ(player_->Health, 70);
  EXPECT_TRUE(Play.Invulnerable);
  EXPECT_EQ(player_->BlinkCounter, 1);
  // The protection is lifted by hand, so the unchanged health after the second touch comes from
  // the core remembering its hit and not from the blinking ship.
  Play.Invulnerable = false;
  station->Core->OnCollision(player_, 3, 3);
  EXPECT_EQ(player_->Health, 70);

  // Each station has its own core: a second station still hurts.
  auto* other = new TMegaStation(&Engine(), 200, 100, 0, 1, 550);
  other->Core->OnCollision(player_, 3, 3);
  EXPECT_EQ(player_->Health, 40);
}

// Once its core is at 351 the ship may speed up again. The two kinds differ: the station's core
// does so only while a slow-down is running, but the mega-station's core starts the speed-up even
// without one.
TEST_F(StationTest, CoresEndTheSlowDown) {
  player_->SlowingDown = true;
  auto* station = new TStation(&Engine(), 200, 100, 0, 1, 250);
  station->Core->SetY(351);
  station->Core->Move(1);
  EXPECT_FALSE(player_->SlowingDown);
  EXPECT_TRUE(player_->SpeedingUp);
  // The fort core only ends a slow-down that is running.
  player_->SpeedingUp = false;
  station->Core->Move(1);
  EXPECT_FALSE(player_->SpeedingUp);
  auto* mega = new TMegaStation(&Engine(), 200, 100, 0, 1, 550);
  mega->Core->SetY(351);
  mega->Core->Move(1);
  EXPECT_TRUE(player_->SpeedingUp);
}

// Here the station is removed and not defeated: body, core and cannons go together without points.
// It is still added to StationsSpawned, which goes from 1 to 2.
TEST_F(StationTest, CoreAtTheLastWallTakesItsStationAlong) {
  auto* wall = new TLastWall(&Engine(), 850);
  auto* mega = new TMegaStation(&Engine(), 200, 100, 0, 1, 550);
  player_->StationsSpawned = 1;
  mega->Core->OnCollision(wall, 0, 0);
  EXPECT_TRUE(mega->Dead);
  EXPECT_TRUE(mega->Core->Dead);
  for (TMegaStationPushka* cannon : mega->Cannons) EXPECT_TRUE(cannon->Dead);
  EXPECT_EQ(player_->StationsSpawned, 2);
  EXPECT_EQ(Space.Score, 0);
}

// Repeats the draws with the same seed to fix their order: first the place, then the variant. X
// therefore lies between 50 and 649, and the picture number is the variant plus 1.
TEST_F(StationTest, SpawnersDrawPlaceThenVariant) {
  std::vector<TSpawnEvent> events;
  Play.Observers.Spawn = [&](const TSpawnEvent& e) { events.push_back(e); };
  RandSeed(5u);
  const int a = Random(600);
  const int b = Random(3);
  RandSeed(5u);
  TStation* station = SpawnStation();
  EXPECT_EQ(station->X, a + 50);
  EXPECT_EQ(station->Y, -500);
  EXPECT_EQ(station->Image, Image("station" + std::to_string(b + 1)));
  EXPECT_EQ(Play.CurrentStation, station);
  EXPECT_EQ(station->HitPoints, 250);
  EXPECT_EQ(station->FireMode, 3);
  TMegaStation* mega = SpawnMegaStation();
  EXPECT_EQ(Play.CurrentMegaStation, mega);
  EXPECT_EQ(mega->MaxHitPoints, 550);
  // Copied before the mega-station is freed, because the events are compared after that.
  const int megaType = mega->StationType;
  // Once freed, the level's stations read null instead of dangling.
  station->Kill();
  mega->Kill();
  // Kill only marks the sprite, so the reference still finds it. It turns null when RemoveDead
  // frees the sprite.
  EXPECT_EQ(Play.CurrentStation.Get(), station);
  Engine().RemoveDead();
  EXPECT_EQ(Play.CurrentStation.Get(), nullptr);
  EXPECT_EQ(Play.CurrentMegaStation.Get(), nullptr);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Kind, "station");
  EXPECT_EQ(events[0].Variant, b);
  EXPECT_EQ(events[1].Kind, "megastation");
  EXPECT_EQ(events[1].Variant, megaType);
}

}  // namespace
