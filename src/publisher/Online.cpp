// The leaderboard client: settings, message, worker thread.
#include "publisher/Online.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/FileRead.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Report.h"
#include "platform/Shell.h"
#include "publisher/PublisherState.h"
#include "publisher/Worker.h"
#include "text/Settings.h"
#include "text/TextCodec.h"
#include "text/Texts.h"

namespace publisher {
namespace {

// Talks to the leaderboard service named in online.ini. A submission copies its values into a job
// on the main thread; the worker thread then asks the script for a token, builds and sends the
// message around it, and uploads the replay only after the result was accepted. The finished
// outcome stays with the worker until PollOnline collects it on the main thread, which is where
// the player's notice is set. Settings are read from disk again for each submission and each
// opening of the world table, and an empty ServiceUrl stands for no service throughout. Browser
// starts are followed separately, by PollBrowser.
constexpr const char* kScript = "/cgi/version.pl";
// online.ini is two short lines; anything far larger is not one.
constexpr std::uintmax_t kMaxSettingsFile = 64 * 1024;

// ASCII ranges spelled out, so the answer does not depend on the C locale as std::isalnum would;
// the host, path and token checks rely on that.
bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, which a plain char holds for bytes from 0x80
  // up, hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The service address without a trailing "/", so the script's path follows it directly.
std::string Base(const std::string& serviceUrl) {
  std::string base = serviceUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string Replaced(std::string text) {
  for (char& c : text) {
    if (c == '|') c = '/';
  }
  return text;
}

void ShowCantConnect() {
  Notify(text::Text(text::TText::CantConnect));
}

// A helper still running after this long has most likely started the browser in the foreground.
constexpr std::uint32_t kBrowserVerdictMs = 10000;

void ShowBrowserFailed(const char* why) {
  platform::Report("browser", why);
  Notify(text::Text(text::TText::BrowserFailed));
}

// The values of one submission, copied on the main thread.
struct Job {
  OnlineSettings settings;
  std::string playerName;
  std::int32_t score = 0;
  std::string addInfo;
  std::string replay;  // the run's replay file, empty when there is none
  std::string tag;
};

// Runs on the worker thread, so it works on the job alone and leaves the notice to PollOnline.
// Message is set only when the check fails; a failure of the second request leaves it empty, and
// so the player sees nothing.
SubmitOutcome Run(const Job& job, platform::HttpClient& client) {
  SubmitOutcome outcome;
  const platform::HttpReply check =
      client.Get(CheckUrl(job.settings.ServiceUrl), job.settings.TimeoutSeconds);
  if (!check.Ok || !IsServiceReply(check.Body)) {
    // A reply that arrived but does not begin with "OK" has no transport error to pass on, so it
    // gets a reason of its own for the log.
    outcome.Error = check.Ok ? "the service check was not answered with OK" : check.Error;
    outcome.Message = kCantConnect;
    return outcome;
  }
  // An empty token does not stop the submission: the message then carries an empty "p=" field, and
  // only the replay is held back.
  const std::string token = TokenFromReply(check.Body);
  const std::string message = ResultMessage(job.playerName, job.score, token, job.addInfo);
  const platform::HttpReply sent = client.Get(
      SubmissionUrl(job.settings.ServiceUrl, EncodeText(message)), job.settings.TimeoutSeconds);
  // A failed submission is silent; the log still learns why.
  outcome.Ok = sent.Ok;
  outcome.Error = sent.Error;
  // The replay only backs a stored result; whatever becomes of it, the result stands.
  if (sent.Ok && !job.replay.empty() && !token.empty()) {
    const platform::HttpReply upload = client.Post(ReplayUploadUrl(job.settings.ServiceUrl, token),
                                                   job.replay, job.settings.TimeoutSeconds);
    // 404 means that the service takes no replays, so it is not worth a log line; other failures
    // are reported but leave outcome.Ok as it is.
    if (!upload.Ok && upload.Status != 404) {
      platform::Report("replay not sent", upload.Error);
    }
  }
  return outcome;
}

// Starts a submission of `job` on the result sender's thread.
bool StartSubmission(TWorker<SubmitOutcome>& worker, Job job) {
  if (job.settings.ServiceUrl.empty()) {
    // With no service there is nothing to run, so a finished outcome is handed over in place of a
    // job. PollOnline then treats it like a failed check, and the tag still returns to the caller.
    return worker.Start(
        SubmitOutcome{false, "no leaderboard service is set", kCantConnect, job.tag}, {});
  }
  // The job moves into the closure, so the thread owns its strings and nothing refers back to the
  // caller.
  return worker.Start(std::nullopt, [job = std::move(job)](platform::HttpClient& client) {
    SubmitOutcome outcome = Run(job, client);
    outcome.Tag = job.tag;
    if (!outcome.Ok) platform::Report("result not sent", outcome.Error);
    return outcome;
  });
}

// One submission at a time, on its own thread; the result waits there for the main thread.
TWorker<SubmitOutcome>& TheWorker() {
  return Workers().Results;
}

bool ValidHost(const std::string& host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    // An IPv6 literal: hex digits, colons and dots between brackets.
    if (host.size() < 4 || host.back() != ']') return false;
    // The bounds skip both brackets. The size check above admits "[::]" as the shortest literal.
    for (std::size_t i = 1; i + 1 < host.size(); ++i) {
      const char c = host[i];
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    return true;
  }
  // 253 characters is the longest host name DNS allows in text form.
  if (host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
  for (const char c : host) {
    if (!IsAlnum(c) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

// An empty path is fine because the script's path brings its own leading slash.
bool ValidPath(const std::string& path) {
  if (path.empty()) return true;
  if (path.front() != '/') return false;
  static constexpr std::string_view kAllowed = "/-._~!$&'()*+,;=:@%";
  for (const char c : path) {
    if (!IsAlnum(c) && kAllowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

// Checks go from the whole text to its parts, and the first failure decides. `problem` is empty
// exactly when the result is true.
bool ValidServiceUrl(const std::string& url, std::string& problem) {
  problem.clear();
  if (url.size() > 2000) {
    problem = "the address is too long";
    return false;
  }
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) {
      problem = "the address holds a space, a control or a non-ASCII character";
      return false;
    }
  }
  const std::size_t schemeEnd = url.find("://");
  const std::string scheme = schemeEnd == std::string::npos ? "" : Lower(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") {
    problem = "the address must begin with http:// or https://";
    return false;
  }
  if (url.find_first_of("?#") != std::string::npos) {
    problem = "the address may not have a query or a fragment";
    return false;
  }
  const std::size_t authorityBegin = schemeEnd + 3;
  // Without a slash after the host, find gives npos; the minimum turns that into the end of the
  // text, so the path becomes an empty string.
  const std::size_t pathBegin = std::min(url.find('/', authorityBegin), url.size());
  const std::string authority = url.substr(authorityBegin, pathBegin - authorityBegin);
  if (authority.find('@') != std::string::npos) {
    problem = "the address may not carry a user or a password";
    return false;
  }
  std::string host = authority;
  // The last colon starts a port only if no "]" follows it. In "[::1]:8080" it does, giving host
  // "[::1]" and port "8080"; in "[::1]" the colon belongs to the address and the host stays whole.
  const std::size_t colon = authority.rfind(':');
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    host = authority.substr(0, colon);
    const std::string port = authority.substr(colon + 1);
    long value = 0;
    // At most five digits are accepted, so the sum below cannot overflow. -1 marks a bad port and
    // sticks, since digits are added only while the value is not negative.
    if (port.empty() || port.size() > 5) value = -1;
    for (const char c : port) {
      if (c < '0' || c > '9') value = -1;
      if (value >= 0) value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
      problem = "the port must be a number 1..65535";
      return false;
    }
  }
  if (!ValidHost(host)) {
    problem = "the address needs a host name";
    return false;
  }
  if (!ValidPath(url.substr(pathBegin))) {
    problem = "the path holds a character not allowed in it";
    return false;
  }
  return true;
}

OnlineSettings ParseOnlineSettings(const std::string& content, std::string& problem) {
  problem.clear();
  OnlineSettings settings;
  // Only the first fault is kept, but reading goes on, so good lines after a bad one still take
  // effect.
  const auto fault = [&problem](int line, const std::string& why) {
    if (problem.empty()) problem = "line " + std::to_string(line) + ": " + why;
  };
  bool urlSeen = false;
  text::ForEachSetting(content, [&](const text::TSettingLine& setting) {
    const int number = setting.Number;
    if (!setting.HasValue) {
      fault(number, "expected Key=Value");
      return;
    }
    const std::string key = Lower(std::string(setting.Name));
    const std::string value(setting.Value);
    if (key == "serviceurl") {
      urlSeen = true;
      std::string why;
      if (ValidServiceUrl(value, why)) {
        settings.ServiceUrl = value;
      } else {
        // The last ServiceUrl line decides: a bad one also drops a good address from an earlier
        // line.
        settings.ServiceUrl.clear();
        fault(number, "ServiceUrl: " + why);
      }
    } else if (key == "timeoutseconds") {
      int seconds = 0;
      // Six digits at most keep std::stoi from throwing on overflow.
      bool digits = !value.empty() && value.size() <= 6;
      for (const char c : value) {
        if (c < '0' || c > '9') digits = false;
      }
      if (digits) seconds = std::stoi(value);
      if (!digits || seconds < 1 || seconds > 30) {
        fault(number, "TimeoutSeconds must be a number 1..30");
        // A number out of range is reported and still moved to the nearest limit: 45 gives 30 and
        // 0 gives 1. Text that is not a number, or has over six digits, leaves the earlier value,
        // 10 by default.
        if (digits) settings.TimeoutSeconds = seconds < 1 ? 1 : 30;
      } else {
        settings.TimeoutSeconds = seconds;
      }
    } else {
      fault(number, "unknown key " + std::string(setting.Name));
    }
  });
  // A missing address is reported only if no line had a fault, as that fault may be its cause,
  // such as a misspelt key.
  if (!urlSeen && problem.empty()) problem = "no ServiceUrl";
  return settings;
}

OnlineSettings LoadOnlineSettings() {
  const std::string path = platform::UserDataPath(kOnlineSettingsFile);
  std::error_code code;
  // The overload with an error code does not throw when the path cannot be examined.
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  std::string problem;
  OnlineSettings settings;
  if (!std::filesystem::exists(status)) {
    // No file: the platform's own service, if any (the browser's page came from one).
    const std::string url = platform::DefaultServiceUrl();
    // An empty default fails this check and leaves no service. The problem text is dropped,
    // because a missing file is not a fault.
    if (ValidServiceUrl(url, problem)) settings.ServiceUrl = url;
    return settings;
  }
  std::string text;
  int error = 0;
  if (platform::ReadRegularFile(path, text, error, kMaxSettingsFile)) {
    settings = ParseOnlineSettings(text, problem);
  } else if (error == EISDIR || error == EINVAL) {
    problem = "not a regular file";
  } else {
    problem = "larger than 64 KiB or unreadable";
  }
  if (!problem.empty()) {
    platform::Report(kOnlineSettingsFile,
                     problem + (settings.ServiceUrl.empty() ? " (no leaderboard service)" : ""));
  }
  return settings;
}

bool IsServiceReply(const std::string& reply) {
  return reply.starts_with("OK");
}

std::string TokenFromReply(const std::string& reply) {
  // Steps past four separators, then needs a fifth to close the field: "OK|a|b|c|T5|" gives "T5",
  // while "OK|a|b|c|T5" gives an empty token.
  std::size_t at = 0;
  for (int separator = 0; separator < 4; ++separator) {
    at = reply.find('|', at);
    if (at == std::string::npos) return {};
    ++at;
  }
  const std::size_t end = reply.find('|', at);
  if (end == std::string::npos) return {};
  return reply.substr(at, end - at);
}

std::string ResultMessage(const std::string& playerName, std::int32_t score,
                          const std::string& token, const std::string& addInfo) {
  // The token goes in unchanged, since TokenFromReply cuts it between separators and it cannot
  // hold a "|".
  std::string message = "type=0";
  message += "|name=";
  message += Replaced(playerName);
  message += "|score=";
  message += std::to_string(score);
  message += "|key=X";
  message += "|p=";
  message += token;
  message += "|add=";
  message += Replaced(addInfo);
  // The padding becomes the value of "z". Name "Al|x", score 50, token "T5" and no added text make
  // 44 characters up to here, so one "0" follows; a length already divisible by 5 gets none.
  message += "|z=";
  while (message.size() % 5 != 0) message += '0';
  return message;
}

std::string CheckUrl(const std::string& serviceUrl) {
  return Base(serviceUrl) + kScript + "?version&prg=Zarkovex";
}

std::string SubmissionUrl(const std::string& serviceUrl, const std::string& encodedMessage) {
  return Base(serviceUrl) + kScript + "?hs&prg=Zarkovex&inf=" + encodedMessage;
}

std::string WorldTableUrl(const std::string& serviceUrl) {
  return Base(serviceUrl) + kScript + "?prg=Zarkovex&show&type=0";
}

std::string ReplayUploadUrl(const std::string& serviceUrl, const std::string& token) {
  // The token goes into a query: only the characters a query keeps as they are.
  std::string safe;
  for (const char c : token) {
    if (IsAlnum(c) || c == '-' || c == '_' || c == '.') safe += c;
  }
  return Base(serviceUrl) + kScript + "?replay&prg=Zarkovex&p=" + safe;
}

void Notify(const std::string& textCp1251) {
  platform::NoteShownMessage(textCp1251, text::Text(text::TText::Title));
  // There is one slot: a newer message replaces one that the menus have not taken yet.
  Publisher().Notice = textCp1251;
}

std::string TakeNotice() {
  return std::exchange(Publisher().Notice, std::string());
}

bool SubmitResult(const std::string& playerName, std::int32_t score, const std::string& addInfo,
                  const std::string& replay, const std::string& tag) {
  // Asked before the settings are loaded, so a refused call does not touch the file.
  if (TheWorker().Busy()) return false;
  return StartSubmission(TheWorker(),
                         Job{LoadOnlineSettings(), playerName, score, addInfo, replay, tag});
}

std::optional<SubmitOutcome> PollOnline() {
  std::optional<SubmitOutcome> outcome = TheWorker().Take();
  // Message serves only as a flag here; the player reads the translated text.
  if (outcome && !outcome->Message.empty()) ShowCantConnect();
  return outcome;
}

bool OnlineBusy() {
  return TheWorker().Busy();
}

void WaitOnline() {
  TheWorker().Wait();
}

void ShutdownOnline() {
  TheWorker().Shutdown();
}

void OpenWorldTable() {
  const OnlineSettings settings = LoadOnlineSettings();
  if (settings.ServiceUrl.empty()) {
    ShowCantConnect();
    return;
  }
  OpenInBrowser(WorldTableUrl(settings.ServiceUrl));
}

void OpenInBrowser(const std::string& url) {
  // Ownership is shared, so the result object stays alive for whoever still holds it after this
  // function returns or the state lets go of it.
  auto end = std::make_shared<platform::DesktopOpenEnd>();
  if (!platform::OpenWithDesktop(url, end)) {
    ShowBrowserFailed("could not be started");
    return;
  }
  // Stored only after a successful start. A page opened earlier is no longer watched from here on.
  Publisher().Browser = std::move(end);
  Publisher().BrowserStartedMs = platform::Clock::Milliseconds();
}

// The watch ends in one of three ways: the helper opened the page, it failed and the player is
// told, or it is still running after 10 seconds and counts as a success.
void PollBrowser() {
  TPublisherState& state = Publisher();
  if (!state.Browser) return;
  if (state.Browser->ended) {
    if (!state.Browser->opened) ShowBrowserFailed("the desktop could not open the page");
    // Dropping the pointer makes later ticks return at once, so a failure is told a single time.
    state.Browser.reset();
  } else if (platform::Clock::Milliseconds() - state.BrowserStartedMs > kBrowserVerdictMs) {
    state.Browser.reset();
  }
}

}  // namespace publisher
