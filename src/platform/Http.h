// Plain GET and POST requests to a web service, on libcurl. A request is bounded in every way a
// server could stretch it: connect and total time, size of the reply, no redirects, no compression.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

// Once at start, before any thread makes a request: libcurl's global state, and SIGPIPE
// ignored (a server closing the connection must not end the game). Later calls do nothing.
void InitHttp();

// The service to send results to when the player's settings name none: none on the desktop; in
// the browser, the one whose /play/ served the page (its origin and any path before /play/).
std::string DefaultServiceUrl();

struct HttpReply {
  bool Ok = false;    // a 2xx reply arrived whole
  std::string Body;   // the reply's bytes (at most kHttpMaxBody)
  std::string Error;  // why not, for logs
  long Status = 0;    // the HTTP status when a reply came, else 0
};

// The longest reply accepted by default; a longer one fails the request.
inline constexpr std::size_t kHttpMaxBody = 4096;
// The connection must stand within this; the whole request within its own time-out.
inline constexpr int kHttpConnectSeconds = 5;

class HttpClient {
 public:
  // One GET of `url` (http or https only; certificates checked). `timeoutSeconds` is clamped
  // to 1..30. A 3xx, 4xx or 5xx reply is a failure, whatever its body says.
  HttpReply Get(const std::string& url, int timeoutSeconds);
  // One POST of `body` as text/plain, bounded like Get.
  HttpReply Post(const std::string& url, const std::string& body, int timeoutSeconds);
  // From any thread: the running request and every later one fail at once, until Resume.
  void Abort() { aborted_ = true; }
  void Resume() { aborted_ = false; }
  bool Aborted() const { return aborted_; }
  // The longest reply this client's later requests accept (kHttpMaxBody unless set).
  void SetMaxBody(std::size_t bytes) { maxBody_ = bytes; }

 private:
  HttpReply Request(const std::string& url, const std::string* body, int timeoutSeconds);

  std::atomic<bool> aborted_{false};
  std::size_t maxBody_ = kHttpMaxBody;
};

}  // namespace platform
