// What the spawners of formations, stations and islands report as they bring an object into
// play, so that a trace of a run can show every spawn (`Play.Observers.Spawn`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSpawnMember {
  std::int32_t ShipType = 0;
  std::int32_t Grade = 0;
};

struct TSpawnEvent {
  // "formation", "station", "megastation" or "island".
  std::string Kind;
  // Formations: the shape, the movement pattern and the members in creation order.
  std::int32_t Shape = 0;
  std::int32_t Pattern = 0;
  std::vector<TSpawnMember> Members;
  // Stations and mega-stations: the picture variant 0..2.
  std::int32_t Variant = 0;
  // Islands: the number of cannons.
  std::int32_t Cannons = 0;
  double X = 0;
  double Y = 0;
};

void ReportSpawn(const TSpawnEvent& event);
