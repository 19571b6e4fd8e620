// TVornelTimer: the frame clock. It hooks the application's one idle handler and fires OnTimer
// whenever enough time has passed, at most MaxFPS times a second; slow frames are clamped to
// MinFPS. Between two events the main thread sleeps until the next event is due (or a message
// arrives) instead of spinning.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class TVornelTimer {
 public:
  using NotifyEvent = std::function<void(TVornelTimer& sender)>;

  TVornelTimer();
  ~TVornelTimer();
  TVornelTimer(const TVornelTimer&) = delete;
  TVornelTimer& operator=(const TVornelTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  int TargetFPS() const { return targetFPS_; }
  void SetTargetFPS(int value);
  int MinFPS() const { return minFPS_; }
  void SetMinFPS(int value);
  int MaxFPS() const { return maxFPS_; }
  void SetMaxFPS(int value);
  int FPSWarningFrames() const { return fpsWarningFrames_; }
  void SetFPSWarningFrames(int value);
  bool LossyMode() const { return lossyMode_; }
  void SetLossyMode(bool value);
  void SetOnTimer(NotifyEvent handler);
  const NotifyEvent& OnTimer() const { return onTimer_; }

  // The idle handler: fires when due, then calls the handler chained at creation.
  void Tick(bool& done);
  // Lossy mode's WM_TIMER path: one tick outside idle processing.
  void TimerMessage();
  void UpdateState();

  bool HighResolution() const { return highResolution_; }
  std::int64_t Frequency() const { return frequency_; }
  float Delta() const { return delta_; }
  float ElapsedSeconds() const { return elapsedSeconds_; }
  int FrameRate() const { return frameRate_; }
  int FrameCounter() const { return frameCounter_; }
  bool FPSWarning() const { return fpsWarning_; }
  int SlowFrames() const { return slowFrames_; }
  std::int32_t TargetTicks() const { return targetTicks_; }
  std::int32_t MinTicks() const { return minTicks_; }
  std::int32_t MaxTicks() const { return maxTicks_; }
  int TimerInterval() const { return timerInterval_; }

 private:
  void Fire();
  // Asks the application to run idle processing again when the next event can be due.
  void ScheduleWake();

  bool enabled_ = false;
  int targetFPS_ = 0;
  int minFPS_ = 0;
  int maxFPS_ = 0;
  int fpsWarningFrames_ = 0;
  bool lossyMode_ = false;
  NotifyEvent onTimer_;

  std::function<void(bool&)> chainedIdle_;
  bool highResolution_ = true;
  std::int64_t frequency_ = 1000;
  std::int64_t lastTime_ = 0;
  std::int64_t currentTime_ = 0;
  float delta_ = 0;
  float elapsedSeconds_ = 0;
  std::int64_t secondStart_ = 0;
  int frameRate_ = 0;
  int frameCounter_ = 0;
  bool fpsWarning_ = false;
  int slowFrames_ = 0;
  std::int32_t targetTicks_ = 0;
  std::int32_t minTicks_ = 0;
  std::int32_t maxTicks_ = 0;
  int timerInterval_ = 0;
  // Lossy mode: next due time of the periodic timer message, 0 when none is set.
  std::int64_t lossyDue_ = 0;
};

}  // namespace engine
