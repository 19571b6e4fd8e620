// The world's top ten for the high-score screen, and a row's replay, fetched from the
// leaderboard service named by online.ini on one worker thread of their own, so the menus never
// wait. The screen starts a fetch and collects its outcome in its tick.
//
// The listing is "OK", then one line per row: place|name|score|replay id, the name in
// Windows-1251, percent-encoded. It is the best of all time, this week's or today's (the service
// counts the days in UTC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace publisher {

struct WorldRow {
  std::string Place;
  std::string Name;  // Windows-1251
  std::string Points;
  std::int64_t ReplayId = 0;
};

inline constexpr int kWorldRows = 10;

enum class TWorldPeriod { AllTime, Week, Today };
inline constexpr TWorldPeriod kWorldPeriods[] = {TWorldPeriod::AllTime, TWorldPeriod::Week,
                                                 TWorldPeriod::Today};
// The service takes replays up to 1 MiB; a longer reply is no replay it serves.
inline constexpr std::size_t kWorldReplayMaxBytes = 1u << 20;

// All time asks as the game always has; a period adds its table's name.
std::string WorldTopUrl(const std::string& serviceUrl, TWorldPeriod period = TWorldPeriod::AllTime);
std::string WorldReplayUrl(const std::string& serviceUrl, std::int64_t replayId);
// The listing's rows (at most ten); nothing, with `error` naming the first bad line, when the
// reply is not a listing.
std::optional<std::vector<WorldRow>> ParseWorldTop(const std::string& reply, std::string& error);

// What the high-score screen shows of the world. It outlives the screen, which a watched replay
// leaves and enters again; the program's reset empties it.
struct WorldView {
  bool Shown = false;    // the world's rows stand in the table instead of the local ones
  bool Loading = false;  // a listing is on its way
  bool Asked = false;   // the rows of `Period` are wanted; the fetch starts once the worker is free
  bool Failed = false;  // the last listing did not come
  TWorldPeriod Period = TWorldPeriod::AllTime;
  std::vector<WorldRow> Rows;
};
WorldView& TheWorldView();

// Whether online.ini names a service to ask.
bool WorldTableAvailable();

struct WorldOutcome {
  enum class TKind { Top, Replay } Kind = TKind::Top;
  bool Ok = false;
  TWorldPeriod Period = TWorldPeriod::AllTime;  // Top
  std::string Error;                            // why not, for logs
  std::vector<WorldRow> Rows;                   // Top
  WorldRow Row;                                 // Replay: the row it belongs to
  std::string Replay;                           // Replay: the file's text, not yet checked
};

// Start a fetch; false (nothing started) while another one runs. Without a service the outcome
// is a failure at once.
bool FetchWorldTop(TWorldPeriod period = TWorldPeriod::AllTime);
bool FetchWorldReplay(const WorldRow& row);
// Main thread: the finished fetch, once.
std::optional<WorldOutcome> PollWorldTable();
bool WorldTableBusy();
// The message a failed fetch or an unplayable replay gets: the game's "Can't connect to
// server!".
void ShowWorldTableFailure();
// The running request is aborted and its thread joined; later fetches work again.
void ShutdownWorldTable();

}  // namespace publisher
