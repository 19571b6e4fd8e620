// Level set-up and difficulty: every level's parameters computed from its number.
#pragma once

#include <array>
#include <cstdint>

// A value a level's set-up leaves alone: the new level's ship keeps its own.
inline constexpr std::int32_t kLeftAlone = -1;
// An island fire mode drawn at the level's start, 1..4.
inline constexpr std::int32_t kIslandFireRoll = 0;

// What a level's set-up writes into its ship and the game's tuning. The station gap (30), the
// islands' fire period (150) and the distances' starts are the same on every level.
struct TLevelSetup {
  std::int32_t Level = 0;
  std::int32_t ContentMode = 0, ContentSlots = 0, MaxStations = 0;
  double LevelLength = 0;
  bool MegaStation = false;
  double MegaStationAt = kLeftAlone;
  std::int32_t IslandCannons = kLeftAlone, IslandFireMode = kLeftAlone;
  std::int32_t Grades = 0, ShipTypes = kLeftAlone, Formations = 0;
  std::int32_t StationFirePeriod = 0, MegaFirePeriod = 0;
};

// Levels 1..13; later levels repeat the last three rows by level mod 3 (see LevelSetupFor).
extern const std::array<TLevelSetup, 13> kLevelSetups;
// The mega-station's fire period past the table.
inline constexpr std::int32_t kLateMegaFirePeriod = 50;
inline constexpr std::int32_t kStationGap = 30;
inline constexpr std::int32_t kIslandFirePeriod = 150;

// The row of `level`; levels below 1 take the first.
TLevelSetup LevelSetupFor(std::int32_t level);

// The per-game tuning values of a new game.
void NewGameTuning();
// The pattern roll's change from one level to the next, for k = the new level less one (k >= 1).
// The only tuning a level takes relative to the level before it.
void AdvancePatternRoll(std::int32_t k);
// Writes the level's parameters into the new level's ship and the game's tuning, and plugs the
// level's station schedule into the ship; needs Player.
void SetupLevel();
