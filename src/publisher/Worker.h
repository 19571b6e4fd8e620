// One request at a time on a thread of its own, its outcome waiting for the main thread: the
// result sender's and the world table's. Shutdown aborts what runs and joins the thread; later
// requests work again.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/Http.h"

namespace publisher {

template <class TOutcome>
class TWorker {
 public:
  ~TWorker() { Shutdown(); }

  // False (and nothing done) while a request runs. With `now` set, that is the outcome at once
  // and nothing is asked; otherwise `run` asks on the thread.
  bool Start(std::optional<TOutcome> now, std::function<TOutcome(platform::HttpClient&)> run) {
    std::lock_guard lock(mutex_);
    if (running_) return false;
    if (thread_.joinable()) thread_.join();
    finished_.reset();
    if (now) {
      finished_ = std::move(now);
      return true;
    }
    running_ = true;
    thread_ = std::thread([this, run = std::move(run)] {
      TOutcome outcome = run(client_);
      std::lock_guard done(mutex_);
      finished_ = std::move(outcome);
      running_ = false;
    });
    return true;
  }

  std::optional<TOutcome> Take() {
    std::lock_guard lock(mutex_);
    if (running_ || !finished_) return std::nullopt;
    std::optional<TOutcome> outcome = std::move(finished_);
    finished_.reset();
    return outcome;
  }

  bool Busy() {
    std::lock_guard lock(mutex_);
    return running_;
  }

  void Wait() {
    std::thread thread;
    {
      std::lock_guard lock(mutex_);
      thread = std::move(thread_);
    }
    if (thread.joinable()) thread.join();
  }

  void Shutdown() {
    client_.Abort();
    Wait();
    client_.Resume();
  }

 private:
  std::mutex mutex_;
  std::thread thread_;
  bool running_ = false;
  std::optional<TOutcome> finished_;
  platform::HttpClient client_;
};

}  // namespace publisher
