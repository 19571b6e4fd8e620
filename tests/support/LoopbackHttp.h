// A small HTTP server on 127.0.0.1 for the tests of the game's HTTP clients: one connection at
// a time, each request line recorded, the answer chosen by what the request line holds, and an
// answer that can be held back until released, to stand for a slow service.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// The local servers are reached directly, whatever proxy the environment names.
inline void ForgetProxies() {
  for (const char* name :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
}

class LoopbackHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    bool held = false;
  };

  LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
    ::close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // A request line holding `key` gets `route`; of several keys found, the last in sorted order
  // wins, so the empty key answers whatever no other key does. Without any, 404.
  void Set(const std::string& key, Route route) {
    std::lock_guard lock(mutex_);
    routes_[key] = std::move(route);
  }
  // Lets every held answer go, and those of later requests too.
  void Release() {
    std::lock_guard lock(mutex_);
    for (auto& [key, route] : routes_) route.held = false;
    changed_.notify_all();
  }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Each request's body, in the order of Requests().
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  bool WaitForRequests(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return requests_.size() >= count; });
  }

 private:
  void Serve() {
    while (true) {
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
      }
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd reading{client, POLLIN, 0};
        if (::poll(&reading, 1, 2000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      // A body of the length the head gives (a replay upload) is read and kept too.
      const std::size_t headEnd = request.find("\r\n\r\n");
      std::size_t length = 0;
      const std::size_t field = request.find("Content-Length: ");
      if (headEnd != std::string::npos && field != std::string::npos && field < headEnd) {
        length = std::strtoul(request.c_str() + field + 16, nullptr, 10);
      }
      while (headEnd != std::string::npos && request.size() < headEnd + 4 + length) {
        pollfd reading{client, POLLIN, 0};
        if (::poll(&reading, 1, 2000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const std::string line = request.substr(0, request.find("\r\n"));
      std::unique_lock lock(mutex_);
      requests_.push_back(line);
      bodies_.push_back(headEnd == std::string::npos ? std::string() : request.substr(headEnd + 4));
      changed_.notify_all();
      Route route{404, "not found\n", false};
      const std::string* chosen = nullptr;
      for (const auto& [key, candidate] : routes_) {
        if (line.find(key) != std::string::npos) {
          route = candidate;
          chosen = &key;
        }
      }
      changed_.wait(lock, [&] { return stop_ || !chosen || !routes_[*chosen].held; });
      lock.unlock();
      const std::string answer =
          "HTTP/1.0 " + std::to_string(route.status) + (route.status == 200 ? " OK" : " X") +
          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(route.body.size()) +
          "\r\n\r\n" + route.body;
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
  std::vector<std::string> bodies_;
};

}  // namespace testsupport
