// The world's top ten: listing, replay download, worker thread.
#include "publisher/WorldTable.h"

#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "platform/Report.h"
#include "publisher/Online.h"
#include "publisher/PublisherState.h"
#include "publisher/Worker.h"
#include "text/Texts.h"

namespace publisher {
namespace {

constexpr const char* kWorldScript = "/cgi/version.pl";

// The script path begins with a slash, so trailing ones are dropped here: "host/a//" becomes
// "host/a".
std::string WorldBase(const std::string& serviceUrl) {
  std::string base = serviceUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Refuses signs, spaces and empty text. The digit limit also keeps std::stoll from throwing in
// ParseWorldTop: 18 digits always fit 64 bits.
bool Decimal(const std::string& text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A percent-encoded name; control bytes would reach the font as they are, so they are refused.
bool DecodeName(const std::string& encoded, std::string& name) {
  name.clear();
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(encoded[i]);
    if (byte == '%') {
      // Both digits must be there: in "%41" the last index is 2 and the size 3, which passes; "%4"
      // is refused.
      if (i + 2 >= encoded.size()) return false;
      const int high = HexDigit(encoded[i + 1]);
      const int low = HexDigit(encoded[i + 2]);
      if (high < 0 || low < 0) return false;
      // For example "%C0" gives 12 * 16 + 0 = 192, one Windows-1251 byte.
      byte = static_cast<unsigned char>(high * 16 + low);
      i += 2;
    }
    // The test is on the decoded byte, so "%0A" is refused just like a raw line feed.
    if (byte < 0x20 || byte == 0x7f) return false;
    name += static_cast<char>(byte);
  }
  // The limit counts decoded bytes, not the longer encoded text. An empty name passes.
  return name.size() <= 64;
}

// A request's own copy of all it needs, since it runs on another thread after the caller has
// returned. The Fetch functions fill it by position, so the order of the fields matters.
struct WorldJob {
  OnlineSettings settings;
  WorldOutcome::TKind kind = WorldOutcome::TKind::Top;
  WorldRow row;
  TWorldPeriod period = TWorldPeriod::AllTime;
};

// Runs on the worker's thread. Kind, row and period are copied before anything can fail, so a
// failed outcome still tells which request it answers.
WorldOutcome RunWorldJob(const WorldJob& job, platform::HttpClient& client) {
  WorldOutcome outcome;
  outcome.Kind = job.kind;
  outcome.Row = job.row;
  outcome.Period = job.period;
  if (job.kind == WorldOutcome::TKind::Top) {
    const platform::HttpReply reply =
        client.Get(WorldTopUrl(job.settings.ServiceUrl, job.period), job.settings.TimeoutSeconds);
    if (!reply.Ok) {
      outcome.Error = reply.Error;
      return outcome;
    }
    std::optional<std::vector<WorldRow>> rows = ParseWorldTop(reply.Body, outcome.Error);
    // ParseWorldTop has already put its reason into outcome.Error.
    if (!rows) return outcome;
    outcome.Rows = std::move(*rows);
    outcome.Ok = true;
    return outcome;
  }
  client.SetMaxBody(kWorldReplayMaxBytes);
  const platform::HttpReply reply = client.Get(
      WorldReplayUrl(job.settings.ServiceUrl, job.row.ReplayId), job.settings.TimeoutSeconds);
  // The worker keeps one client for all its requests, so the usual limit is put back before either
  // return; otherwise the next listing would run with the replay's limit.
  client.SetMaxBody(platform::kHttpMaxBody);
  if (!reply.Ok) {
    outcome.Error = reply.Error;
    return outcome;
  }
  outcome.Replay = reply.Body;
  outcome.Ok = true;
  return outcome;
}

bool StartWorldJob(TWorker<WorldOutcome>& worker, WorldJob job) {
  if (job.settings.ServiceUrl.empty()) {
    // An outcome given at once starts no thread, but waits for PollWorldTable like any other, so
    // callers handle a missing service as a failed fetch. It is still refused while a request
    // runs.
    return worker.Start(
        WorldOutcome{job.kind, false, job.period, "no leaderboard service is set", {}, job.row, {}},
        {});
  }
  return worker.Start(std::nullopt, [job = std::move(job)](platform::HttpClient& client) {
    WorldOutcome outcome = RunWorldJob(job, client);
    if (!outcome.Ok) platform::Report("world table", outcome.Error);
    return outcome;
  });
}

// Listings and replays share this one worker, so a replay cannot be fetched while a listing is on
// its way, nor the other way round.
TWorker<WorldOutcome>& TheWorldWorker() {
  return Workers().World;
}

}  // namespace

WorldView& TheWorldView() {
  return Publisher().World;
}

std::string WorldTopUrl(const std::string& serviceUrl, TWorldPeriod period) {
  const char* table = period == TWorldPeriod::Week    ? "&table=week"
                      : period == TWorldPeriod::Today ? "&table=today"
                                                      : "";
  return WorldBase(serviceUrl) + kWorldScript + "?prg=Zarkovex&top&type=0" + table + "&format=txt";
}

std::string WorldReplayUrl(const std::string& serviceUrl, std::int64_t replayId) {
  return WorldBase(serviceUrl) + kWorldScript + "?prg=Zarkovex&watch=" + std::to_string(replayId);
}

// One bad line refuses the whole listing; no partial rows are returned. A reply of just "OK" is a
// valid listing with no rows, unlike an empty reply.
std::optional<std::vector<WorldRow>> ParseWorldTop(const std::string& reply, std::string& error) {
  error.clear();
  std::vector<WorldRow> rows;
  std::size_t at = 0;
  int number = 0;
  while (at < reply.size()) {
    std::size_t end = reply.find('\n', at);
    // The last line may lack its line feed.
    if (end == std::string::npos) end = reply.size();
    std::string line = reply.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are counted too, so the number in `error` matches the line in the reply.
    ++number;
    const auto fault = [&](const char* why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    if (number == 1) {
      if (line != "OK") return fault("the listing does not begin with OK");
      continue;
    }
    if (line.empty()) continue;
    if (rows.size() == kWorldRows) return fault("more than ten rows");
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
      const std::size_t bar = line.find('|', from);
      // With no bar left the count is npos, which takes the rest of the line. "1|Ann|50|" thus
      // gives four fields, the last one empty and refused below.
      fields.push_back(line.substr(from, bar == std::string::npos ? bar : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    WorldRow row;
    if (fields.size() != 4) return fault("expected place|name|score|replay");
    // Places must run 1, 2, 3 without gaps: with two rows read, only "3" is accepted. Comparing
    // text also refuses "03".
    if (!Decimal(fields[0], 2) || fields[0] != std::to_string(rows.size() + 1)) {
      return fault("the place is out of order");
    }
    if (!DecodeName(fields[1], row.Name)) return fault("the name is not a name");
    // Ten digits are enough for INT32_MAX, 2147483647; a larger ten-digit number such as
    // 9999999999 still converts and is then refused by the comparison.
    if (!Decimal(fields[2], 10) || std::stoll(fields[2]) > INT32_MAX) {
      return fault("the score is not a score");
    }
    if (!Decimal(fields[3], 18)) return fault("the replay is not a number");
    row.Place = fields[0];
    // Going through a number drops leading zeros: "00120" is shown as "120".
    row.Points = std::to_string(std::stoll(fields[2]));
    row.ReplayId = std::stoll(fields[3]);
    rows.push_back(std::move(row));
  }
  if (number == 0) {
    error = "an empty reply";
    return std::nullopt;
  }
  return rows;
}

bool WorldTableAvailable() {
  return !LoadOnlineSettings().ServiceUrl.empty();
}

bool FetchWorldTop(TWorldPeriod period) {
  return StartWorldJob(TheWorldWorker(),
                       WorldJob{LoadOnlineSettings(), WorldOutcome::TKind::Top, {}, period});
}

bool FetchWorldReplay(const WorldRow& row) {
  return StartWorldJob(TheWorldWorker(),
                       WorldJob{LoadOnlineSettings(), WorldOutcome::TKind::Replay, row});
}

// Nothing comes back both while a fetch runs and when none was started or its outcome was already
// taken; WorldTableBusy tells the first case from the others.
std::optional<WorldOutcome> PollWorldTable() {
  return TheWorldWorker().Take();
}

bool WorldTableBusy() {
  return TheWorldWorker().Busy();
}

void ShowWorldTableFailure() {
  Notify(text::Text(text::TText::CantConnect));
}

// The order matters: Shutdown joins the thread, which stores its outcome before it ends, so only a
// Take after that is sure to remove it.
void ShutdownWorldTable() {
  TheWorldWorker().Shutdown();
  // What was on its way when the game let go of it is not for the next screen.
  TheWorldWorker().Take();
}

}  // namespace publisher
