// GET and POST requests through libcurl's easy interface.
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <csignal>
#include <mutex>

#include "platform/PlatformState.h"

namespace platform {
namespace {

struct Transfer {
  std::string body;
  bool tooLarge = false;
  std::size_t maxBody = kHttpMaxBody;
  const std::atomic<bool>* aborted = nullptr;
};

// libcurl's own size limit trusts Content-Length; a chunked or unannounced reply is stopped
// here, as soon as it outgrows the cap.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->maxBody) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Called often while a transfer runs and at least once a second while it waits.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<const Transfer*>(user);
  return transfer->aborted->load() ? 1 : 0;
}

}  // namespace

void InitHttp() {
  std::call_once(Process().httpReady, [] {
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

std::string DefaultServiceUrl() {
  return {};
}

HttpReply HttpClient::Get(const std::string& url, int timeoutSeconds) {
  return Request(url, nullptr, timeoutSeconds);
}

HttpReply HttpClient::Post(const std::string& url, const std::string& body, int timeoutSeconds) {
  return Request(url, &body, timeoutSeconds);
}

HttpReply HttpClient::Request(const std::string& url, const std::string* body, int timeoutSeconds) {
  InitHttp();
  HttpReply reply;
  if (aborted_) {
    reply.Error = "aborted";
    return reply;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.Error = "cannot start a request";
    return reply;
  }
  const long timeout = std::clamp(timeoutSeconds, 1, 30);
  Transfer transfer;
  transfer.aborted = &aborted_;
  transfer.maxBody = maxBody_;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_slist* headers = nullptr;
  if (body) {
    // No "Expect: 100-continue": the body goes at once, in the same time budget.
    headers = curl_slist_append(headers, "Content-Type: text/plain");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min<long>(kHttpConnectSeconds, timeout));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
  // The request runs on a worker thread: no alarm signals for name resolution.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE, static_cast<long>(maxBody_));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  if (result != CURLE_OK) {
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      reply.Error = "reply longer than " + std::to_string(maxBody_) + " bytes";
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
      reply.Error = "aborted";
    } else {
      reply.Error = error[0] ? error : curl_easy_strerror(result);
    }
    return reply;
  }
  reply.Status = status;
  if (status < 200 || status > 299) {
    reply.Error = "HTTP status " + std::to_string(status);
    return reply;
  }
  reply.Ok = true;
  reply.Body = std::move(transfer.body);
  return reply;
}

}  // namespace platform
