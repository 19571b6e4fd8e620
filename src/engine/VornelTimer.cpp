// Frame timer on the platform clock and the application's idle handler.
#include "engine/VornelTimer.h"

#include "platform/App.h"
#include "platform/Clock.h"

namespace engine {

using platform::Application;
using platform::Clock;

// Measures the time between frames and calls the OnTimer handler when a frame is due. The setters
// turn rates into counter ticks, and UpdateState hooks the clock either to the idle handler or, in
// lossy mode, to a periodic timer message. Both routes end in Tick, which computes the delta,
// calls Fire and, in idle mode, books the next wake-up. The frequency must be read before any rate
// is set, because the tick counts are derived from it.
TVornelTimer::TVornelTimer() {
  // The performance counter always exists here; the millisecond fallback is never needed.
  frequency_ = Clock::Frequency();
  highResolution_ = true;
  SetMinFPS(10);
  SetMaxFPS(120);
  SetFPSWarningFrames(10);
  chainedIdle_ = Application::Instance().CurrentIdleHandler();
}

TVornelTimer::~TVornelTimer() {
  Application& app = Application::Instance();
  app.KillTimer(this);
  app.ClearIdleHandler();
}

void TVornelTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (value) {
    // Restarting the clock keeps the time spent disabled out of the first delta.
    lastTime_ = Clock::Counter();
    secondStart_ = lastTime_;
    frameCounter_ = 0;
    frameRate_ = 0;
  }
  UpdateState();
}

void TVornelTimer::SetTargetFPS(int value) {
  if (value == targetFPS_) return;
  targetFPS_ = value;
  if (value > 0) {
    targetTicks_ = static_cast<std::int32_t>(frequency_ / value);
    // A rate of 60 gives 16 whole milliseconds.
    timerInterval_ = 1000 / value;
  }
  UpdateState();
}

void TVornelTimer::SetMinFPS(int value) {
  if (value == minFPS_) return;
  minFPS_ = value;
  if (value > 0) minTicks_ = static_cast<std::int32_t>(frequency_ / value);
}

void TVornelTimer::SetMaxFPS(int value) {
  if (value == maxFPS_) return;
  maxFPS_ = value;
  if (value > 0) maxTicks_ = static_cast<std::int32_t>(frequency_ / value);
}

void TVornelTimer::SetFPSWarningFrames(int value) {
  if (value == fpsWarningFrames_) return;
  fpsWarningFrames_ = value;
  slowFrames_ = 0;
  fpsWarning_ = false;
}

void TVornelTimer::SetLossyMode(bool value) {
  lossyMode_ = value;
  UpdateState();
}

void TVornelTimer::SetOnTimer(NotifyEvent handler) {
  // This does not hook the clock: UpdateState looks at the handler only when it runs, so set it
  // before enabling.
  onTimer_ = std::move(handler);
}

void TVornelTimer::UpdateState() {
  Application& app = Application::Instance();
  app.KillTimer(this);
  if (lossyMode_) {
    if (targetFPS_ > 0 && enabled_ && onTimer_) {
      app.SetTimer(this, timerInterval_, [this] { TimerMessage(); });
    }
    app.ClearIdleHandler();
    return;
  }
  if (enabled_ && onTimer_) {
    app.SetIdleHandler([this](bool& done) { Tick(done); }, this);
  } else {
    app.ClearIdleHandler();
  }
}

void TVornelTimer::TimerMessage() {
  bool done = false;
  Tick(done);
}

void TVornelTimer::Fire() {
  if (onTimer_) onTimer_(*this);
  // This is the time read at the start of the tick, so the handler's own running time counts
  // towards the next frame.
  lastTime_ = currentTime_;
  ++frameCounter_;
}

void TVornelTimer::ScheduleWake() {
  // The next event is due once the cap (and the target rate, if any) has passed since the
  // last event.
  std::int64_t wait = 0;
  if (maxFPS_ != 0) wait = maxTicks_;
  // The longer wait wins: with a cap of 120 and a target of 60, the target decides.
  if (targetFPS_ > 0 && targetTicks_ > wait) wait = targetTicks_;
  const std::int64_t due = lastTime_ + wait;
  Application::Instance().RequestIdleAt(due);
}

void TVornelTimer::Tick(bool& done) {
  if (!enabled_) return;
  done = false;
  currentTime_ = Clock::Counter();
  if (currentTime_ - secondStart_ >= frequency_) {
    frameRate_ = frameCounter_;
    frameCounter_ = 0;
    secondStart_ = currentTime_;
  }
  std::int64_t elapsed = currentTime_ - lastTime_;
  if (lossyMode_) {
    delta_ = static_cast<float>(static_cast<double>(elapsed) / targetTicks_);
    elapsedSeconds_ = static_cast<float>(static_cast<double>(elapsed) / frequency_);
    Fire();
  } else {
    if (minFPS_ > 0) {
      if (elapsed > minTicks_) {
        // With MinFPS 10, a stall of half a second is reported as a tenth, so movement does not
        // jump.
        elapsed = minTicks_;
        ++slowFrames_;
        if (slowFrames_ >= fpsWarningFrames_) {
          fpsWarning_ = true;
          // Holding the count just below the limit stops it growing, while the next slow frame
          // raises the warning again.
          --slowFrames_;
        }
      } else {
        fpsWarning_ = false;
        slowFrames_ = 0;
      }
    }
    // A tick that comes too early leaves lastTime_ alone, so elapsed keeps growing until a frame
    // is due.
    const bool capped = maxFPS_ != 0 && elapsed < maxTicks_;
    if (!capped) {
      if (targetFPS_ > 0) {
        if (elapsed >= targetTicks_) {
          // With a target rate, delta counts target frames, 1.0 being on time; without one it is
          // in seconds.
          delta_ = static_cast<float>(static_cast<double>(elapsed) / targetTicks_);
          elapsedSeconds_ = static_cast<float>(static_cast<double>(elapsed) / frequency_);
          Fire();
        }
      } else {
        delta_ = static_cast<float>(static_cast<double>(elapsed) / frequency_);
        elapsedSeconds_ = delta_;
        Fire();
      }
    }
    // Still enabled and still the idle handler: sleep until the next event can be due.
    if (enabled_ && Application::Instance().IdleHandlerOwner() == this) ScheduleWake();
  }
  // The chained handler runs even when no frame was due.
  if (chainedIdle_) chainedIdle_(done);
}

}  // namespace engine
