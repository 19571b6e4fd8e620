// Reading and writing replay files.
#include "game/replay/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <sstream>

#include "platform/FileRead.h"

namespace {

// Splits a line into words at blanks and tabs, after cutting a comment off.
std::vector<std::string_view> Words(std::string_view line) {
  // The cut comes before the split, so a `#` needs no blank before it: "seed 5#x" gives "seed" and
  // "5". The words are views into the caller's text and live only as long as it does.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave start at the line's end, so no empty word is stored; Take relies on
    // this when it looks at word.front().
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A decimal number without sign in min..max.
bool Number(std::string_view word, std::int64_t min, std::int64_t max, std::int64_t& out) {
  // Twelve digits always fit in 64 bits, so the conversion cannot overflow, and the largest limit
  // used here, 4294967295, has only ten. Leading zeros count toward the twelve.
  if (word.empty() || word.size() > 12) return false;
  // from_chars alone would accept a minus sign and stop quietly at the first non-digit, reading
  // "12x" as 12.
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  std::int64_t value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  if (result.ec != std::errc() || value < min || value > max) return false;
  out = value;
  return true;
}

// A reading of a replay file, line by line. Each Take returns what is wrong with its line, ""
// when nothing is.
class TReplayReader {
 public:
  TReplay Replay;

  // Needs at least one word; ParseReplay skips empty lines before calling. The three flags set the
  // order: the header first, then the other lines, and nothing once "end" was read.
  std::string Take(const std::vector<std::string_view>& words) {
    if (!headerSeen_) return Header(words);
    if (endSeen_) return "nothing may follow \"end\"";
    const std::string_view word = words[0];
    if (word == "rules") return Rules(words);
    if (word == "seed") return Seed(words);
    if (word == "level") return Level(words);
    if (word == "end") return End(words);
    if (word.front() >= '0' && word.front() <= '9') return Event(words);
    return "unknown word \"" + std::string(word) + "\"";
  }

  // What the file as a whole lacks, "" when nothing.
  std::string Missing() const {
    if (!headerSeen_) return "empty replay file";
    if (!seedSeen_) return "no \"seed\" line";
    if (!endSeen_) return "no \"end\" line";
    return {};
  }

 private:
  using TWords = std::vector<std::string_view>;

  std::string Header(const TWords& words) {
    if (words.size() != 2 || words[0] != "zvezdolom-replay") {
      return "expected the header \"zvezdolom-replay 1\"";
    }
    if (words[1] != "1") return "unsupported replay version " + std::string(words[1]);
    headerSeen_ = true;
    return {};
  }

  std::string Rules(const TWords& words) {
    // An accepted rules number is at least 1, so a value other than 0 means the line was already
    // given.
    if (seedSeen_ || Replay.Rules != 0) return "\"rules\" belongs right after the header";
    std::int64_t value = 0;
    if (words.size() != 2 || !Number(words[1], 1, 1'000'000, value)) {
      return "\"rules\" needs a number 1..1000000";
    }
    Replay.Rules = static_cast<std::int32_t>(value);
    return {};
  }

  std::string Seed(const TWords& words) {
    if (seedSeen_) return "second \"seed\"";
    std::int64_t value = 0;
    if (words.size() != 2 || !Number(words[1], 0, 4294967295LL, value)) {
      return "\"seed\" needs a number 0..4294967295";
    }
    Replay.Seed = static_cast<std::uint32_t>(value);
    seedSeen_ = true;
    return {};
  }

  std::string Level(const TWords& words) {
    if (!seedSeen_ || !Replay.Events.empty()) {
      return "\"level\" belongs after \"seed\" and before the events";
    }
    std::int64_t value = 0;
    if (words.size() != 2 || !Number(words[1], 1, kReplayMaxLevel, value)) {
      return "\"level\" needs a number 1.." + std::to_string(kReplayMaxLevel);
    }
    Replay.StartLevel = static_cast<std::int32_t>(value);
    return {};
  }

  std::string End(const TWords& words) {
    if (!seedSeen_) return "\"seed\" must come before \"end\"";
    std::int64_t value = 0;
    if (words.size() != 2 || !Number(words[1], 0, kReplayMaxTick, value)) {
      return "\"end\" needs a tick 0.." + std::to_string(kReplayMaxTick);
    }
    // "end" may share the last event's tick: after an event at 5000, "end 5000" passes and "end
    // 4999" does not.
    if (!Replay.Events.empty() && value < Replay.Events.back().Tick) {
      return "\"end\" comes before the last event";
    }
    Replay.EndTick = static_cast<std::int32_t>(value);
    endSeen_ = true;
    return {};
  }

  std::string Event(const TWords& words) {
    if (!seedSeen_) return "\"seed\" must come before the events";
    if (words.size() != 3) return "an event is \"TICK down|up KEY\"";
    std::int64_t value = 0;
    if (!Number(words[0], 0, kReplayMaxTick, value)) {
      return "tick out of range 0.." + std::to_string(kReplayMaxTick);
    }
    TReplayEvent event;
    event.Tick = static_cast<std::int32_t>(value);
    // Equal ticks are allowed, and events of one tick keep their order in the file. After tick
    // 120, another 120 is accepted and 119 is refused.
    if (!Replay.Events.empty() && event.Tick < Replay.Events.back().Tick) {
      return "tick " + std::to_string(event.Tick) + " is out of order";
    }
    if (words[1] == "down") {
      event.Down = true;
    } else if (words[1] == "up") {
      event.Down = false;
    } else {
      return "unknown word \"" + std::string(words[1]) + "\" (down or up)";
    }
    // The range makes the cast to eight bits lossless and keeps key 0 out.
    if (!Number(words[2], 1, 255, value)) return "key code out of range 1..255";
    event.Key = static_cast<std::uint8_t>(value);
    Replay.Events.push_back(event);
    return {};
  }

  bool headerSeen_ = false, seedSeen_ = false, endSeen_ = false;
};

}  // namespace

std::optional<TReplay> ParseReplay(std::string_view text, std::string& error) {
  // The whole text is checked first, comments included, so only ASCII passes. The unsigned type
  // matters: as a signed char, a byte from 0x80 up would be negative and miss the 0x7f test.
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c >= 0x7f) {
      error = "not a replay file (binary data)";
      return std::nullopt;
    }
  }
  TReplayReader reader;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    // A last line without a newline still counts; pos then lands past the end and stops the loop.
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    ++lineNumber;
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    if (std::string wrong = reader.Take(words); !wrong.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + wrong;
      return std::nullopt;
    }
  }
  if (std::string missing = reader.Missing(); !missing.empty()) {
    error = std::move(missing);
    return std::nullopt;
  }
  // A member of a local object is not moved on return by itself; without the move the event list
  // would be copied.
  return std::move(reader.Replay);
}

std::string FormatReplay(const TReplay& replay) {
  std::ostringstream out;
  out << "zvezdolom-replay 1\n";
  // 0 stands for "not given" and has to be left out, because the parser refuses "rules 0".
  if (replay.Rules != 0) out << "rules " << replay.Rules << '\n';
  out << "seed " << replay.Seed << '\n';
  if (replay.StartLevel != 1) out << "level " << replay.StartLevel << '\n';
  for (const TReplayEvent& event : replay.Events) {
    // Without the int, the stream would write the key as a character: key 32 would come out as a
    // blank, not as "32".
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
