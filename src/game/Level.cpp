// Level set-up and difficulty: every level's parameters are computed from its number when the
// level starts; a few difficulty values run through the whole game.
#include "game/Level.h"

#include <algorithm>

#include "game/GameKit.h"
#include "game/Islands.h"
#include "game/Player.h"

namespace {

void SetupFirstLevel(TPlayer& p) {
  p.Distance = 0;
  ClearIslandRecord();
  p.BirdLimit = 0;
  p.ContentSlots = 2;
  p.ContentMode = 1;
  p.IslandFireMode = 4;
  p.StationGap = 30;
  p.MaxStations = 1;
  p.NextStationAt = 30;
  Play.StationFirePeriod = 100;
  Play.MegaFirePeriod = 100;
  p.IslandCannonCount = 1;
  Play.IslandFirePeriod = 150;
  p.LevelLength = 50.0;
  p.StationsSpawned = 0;
  p.MegaStationEnabled = false;
  p.MegaStationAt = 0.0;
  p.GradeCount = 2;
  p.ShipTypeCount = 1;
  p.FormationCount = 8;
}

// k is the level number less one, at least 1.
void SetupLaterLevel(TPlayer& p, std::int32_t k) {
  ClearIslandRecord();
  p.SlowingDown = false;
  p.Distance = 0;
  p.StationsSpawned = 0;

  AdvancePatternRoll(k);

  p.BirdLimit = 0;
  p.ContentSlots = std::min(2 * (k + 1), 20);
  p.ContentMode = k >= 3 ? 2 : 1;

  if (k == 3) {
    p.IslandFireMode = 2;
  } else if (k == 4) {
    p.IslandFireMode = 3;
  } else if (k == 5) {
    p.IslandFireMode = 4;
  } else if (k > 5) {
    p.IslandFireMode = Random(4) + 1;
  }

  p.StationGap = 30;
  p.NextStationAt = 30;
  p.MaxStations = k % 3 + 1;

  if (k <= 3) {
    Play.StationFirePeriod = 100;
  } else if (k <= 6) {
    Play.StationFirePeriod = 80;
  } else if (k <= 9) {
    Play.StationFirePeriod = 70;
  } else {
    Play.StationFirePeriod = 50;
  }

  if (k <= 2) {
    Play.MegaFirePeriod = 100;
  } else if (k <= 7) {
    Play.MegaFirePeriod = 80;
  } else if (k <= 10) {
    Play.MegaFirePeriod = 70;
  } else {
    Play.MegaFirePeriod = 50;
  }

  if (k == 3 || k == 4) {
    p.IslandCannonCount = 1;
  } else if (k == 5) {
    p.IslandCannonCount = 2;
  } else if (k >= 6) {
    p.IslandCannonCount = 3;
  }

  Play.IslandFirePeriod = 150;

  const bool megaLevel = (k + 1) % 3 == 0;
  p.LevelLength = (k > 1 && megaLevel) ? (p.MaxStations + 1) * p.StationGap + 20
                                       : p.MaxStations * p.StationGap + 20;
  p.MegaStationEnabled = k > 1 && megaLevel;
  if (megaLevel) p.MegaStationAt = (p.MaxStations + 1) * p.StationGap;

  if (k == 1) {
    p.GradeCount = 2;
  } else if (k <= 3) {
    p.GradeCount = 3;
  } else if (k <= 5) {
    p.GradeCount = 4;
  } else {
    p.GradeCount = 5;
  }

  // Level 3 leaves the ship types alone: only type 0 comes then.
  if (k == 1) {
    p.ShipTypeCount = 2;
  } else if (k >= 3 && k <= 5) {
    p.ShipTypeCount = 3;
  } else if (k >= 6) {
    p.ShipTypeCount = 4;
  }

  if (k <= 2) {
    p.FormationCount = 11;
  } else if (k <= 4) {
    p.FormationCount = 15;
  } else {
    p.FormationCount = 20;
  }
}

}  // namespace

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
  Play.PatternRollA = 600;
  Play.PatternRollB = 960;
  Play.StationFirePeriod = 100;
  Play.MegaFirePeriod = 100;
  Play.IslandFirePeriod = 150;
}

void SetupLevel() {
  TPlayer* player = Space.Player;
  if (!player) return;
  player->MegaStationSpawned = false;
  player->LevelCompleted = false;
  if (Space.Level <= 1) {
    SetupFirstLevel(*player);
  } else {
    SetupLaterLevel(*player, Space.Level - 1);
  }
}
