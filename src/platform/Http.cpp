// GET and POST requests through libcurl's easy interface. libcurl is opened on the first
// request: it and the TLS libraries it pulls in would otherwise sit in memory (some 8 MB) for
// the whole run, most of which never goes online.
#include "platform/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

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
  // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
  return transfer->aborted->load() ? 1 : 0;
}

// The part of libcurl the requests use, looked up once.
struct Curl {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  std::string error;  // why libcurl cannot be used, when it cannot
};

template <typename Function>
bool Look(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

const Curl& OpenCurl() {
  static std::once_flag opened;
  static Curl curl;
  std::call_once(opened, [] {
    // Never closed: libcurl and its TLS libraries do not unload cleanly.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      curl.error = std::string("libcurl cannot be opened: ") + (why ? why : "unknown");
      return;
    }
    const bool whole = Look(library, "curl_global_init", curl.global_init) &&
                       Look(library, "curl_easy_init", curl.easy_init) &&
                       Look(library, "curl_easy_setopt", curl.easy_setopt) &&
                       Look(library, "curl_easy_perform", curl.easy_perform) &&
                       Look(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                       Look(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                       Look(library, "curl_easy_strerror", curl.easy_strerror) &&
                       Look(library, "curl_slist_append", curl.slist_append) &&
                       Look(library, "curl_slist_free_all", curl.slist_free_all);
    if (!whole || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      curl = Curl{};
      curl.error = "libcurl cannot be used";
    }
  });
  return curl;
}

}  // namespace

void InitHttp() {
  std::call_once(Process().httpReady, [] { std::signal(SIGPIPE, SIG_IGN); });
}

std::string DefaultServiceUrl() {
  return {};
}

HttpReply HttpClient::Get(const std::string& url, int timeoutSeconds) {
  return Request(url, nullptr, timeoutSeconds);
}

HttpReply HttpClient::Post(const std::string& url, const std::string& body, int timeoutSeconds) {
  // The pointer is set even for an empty body, so that still goes out as a POST of length zero;
  // only null selects GET.
  return Request(url, &body, timeoutSeconds);
}

HttpReply HttpClient::Request(const std::string& url, const std::string* body, int timeoutSeconds) {
  InitHttp();
  HttpReply reply;
  if (aborted_) {
    reply.Error = "aborted";
    return reply;
  }
  const Curl& api = OpenCurl();
  if (!api.easy_init) {
    reply.Error = api.error;
    return reply;
  }
  CURL* curl = api.easy_init();
  if (!curl) {
    reply.Error = "cannot start a request";
    return reply;
  }
  const long timeout = std::clamp(timeoutSeconds, 1, 30);
  Transfer transfer;
  transfer.aborted = &aborted_;
  transfer.maxBody = maxBody_;
  char error[CURL_ERROR_SIZE] = {};
  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  api.easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_slist* headers = nullptr;
  if (body) {
    // No "Expect: 100-continue": the body goes at once, in the same time budget.
    headers = api.slist_append(headers, "Content-Type: text/plain");
    headers = api.slist_append(headers, "Expect:");
    api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    api.easy_setopt(curl, CURLOPT_POST, 1L);
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
#if LIBCURL_VERSION_NUM >= 0x075500
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  api.easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min<long>(kHttpConnectSeconds, timeout));
  api.easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
  // The request runs on a worker thread: no alarm signals for name resolution.
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(curl, CURLOPT_MAXFILESIZE, static_cast<long>(maxBody_));
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  api.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode result = api.easy_perform(curl);
  long status = 0;
  api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  api.easy_cleanup(curl);
  api.slist_free_all(headers);

  if (result != CURLE_OK) {
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      reply.Error = "reply longer than " + std::to_string(maxBody_) + " bytes";
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
      reply.Error = "aborted";
    } else {
      reply.Error = error[0] ? error : api.easy_strerror(result);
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
