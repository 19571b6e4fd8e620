// GET and POST requests through the browser's fetch. A request blocks only the thread that makes
// it (the online worker), never the frame: on the browser's own thread it is refused. The browser
// decides redirects and compression itself; the size cap and the time-out stay ours.
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cstring>

#include "platform/Http.h"

namespace platform {
namespace {
// A page under /play/ came from the world table service there; a worker's own location (the
// worker script beside the page) gives the same. Under node there is no page.
EM_JS(int, PageService, (char* out, int size), {
  const where = globalThis.location;
  if (!where || !/^https?:$/.test(where.protocol)) return 0;
  const at = where.pathname.lastIndexOf('/play/');
  if (at < 0) return 0;
  const url = where.origin + where.pathname.substring(0, at);
  if (lengthBytesUTF8(url) >= size) return 0;
  stringToUTF8(url, out, size);
  return 1;
});
}  // namespace

void InitHttp() {}

std::string DefaultServiceUrl() {
  char url[2048];
  return PageService(url, sizeof url) ? std::string(url) : std::string();
}

HttpReply HttpClient::Get(const std::string& url, int timeoutSeconds) {
  return Request(url, nullptr, timeoutSeconds);
}

HttpReply HttpClient::Post(const std::string& url, const std::string& body, int timeoutSeconds) {
  return Request(url, &body, timeoutSeconds);
}

HttpReply HttpClient::Request(const std::string& url, const std::string* body, int timeoutSeconds) {
  HttpReply reply;
  if (aborted_) {
    reply.Error = "aborted";
    return reply;
  }
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    reply.Error = "only http and https addresses are fetched";
    return reply;
  }
  if (emscripten_is_main_browser_thread()) {
    reply.Error = "a request on the page's own thread would stop the frames";
    return reply;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, body ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
  attr.timeoutMSecs = static_cast<unsigned>(std::clamp(timeoutSeconds, 1, 30)) * 1000u;
  const char* headers[] = {"Content-Type", "text/plain", nullptr};
  if (body) {
    attr.requestHeaders = headers;
    attr.requestData = body->data();
    attr.requestDataSize = body->size();
  }
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    reply.Error = "the browser refused the request";
    return reply;
  }
  const long status = fetch->status;
  const std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
  if (status == 0) {
    reply.Error = fetch->statusText[0] ? fetch->statusText : "no reply (network, time-out or CORS)";
  } else if (bytes > kHttpMaxBody) {
    reply.Error = "reply longer than " + std::to_string(kHttpMaxBody) + " bytes";
  } else if (aborted_) {
    reply.Error = "aborted";
  } else {
    reply.Status = status;
    if (status < 200 || status > 299) {
      reply.Error = "HTTP status " + std::to_string(status);
    } else {
      reply.Ok = true;
      reply.Body.assign(fetch->data, bytes);
    }
  }
  emscripten_fetch_close(fetch);
  return reply;
}

}  // namespace platform
