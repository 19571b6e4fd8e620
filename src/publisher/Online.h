// The result sent to the leaderboard service and the world table opened in the browser.
//
// The service is a setting: online.ini beside Config.cfg names it (ServiceUrl, TimeoutSeconds).
// Without a valid one the game contacts nobody and the player reads "Can't connect to server!"
// (in Russian its translation).
// A submission runs on one worker thread with its own copy of the values; the main thread keeps
// drawing, polls the finished job and shows the message box itself. After a stored result the
// run's replay follows with the same token, for the service to check the score by; a service
// that does not take replays (404) is not an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace publisher {

inline constexpr const char* kCantConnect = "Can't connect to server!";
inline constexpr const char* kOnlineSettingsFile = "online.ini";
inline constexpr int kDefaultTimeoutSeconds = 10;

struct OnlineSettings {
  std::string ServiceUrl;  // empty: no service
  int TimeoutSeconds = kDefaultTimeoutSeconds;
};

// A service address the game is willing to contact: http or https, a host, an optional port
// 1..65535 and path prefix; no user or password, query, fragment, spaces or control characters.
bool ValidServiceUrl(const std::string& url, std::string& problem);
// Reads the text of online.ini. A bad address leaves no service; `problem` tells the first fault
// of the file (empty when there is none).
OnlineSettings ParseOnlineSettings(const std::string& text, std::string& problem);
// online.ini from the folder of Config.cfg; a missing file is the platform's default service
// (none on the desktop), a bad one is no service and costs one line on standard error.
OnlineSettings LoadOnlineSettings();

// The service check's reply counts when it begins with "OK"; the token is its fifth
// "|"-separated field ("OK" being the first), empty when there are fewer separators.
bool IsServiceReply(const std::string& reply);
std::string TokenFromReply(const std::string& reply);
// The result message before encoding, padded with "0" to a multiple of 5 characters. "|" in the
// name or the text becomes "/": the service splits the message at "|".
std::string ResultMessage(const std::string& playerName, std::int32_t score,
                          const std::string& token, const std::string& addInfo);

std::string CheckUrl(const std::string& serviceUrl);
std::string SubmissionUrl(const std::string& serviceUrl, const std::string& encodedMessage);
std::string WorldTableUrl(const std::string& serviceUrl);
std::string ReplayUploadUrl(const std::string& serviceUrl, const std::string& token);

struct SubmitOutcome {
  bool Ok = false;      // the service answered the check and took the submission with a 2xx
  std::string Error;    // why not, for logs
  std::string Message;  // what the player is shown ("" or "Can't connect to server!")
  std::string Tag;      // the caller's name for what was sent, as given to SubmitResult
};

// The send button after game over. Starts a submission with copies of the values; false (and
// nothing done) while another one runs. `tag` comes back with the outcome.
bool SubmitResult(const std::string& playerName, std::int32_t score, const std::string& addInfo,
                  const std::string& replay = {}, const std::string& tag = {});
// A message for the player that must not hold the game up (a send or a download that failed):
// said on stderr at once and shown by the menus over the frame for a while (TakeNotice).
// Windows-1251.
void Notify(const std::string& textCp1251);
// The notice not yet shown, taken once ("" when none).
std::string TakeNotice();
// Main thread, every menu tick: a finished submission's message is noticed here. Returns the
// outcome of the submission it collected, if any.
std::optional<SubmitOutcome> PollOnline();
bool OnlineBusy();
// Blocks until the running submission has ended (the replay runner).
void WaitOnline();
// At exit: the running request is aborted and its thread joined (at most the request's
// time-out). Later submissions work again.
void ShutdownOnline();

// The high-score screen's world-table button: opens the table in the browser, or tells the
// player there is no service to open.
void OpenWorldTable();
// A web page the player asked for, opened in the browser. A browser that cannot be started is
// told over the menus in the player's language, also when the desktop's helper gives up a few
// seconds later (PollBrowser notices that).
void OpenInBrowser(const std::string& url);
// Main thread, every menu tick.
void PollBrowser();

}  // namespace publisher
