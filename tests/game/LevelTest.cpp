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
    SetupLevel();
    return player;
  }
};

struct TLevelRow {
  std::int32_t Level;
  std::int32_t ContentMode, ContentSlots, MaxStations;
  double LevelLength;
  bool Mega;
  double MegaAt;
  std::int32_t IslandCannons, IslandFireMode;  // fire mode 0: a roll of 1..4
  std::int32_t Grades, ShipTypes, Formations, StationFire, MegaFire;
};

// Levels 1..13 as the difficulty table gives them; later levels repeat 11..13 by level mod 3,
// with the mega-station's fire period at 50.
const TLevelRow kRows[] = {
    {1, 1, 2, 1, 50, false, 0, 1, 4, 2, 1, 8, 100, 100},
    {2, 1, 4, 2, 80, false, 0, 0, -1, 2, 2, 11, 100, 100},
    {3, 1, 6, 3, 140, true, 120, 0, -1, 3, 0, 11, 100, 100},
    {4, 2, 8, 1, 50, false, 0, 1, 2, 3, 3, 15, 100, 80},
    {5, 2, 10, 2, 80, false, 0, 1, 3, 4, 3, 15, 80, 80},
    {6, 2, 12, 3, 140, true, 120, 2, 4, 4, 3, 20, 80, 80},
    {7, 2, 14, 1, 50, false, 0, 3, 0, 5, 4, 20, 80, 80},
    {8, 2, 16, 2, 80, false, 0, 3, 0, 5, 4, 20, 70, 80},
    {9, 2, 18, 3, 140, true, 120, 3, 0, 5, 4, 20, 70, 70},
    {10, 2, 20, 1, 50, false, 0, 3, 0, 5, 4, 20, 70, 70},
    {11, 2, 20, 2, 80, false, 0, 3, 0, 5, 4, 20, 50, 70},
    {12, 2, 20, 3, 140, true, 120, 3, 0, 5, 4, 20, 50, 50},
    {13, 2, 20, 1, 50, false, 0, 3, 0, 5, 4, 20, 50, 50},
};

TLevelRow RowFor(std::int32_t level) {
  if (level <= 13) return kRows[level - 1];
  TLevelRow row = kRows[10 + (level - 11) % 3];
  row.Level = level;
  row.MegaFire = 50;
  return row;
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

TEST_F(LevelTest, FortyLevelsOfOneGameFollowTheDifficultyTable) {
  NewGameTuning();
  for (std::int32_t level = 1; level <= 40; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const TLevelRow row = RowFor(level);
    TPlayer* p = StartLevel(level);
    EXPECT_EQ(p->ContentMode, row.ContentMode);
    EXPECT_EQ(p->ContentSlots, row.ContentSlots);
    EXPECT_EQ(p->MaxStations, row.MaxStations);
    EXPECT_EQ(p->LevelLength, row.LevelLength);
    EXPECT_EQ(p->MegaStationEnabled, row.Mega);
    EXPECT_EQ(p->MegaStationAt, row.MegaAt);
    EXPECT_EQ(p->IslandCannonCount, row.IslandCannons);
    if (row.IslandFireMode == 0) {
      EXPECT_GE(p->IslandFireMode, 1);
      EXPECT_LE(p->IslandFireMode, 4);
    } else {
      EXPECT_EQ(p->IslandFireMode, std::max(row.IslandFireMode, 0));
    }
    EXPECT_EQ(p->GradeCount, row.Grades);
    EXPECT_EQ(p->ShipTypeCount, row.ShipTypes);
    EXPECT_EQ(p->FormationCount, row.Formations);
    EXPECT_EQ(Play.StationFirePeriod, row.StationFire);
    EXPECT_EQ(Play.MegaFirePeriod, row.MegaFire);
    EXPECT_EQ(Play.IslandFirePeriod, 150);
    EXPECT_EQ(p->StationGap, 30);
    EXPECT_EQ(p->NextStationAt, 30);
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
