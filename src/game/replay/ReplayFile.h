// Replay files: a game given by its seed and its key events by tick, as text.
//
//   zvezdolom-replay 1
//   rules 1            (optional: the game's rules version that recorded it)
//   seed 12345
//   level 3            (optional: start at this level)
//   0 down 32          (tick, down/up, Windows virtual-key code)
//   120 up 32
//   end 5000
//
// `#` starts a comment; blank lines are skipped. Ticks count game-timer ticks from 0 and never
// go back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TReplayEvent {
  std::int32_t Tick = 0;
  bool Down = true;
  std::uint8_t Key = 0;
};

// The game's rules version, written into every recording. Raise it with any change that makes
// a recorded game play out differently: a verifier never judges a run by other rules.
inline constexpr std::int32_t kReplayRules = 1;

struct TReplay {
  std::int32_t Rules = 0;  // 0: the file does not say
  std::uint32_t Seed = 0;
  std::int32_t StartLevel = 1;
  std::vector<TReplayEvent> Events;
  std::int32_t EndTick = 0;
};

// Limits of a replay's numbers.
inline constexpr std::int32_t kReplayMaxTick = 100'000'000;
inline constexpr std::int32_t kReplayMaxLevel = 999;

// Reads a replay. On failure returns nothing and `error` holds one line naming the line number
// and what is wrong.
std::optional<TReplay> ParseReplay(std::string_view text, std::string& error);
// The text of a replay, which ParseReplay reads back to the same replay.
std::string FormatReplay(const TReplay& replay);

// Reads a replay file of at most kReplayMaxFileSize bytes. On failure returns nothing, with one
// line in `error` naming the file; a replay recorded by other rules than kReplayRules is refused.
inline constexpr std::uintmax_t kReplayMaxFileSize = 16u << 20;
std::optional<TReplay> LoadReplayFile(const std::string& path, std::string& error);
