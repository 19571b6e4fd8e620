// JSON lines of a replayed game.
#include "game/replay/ReplayTrace.h"

#include <charconv>
#include <cmath>
#include <string>

#include "game/GameKit.h"
#include "game/Player.h"
#include "game/SpawnEvents.h"
#include "game/replay/ReplayFile.h"

namespace {

// Causes and kinds are fixed words of the game; anything else is escaped all the same.
void WriteJsonString(std::ostream& out, const std::string& text) {
  out << '"';
  for (const char c : text) {
    // Either character would end the string or change its meaning, so it gets a backslash in
    // front: a"b goes out as a\"b.
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out << "\\u00" << kHex[(c >> 4) & 0xf] << kHex[c & 0xf];
    } else {
      out << c;
    }
  }
  out << '"';
}

}  // namespace

void WriteJsonNumber(std::ostream& out, double value) {
  // JSON has no infinities or NaN; no game value should ever be one.
  if (!std::isfinite(value)) {
    out << "null";
    return;
  }
  // The shortest exact form of a double takes at most 24 characters, so 32 are enough. to_chars
  // adds no terminating zero, so the length comes from the returned pointer. 0.1 is written as 0.1
  // and 2000.0 as 2000.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.write(buffer, result.ptr - buffer);
}

void TReplayTrace::State(std::uint8_t state) {
  const TPlayer* player = Space.Player;
  const std::int32_t health = player ? player->Health : (Form1 ? Form1->CarriedHealth : 0);
  // int{state} makes the stream print a number: a bare std::uint8_t would go out as a character.
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"state\",\"state\":" << int{state}
       << ",\"level\":" << Space.Level << ",\"score\":" << Space.Score
       << ",\"lives\":" << Space.Lives << ",\"health\":" << health << "}\n";
}

void TReplayTrace::Setup() {
  const TPlayer* p = Space.Player;
  // Most of the values are read from the ship, so without one no line is written at all.
  if (!p) return;
  const auto flag = [](bool value) { return value ? "true" : "false"; };
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"setup\",\"level\":" << Space.Level
       << ",\"LevelLength\":";
  // Taken out of the chain because a stream by default rounds a double to six significant digits.
  WriteJsonNumber(out_, p->LevelLength);
  out_ << ",\"ContentMode\":" << p->ContentMode << ",\"ContentSlots\":" << p->ContentSlots
       << ",\"IslandCannonCount\":" << p->IslandCannonCount
       << ",\"IslandFireMode\":" << p->IslandFireMode << ",\"StationGap\":" << p->StationGap
       << ",\"MaxStations\":" << p->MaxStations << ",\"NextStationAt\":" << p->NextStationAt
       << ",\"MegaStationEnabled\":" << flag(p->MegaStationEnabled) << ",\"MegaStationAt\":";
  WriteJsonNumber(out_, p->MegaStationAt);
  out_ << ",\"FormationCount\":" << p->FormationCount << ",\"ShipTypeCount\":" << p->ShipTypeCount
       << ",\"GradeCount\":" << p->GradeCount << ",\"BirdLimit\":" << p->BirdLimit
       << ",\"PatternRollA\":" << Play.PatternRollA << ",\"PatternRollB\":" << Play.PatternRollB
       << ",\"StationFirePeriod\":" << Play.StationFirePeriod
       << ",\"MegaFirePeriod\":" << Play.MegaFirePeriod
       << ",\"IslandFirePeriod\":" << Play.IslandFirePeriod << "}\n";
}

void TReplayTrace::Score(std::int32_t delta, const char* cause) {
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"score\",\"delta\":" << delta << ",\"cause\":";
  // A std::string must not be built from a null pointer, so a null cause is written as an empty
  // text.
  WriteJsonString(out_, cause ? cause : "");
  out_ << "}\n";
}

void TReplayTrace::Life(std::int32_t lives) {
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"life\",\"lives\":" << lives << "}\n";
}

void TReplayTrace::Spawn(const TSpawnEvent& event) {
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"spawn\",\"kind\":";
  WriteJsonString(out_, event.Kind);
  // The kind decides which fields follow, so a reader of the trace has to look at it first.
  if (event.Kind == "formation") {
    out_ << ",\"shape\":" << event.Shape << ",\"pattern\":" << event.Pattern << ",\"members\":[";
    // The comma goes before each member but the first, so an event without members still gives a
    // valid empty array.
    for (std::size_t i = 0; i < event.Members.size(); ++i) {
      out_ << (i ? "," : "") << "{\"type\":" << event.Members[i].ShipType
           << ",\"grade\":" << event.Members[i].Grade << '}';
    }
    out_ << ']';
  } else if (event.Kind == "island") {
    out_ << ",\"cannons\":" << event.Cannons;
  } else {
    out_ << ",\"variant\":" << event.Variant;
  }
  out_ << "}\n";
}

void TReplayTrace::End(std::int32_t sprites) {
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"end\",\"level\":" << Space.Level
       << ",\"score\":" << Space.Score << ",\"lives\":" << Space.Lives << ",\"sprites\":" << sprites
       << ",\"rules\":" << kReplayRules << "}\n";
}

void TReplayTrace::Submit(bool ok, const std::string& error, const std::string& message) {
  out_ << "{\"tick\":" << tick_ << ",\"event\":\"submit\",\"ok\":" << (ok ? "true" : "false")
       << ",\"error\":";
  WriteJsonString(out_, error);
  out_ << ",\"message\":";
  WriteJsonString(out_, message);
  out_ << "}\n";
}
