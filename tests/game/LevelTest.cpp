// Level set-up over a whole game: every level's parameters and the game's difficulty values.
#include <gtest/gtest.h>

#include "game/Level.h"
#include "game/PlayFixture.h"

namespace {

class LevelTest : public PlayFixture {
 protected:
  // A new ship for `level`, set up as the level's start does.
  TPlayer* StartLevel(std::int32_t level) {
    if (Space.Player) {
      Space.Player->Kill();
      Engine().RemoveDead();
    }
    Space.Level = level;
    TPlayer* player = MakePlayer();
    // What the set-up may leave alone, as the new ship has it.
    before_ = {player->MegaStationAt, player->IslandCannonCount, player->IslandFireMode,
               player->ShipTypeCount};
    SetupLevel();
    return player;
  }

  struct {
    double MegaStationAt;
    std::int32_t IslandCannonCount, IslandFireMode, ShipTypeCount;
  } before_{};
};

// A value the set-up leaves alone is the new ship's own.
double Written(double value, double shipDefault) {
  return value == kLeftAlone ? shipDefault : value;
}

// PatternRollA and PatternRollB at the start of every level of one game.
std::pair<std::int32_t, std::int32_t> PatternRolls(std::int32_t level) {
  static const std::pair<std::int32_t, std::int32_t> first[] = {
      {600, 960}, {575, 960}, {525, 960}, {450, 960}, {350, 960}, {325, 960},
      {295, 935}, {260, 885}, {220, 810}, {175, 710}, {125, 585}};
  if (level <= 11) return first[level - 1];
  const std::int32_t a = std::max(45, 125 - 20 * (level - 11));
  const std::int32_t b = level >= 36 ? 85 : 585 - 20 * (level - 11);
  return {a, b};
}

// The table's own rules, so that a wrong number in a row shows: stations a gap apart, the level
// 20 past the last (or past the mega-station one gap on), two content slots a level up to 20,
// and levels past the table repeating its last three rows by level mod 3.
TEST_F(LevelTest, TheLevelTableKeepsItsRules) {
  for (std::int32_t level = 1; level <= 40; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const TLevelSetup row = LevelSetupFor(level);
    EXPECT_EQ(row.Level, level);
    EXPECT_EQ(row.MegaStation, level % 3 == 0);
    const std::int32_t gaps = row.MaxStations + (row.MegaStation ? 1 : 0);
    EXPECT_EQ(row.LevelLength, gaps * kStationGap + 20);
    EXPECT_EQ(row.MegaStationAt,
              row.MegaStation ? gaps * kStationGap : (level == 1 ? 0 : kLeftAlone));
    EXPECT_EQ(row.ContentSlots, std::min(2 * level, 20));
    EXPECT_EQ(row.MaxStations, level == 1 ? 1 : (level - 1) % 3 + 1);
    if (level > 13) {
      const TLevelSetup earlier = LevelSetupFor(level - 3);
      EXPECT_EQ(row.MaxStations, earlier.MaxStations);
      EXPECT_EQ(row.StationFirePeriod, earlier.StationFirePeriod);
      EXPECT_EQ(row.MegaFirePeriod, kLateMegaFirePeriod);
    }
    if (level > 1) {
      // Nothing gets easier from one level to the next.
      const TLevelSetup before = LevelSetupFor(level - 1);
      EXPECT_GE(row.ContentSlots, before.ContentSlots);
      EXPECT_GE(row.Grades, before.Grades);
      EXPECT_GE(row.Formations, before.Formations);
      EXPECT_LE(row.StationFirePeriod, before.StationFirePeriod);
      EXPECT_LE(row.MegaFirePeriod, before.MegaFirePeriod);
    }
  }
  EXPECT_EQ(LevelSetupFor(0).Level, 1);
}

TEST_F(LevelTest, FortyLevelsOfOneGameFollowTheLevelTable) {
  NewGameTuning();
  for (std::int32_t level = 1; level <= 40; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const TLevelSetup row = LevelSetupFor(level);
    TPlayer* p = StartLevel(level);
    EXPECT_EQ(p->ContentMode, row.ContentMode);
    EXPECT_EQ(p->ContentSlots, row.ContentSlots);
    EXPECT_EQ(p->MaxStations, row.MaxStations);
    EXPECT_EQ(p->LevelLength, row.LevelLength);
    EXPECT_EQ(p->MegaStationEnabled, row.MegaStation);
    EXPECT_EQ(p->MegaStationAt, Written(row.MegaStationAt, before_.MegaStationAt));
    EXPECT_EQ(p->IslandCannonCount, Written(row.IslandCannons, before_.IslandCannonCount));
    if (row.IslandFireMode == kIslandFireRoll) {
      EXPECT_GE(p->IslandFireMode, 1);
      EXPECT_LE(p->IslandFireMode, 4);
    } else {
      EXPECT_EQ(p->IslandFireMode, Written(row.IslandFireMode, before_.IslandFireMode));
    }
    EXPECT_EQ(p->GradeCount, row.Grades);
    EXPECT_EQ(p->ShipTypeCount, Written(row.ShipTypes, before_.ShipTypeCount));
    EXPECT_EQ(p->FormationCount, row.Formations);
    EXPECT_EQ(Play.StationFirePeriod, row.StationFirePeriod);
    EXPECT_EQ(Play.MegaFirePeriod, row.MegaFirePeriod);
    EXPECT_EQ(Play.IslandFirePeriod, kIslandFirePeriod);
    EXPECT_EQ(p->StationGap, kStationGap);
    EXPECT_EQ(p->NextStationAt, kStationGap);
    EXPECT_EQ(p->StationsSpawned, 0);
    EXPECT_EQ(p->BirdLimit, 0);
    EXPECT_EQ(p->Distance, 0);
    EXPECT_FALSE(p->SlowingDown);
    const auto rolls = PatternRolls(level);
    EXPECT_EQ(Play.PatternRollA, rolls.first);
    EXPECT_EQ(Play.PatternRollB, rolls.second);
  }
}

TEST_F(LevelTest, IslandFireModeIsOneDrawFromLevelSevenOn) {
  NewGameTuning();
  for (std::int32_t level : {2, 6, 7, 20}) {
    SCOPED_TRACE(level);
    RandSeed(99);
    const std::int32_t mode = StartLevel(level)->IslandFireMode;
    const std::int32_t next = Random(1000);
    RandSeed(99);
    if (level >= 7) {
      EXPECT_EQ(mode, Random(4) + 1);
    }
    EXPECT_EQ(Random(1000), next) << "no other draw";
  }
}

TEST_F(LevelTest, ANewGameStartsTheTuningAfreshAndTheSetUpClearsTheIsland) {
  NewGameTuning();
  for (std::int32_t level = 1; level <= 5; ++level) StartLevel(level);
  Play.StationFirePeriod = 0;
  Play.IslandFirePeriod = 0;
  NewGameTuning();
  EXPECT_EQ(Play.StationFirePeriod, 100);
  EXPECT_EQ(Play.MegaFirePeriod, 100);
  EXPECT_EQ(Play.IslandFirePeriod, 150);
  Play.Island.Active = true;
  Play.Island.Alive1 = Play.Island.Alive2 = Play.Island.Alive3 = true;
  Play.Island.FireCounter = 40;
  StartLevel(1);
  EXPECT_EQ(Play.PatternRollA, 600);
  EXPECT_EQ(Play.PatternRollB, 960);
  EXPECT_FALSE(Play.Island.Active);
  EXPECT_FALSE(Play.Island.Alive3) << "all three cannons are forgotten";
  EXPECT_EQ(Play.Island.FireCounter, 0);
}

TEST_F(LevelTest, SetUpWithoutAShipDoesNothing) {
  NewGameTuning();
  Space.Level = 5;
  SetupLevel();
  EXPECT_EQ(Play.PatternRollA, 600);
}

}  // namespace
