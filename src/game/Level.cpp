// Level set-up and difficulty: every level's parameters are read from its row of the level
// table when the level starts; a few difficulty values run through the whole game. The level's
// station schedule, which the ship's flown distance drives, is plugged into the ship here.
#include "game/Level.h"

#include "game/GameKit.h"
#include "game/Islands.h"
#include "game/Player.h"
#include "game/Stations.h"
#include "shell/ScreenStates.h"

namespace {

constexpr std::int32_t L = kLeftAlone;
constexpr std::int32_t R = kIslandFireRoll;

// A station every StationGap of distance while the level is played, up to MaxStations of them
// and never while one slows the ship down; the mega-station once, at MegaStationAt.
void RunStationSchedule(TPlayer& ship) {
  // A tick moves the distance on by Speed / 100: each window is one tick wide.
  const double tick = ship.Speed / 100;
  if (ship.NextStationAt <= ship.Distance && ship.Distance <= ship.NextStationAt + tick &&
      Space.ScreenState == stPlaying && ship.MaxStations > ship.StationsSpawned &&
      !ship.SlowingDown) {
    ship.NextStationAt += ship.StationGap;
    ++ship.StationsSpawned;
    SpawnStation();
    ship.SlowingDown = true;
  }
  // One mega-station per level: the window can hold two ticks when the speed changes.
  if (ship.MegaStationEnabled && !ship.MegaStationSpawned && ship.MegaStationAt <= ship.Distance &&
      ship.Distance <= ship.MegaStationAt + tick) {
    ship.MegaStationSpawned = true;
    SpawnMegaStation();
    ship.SlowingDown = true;
  }
}

}  // namespace

// Each level's stations come kStationGap apart; a level runs 20 past its last one, or past the
// mega-station (one gap after them) on every third level from level 3.
const std::array<TLevelSetup, 13> kLevelSetups{{
    // level, content mode, slots, stations, length, mega, mega at, island cannons, island fire,
    // grades, ship types, formations, station fire, mega fire
    {1, 1, 2, 1, 50, false, 0, 1, 4, 2, 1, 8, 100, 100},
    {2, 1, 4, 2, 80, false, L, L, L, 2, 2, 11, 100, 100},
    {3, 1, 6, 3, 140, true, 120, L, L, 3, L, 11, 100, 100},
    {4, 2, 8, 1, 50, false, L, 1, 2, 3, 3, 15, 100, 80},
    {5, 2, 10, 2, 80, false, L, 1, 3, 4, 3, 15, 80, 80},
    {6, 2, 12, 3, 140, true, 120, 2, 4, 4, 3, 20, 80, 80},
    {7, 2, 14, 1, 50, false, L, 3, R, 5, 4, 20, 80, 80},
    {8, 2, 16, 2, 80, false, L, 3, R, 5, 4, 20, 70, 80},
    {9, 2, 18, 3, 140, true, 120, 3, R, 5, 4, 20, 70, 70},
    {10, 2, 20, 1, 50, false, L, 3, R, 5, 4, 20, 70, 70},
    {11, 2, 20, 2, 80, false, L, 3, R, 5, 4, 20, 50, 70},
    {12, 2, 20, 3, 140, true, 120, 3, R, 5, 4, 20, 50, 50},
    {13, 2, 20, 1, 50, false, L, 3, R, 5, 4, 20, 50, 50},
}};

TLevelSetup LevelSetupFor(std::int32_t level) {
  if (level <= 1) return kLevelSetups[0];
  if (level <= static_cast<std::int32_t>(kLevelSetups.size())) {
    return kLevelSetups[static_cast<std::size_t>(level - 1)];
  }
  TLevelSetup row = kLevelSetups[static_cast<std::size_t>(10 + (level - 11) % 3)];
  row.Level = level;
  row.MegaFirePeriod = kLateMegaFirePeriod;
  return row;
}

void AdvancePatternRoll(std::int32_t k) {
  if (k < 5) {
    Play.PatternRollA -= 25 * k;
  } else if (k <= 10) {
    Play.PatternRollA -= 5 * k;
    Play.PatternRollB -= 25 * (k - 5);
  } else {
    if (Play.PatternRollA > 60) Play.PatternRollA -= 20;
    if (Play.PatternRollB > 100) Play.PatternRollB -= 20;
  }
}

void NewGameTuning() {
  Play.PatternRollA = kNewGameTuning.PatternRollA;
  Play.PatternRollB = kNewGameTuning.PatternRollB;
  Play.StationFirePeriod = kNewGameTuning.StationFirePeriod;
  Play.MegaFirePeriod = kNewGameTuning.MegaFirePeriod;
  Play.IslandFirePeriod = kNewGameTuning.IslandFirePeriod;
}

void SetupLevel() {
  TPlayer* player = Space.Player;
  if (!player) return;
  TPlayer& p = *player;
  p.MegaStationSpawned = false;
  p.LevelCompleted = false;
  p.Schedule = &RunStationSchedule;
  const TLevelSetup row = LevelSetupFor(Space.Level);
  ClearIslandRecord();
  if (Space.Level > 1) {
    p.SlowingDown = false;
    AdvancePatternRoll(Space.Level - 1);
  }
  p.Distance = 0;
  p.StationsSpawned = 0;
  p.BirdLimit = 0;
  p.ContentSlots = row.ContentSlots;
  p.ContentMode = row.ContentMode;
  if (row.IslandFireMode == kIslandFireRoll) {
    p.IslandFireMode = Random(4) + 1;
  } else if (row.IslandFireMode != kLeftAlone) {
    p.IslandFireMode = row.IslandFireMode;
  }
  p.StationGap = kStationGap;
  p.NextStationAt = kStationGap;
  p.MaxStations = row.MaxStations;
  Play.StationFirePeriod = row.StationFirePeriod;
  Play.MegaFirePeriod = row.MegaFirePeriod;
  if (row.IslandCannons != kLeftAlone) p.IslandCannonCount = row.IslandCannons;
  Play.IslandFirePeriod = kIslandFirePeriod;
  p.LevelLength = row.LevelLength;
  p.MegaStationEnabled = row.MegaStation;
  if (row.MegaStationAt != kLeftAlone) p.MegaStationAt = row.MegaStationAt;
  p.GradeCount = row.Grades;
  if (row.ShipTypes != kLeftAlone) p.ShipTypeCount = row.ShipTypes;
  p.FormationCount = row.Formations;
}
