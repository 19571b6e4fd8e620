// Reading and writing replay files.
#include "game/replay/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <sstream>

#include "platform/FileRead.h"

namespace {

// Splits a line into words at blanks and tabs, after cutting a comment off.
std::vector<std::string_view> Words(std::string_view line) {
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A decimal number without sign in min..max.
bool Number(std::string_view word, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (word.empty() || word.size() > 12) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  std::int64_t value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  if (result.ec != std::errc() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::optional<TReplay> ParseReplay(std::string_view text, std::string& error) {
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c >= 0x7f) {
      error = "not a replay file (binary data)";
      return std::nullopt;
    }
  }
  TReplay replay;
  bool headerSeen = false, seedSeen = false, endSeen = false;
  int lineNumber = 0;
  std::size_t pos = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    if (!headerSeen) {
      if (words.size() != 2 || words[0] != "zvezdolom-replay") {
        return fail("expected the header \"zvezdolom-replay 1\"");
      }
      if (words[1] != "1") return fail("unsupported replay version " + std::string(words[1]));
      headerSeen = true;
      continue;
    }
    if (endSeen) return fail("nothing may follow \"end\"");
    std::int64_t value = 0;
    if (words[0] == "rules") {
      if (seedSeen || replay.Rules != 0) return fail("\"rules\" belongs right after the header");
      if (words.size() != 2 || !Number(words[1], 1, 1'000'000, value)) {
        return fail("\"rules\" needs a number 1..1000000");
      }
      replay.Rules = static_cast<std::int32_t>(value);
    } else if (words[0] == "seed") {
      if (seedSeen) return fail("second \"seed\"");
      if (words.size() != 2 || !Number(words[1], 0, 4294967295LL, value)) {
        return fail("\"seed\" needs a number 0..4294967295");
      }
      replay.Seed = static_cast<std::uint32_t>(value);
      seedSeen = true;
    } else if (words[0] == "level") {
      if (!seedSeen || !replay.Events.empty()) {
        return fail("\"level\" belongs after \"seed\" and before the events");
      }
      if (words.size() != 2 || !Number(words[1], 1, kReplayMaxLevel, value)) {
        return fail("\"level\" needs a number 1.." + std::to_string(kReplayMaxLevel));
      }
      replay.StartLevel = static_cast<std::int32_t>(value);
    } else if (words[0] == "end") {
      if (!seedSeen) return fail("\"seed\" must come before \"end\"");
      if (words.size() != 2 || !Number(words[1], 0, kReplayMaxTick, value)) {
        return fail("\"end\" needs a tick 0.." + std::to_string(kReplayMaxTick));
      }
      if (!replay.Events.empty() && value < replay.Events.back().Tick) {
        return fail("\"end\" comes before the last event");
      }
      replay.EndTick = static_cast<std::int32_t>(value);
      endSeen = true;
    } else if (words[0].front() >= '0' && words[0].front() <= '9') {
      if (!seedSeen) return fail("\"seed\" must come before the events");
      if (words.size() != 3) return fail("an event is \"TICK down|up KEY\"");
      if (!Number(words[0], 0, kReplayMaxTick, value)) {
        return fail("tick out of range 0.." + std::to_string(kReplayMaxTick));
      }
      TReplayEvent event;
      event.Tick = static_cast<std::int32_t>(value);
      if (!replay.Events.empty() && event.Tick < replay.Events.back().Tick) {
        return fail("tick " + std::to_string(event.Tick) + " is out of order");
      }
      if (words[1] == "down") {
        event.Down = true;
      } else if (words[1] == "up") {
        event.Down = false;
      } else {
        return fail("unknown word \"" + std::string(words[1]) + "\" (down or up)");
      }
      if (!Number(words[2], 1, 255, value)) return fail("key code out of range 1..255");
      event.Key = static_cast<std::uint8_t>(value);
      replay.Events.push_back(event);
    } else {
      return fail("unknown word \"" + std::string(words[0]) + "\"");
    }
  }
  if (!headerSeen) {
    error = "empty replay file";
    return std::nullopt;
  }
  if (!seedSeen) {
    error = "no \"seed\" line";
    return std::nullopt;
  }
  if (!endSeen) {
    error = "no \"end\" line";
    return std::nullopt;
  }
  return replay;
}

std::string FormatReplay(const TReplay& replay) {
  std::ostringstream out;
  out << "zvezdolom-replay 1\n";
  if (replay.Rules != 0) out << "rules " << replay.Rules << '\n';
  out << "seed " << replay.Seed << '\n';
  if (replay.StartLevel != 1) out << "level " << replay.StartLevel << '\n';
  for (const TReplayEvent& event : replay.Events) {
    out << event.Tick << (event.Down ? " down " : " up ") << int{event.Key} << '\n';
  }
  out << "end " << replay.EndTick << '\n';
  return out.str();
}

std::optional<TReplay> LoadReplayFile(const std::string& path, std::string& error) {
  std::string text;
  int readError = 0;
  if (!platform::ReadRegularFile(path, text, readError, kReplayMaxFileSize)) {
    error = path + (readError == EFBIG ? ": replay file too large (over 16 MiB)"
                                       : ": cannot read the replay file");
    return std::nullopt;
  }
  std::string why;
  auto replay = ParseReplay(text, why);
  if (!replay) {
    error = path + ": " + why;
  } else if (replay->Rules != 0 && replay->Rules != kReplayRules) {
    // Played by these rules it would be another game than the one recorded.
    error = path + ": recorded by the game's rules " + std::to_string(replay->Rules) +
            ", this game plays rules " + std::to_string(kReplayRules);
    replay.reset();
  }
  return replay;
}
