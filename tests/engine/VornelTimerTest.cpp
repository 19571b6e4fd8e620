// Frame timer on the manual clock: firing rules, clamping, warning, cap and the idle handler.
#include <gtest/gtest.h>

#include "engine/VornelTimer.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/PlatformState.h"

using engine::TVornelTimer;
using platform::Application;
using platform::Clock;

namespace {

class VornelTimerTest : public testing::Test {
 protected:
  void SetUp() override { platform::ResetPlatformState(); }
  void TearDown() override { platform::ResetPlatformState(); }

  // Advances the clock by `seconds` and runs one idle pass of whoever holds the handler.
  static void TickAfter(double seconds) {
    Clock::AdvanceSeconds(seconds);
    bool done = true;
    const auto handler = Application::Instance().CurrentIdleHandler();
    if (handler) handler(done);
  }
};

TEST_F(VornelTimerTest, DefaultsMatchTheFormSettings) {
  TVornelTimer timer;
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.TargetFPS(), 0);
  EXPECT_EQ(timer.MinFPS(), 10);
  EXPECT_EQ(timer.MaxFPS(), 120);
  EXPECT_EQ(timer.FPSWarningFrames(), 10);
  EXPECT_EQ(timer.MinTicks(), Clock::Frequency() / 10);
  EXPECT_EQ(timer.MaxTicks(), Clock::Frequency() / 120);
}

TEST_F(VornelTimerTest, TwoSecondStallGivesOneClampedEvent) {
  TVornelTimer timer;
  int fired = 0;
  timer.SetOnTimer([&](TVornelTimer&) { ++fired; });
  timer.SetEnabled(true);
  TickAfter(2.0);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(timer.Delta(), 0.1, 1e-6);
  EXPECT_NEAR(timer.ElapsedSeconds(), 0.1, 1e-6);
  // The stall is forgotten: the next frame measures from the real time of the last event.
  TickAfter(0.02);
  EXPECT_EQ(fired, 2);
  EXPECT_NEAR(timer.Delta(), 0.02, 1e-6);
}

TEST_F(VornelTimerTest, WarningAfterTenSlowFramesUntilOneNormalFrame) {
  TVornelTimer timer;
  timer.SetOnTimer([](TVornelTimer&) {});
  timer.SetEnabled(true);
  for (int i = 1; i <= 9; ++i) {
    TickAfter(0.5);
    EXPECT_FALSE(timer.FPSWarning()) << "slow frame " << i;
  }
  TickAfter(0.5);
  EXPECT_TRUE(timer.FPSWarning());
  EXPECT_EQ(timer.SlowFrames(), 9);
  TickAfter(0.5);
  EXPECT_TRUE(timer.FPSWarning()) << "further slow frames keep the warning";
  TickAfter(0.01);
  EXPECT_FALSE(timer.FPSWarning());
  EXPECT_EQ(timer.SlowFrames(), 0);
}

TEST_F(VornelTimerTest, CapAllowsAtMost120EventsASecond) {
  TVornelTimer timer;
  int fired = 0;
  timer.SetOnTimer([&](TVornelTimer&) { ++fired; });
  timer.SetEnabled(true);
  TickAfter(0.009);
  TickAfter(0.005);  // 5 ms after an event: below the cap
  EXPECT_EQ(fired, 1);
  // Polling every millisecond for a second fires no more than 120 times.
  fired = 0;
  for (int i = 0; i < 1000; ++i) TickAfter(0.001);
  EXPECT_LE(fired, 120);
  EXPECT_GE(fired, 100);
}

TEST_F(VornelTimerTest, FrameRateCountsWholeSecondsOnly) {
  TVornelTimer timer;
  timer.SetOnTimer([](TVornelTimer&) {});
  timer.SetEnabled(true);
  for (int i = 0; i < 50; ++i) TickAfter(0.01);
  EXPECT_EQ(timer.FrameRate(), 0) << "the first second has not ended yet";
  for (int i = 0; i < 60; ++i) TickAfter(0.01);
  EXPECT_GT(timer.FrameRate(), 90);
}

TEST_F(VornelTimerTest, TargetRateFiresOnlyAfterItsInterval) {
  TVornelTimer timer;
  int fired = 0;
  timer.SetTargetFPS(50);
  timer.SetOnTimer([&](TVornelTimer&) { ++fired; });
  timer.SetEnabled(true);
  TickAfter(0.015);
  EXPECT_EQ(fired, 0);
  TickAfter(0.005);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(timer.Delta(), 1.0, 1e-4);
  EXPECT_EQ(timer.TimerInterval(), 20);
}

TEST_F(VornelTimerTest, NonPositiveRatesKeepTheirTickCounts) {
  TVornelTimer timer;
  const auto minTicks = timer.MinTicks();
  const auto maxTicks = timer.MaxTicks();
  timer.SetMinFPS(0);
  timer.SetMaxFPS(-5);
  EXPECT_EQ(timer.MinFPS(), 0);
  EXPECT_EQ(timer.MaxFPS(), -5);
  EXPECT_EQ(timer.MinTicks(), minTicks);
  EXPECT_EQ(timer.MaxTicks(), maxTicks);
}

TEST_F(VornelTimerTest, OneIdleHandlerSharedByAllTimers) {
  TVornelTimer a;
  TVornelTimer b;
  a.SetOnTimer([](TVornelTimer&) {});
  b.SetOnTimer([](TVornelTimer&) {});
  Application& app = Application::Instance();

  a.SetEnabled(true);
  ASSERT_EQ(app.IdleHandlerOwner(), &a);
  // Enable first, disable second: the disable clears whoever holds the handler.
  b.SetEnabled(true);
  a.SetEnabled(false);
  EXPECT_FALSE(app.HasIdleHandler());

  // Disable first, enable second: the enabled timer runs.
  b.SetEnabled(false);
  a.SetEnabled(true);
  a.SetEnabled(false);
  b.SetEnabled(true);
  EXPECT_EQ(app.IdleHandlerOwner(), &b);
}

TEST_F(VornelTimerTest, WithoutHandlerTheTimerDoesNotTakeIdle) {
  TVornelTimer timer;
  timer.SetEnabled(true);
  EXPECT_FALSE(Application::Instance().HasIdleHandler());
}

TEST_F(VornelTimerTest, LossyModeRunsFromThePeriodicTimer) {
  TVornelTimer timer;
  int fired = 0;
  timer.SetOnTimer([&](TVornelTimer&) { ++fired; });
  timer.SetTargetFPS(25);
  timer.SetLossyMode(true);
  timer.SetEnabled(true);
  Application& app = Application::Instance();
  EXPECT_FALSE(app.HasIdleHandler());
  EXPECT_TRUE(app.HasTimer(&timer));
  Clock::AdvanceSeconds(0.041);
  app.ProcessPass(false);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(timer.Delta(), 0.041 / 0.04, 1e-3);
}

TEST_F(VornelTimerTest, LoopSleepsUntilTheNextFrameIsDue) {
  // On the manual clock the loop's sleep moves time to the due moment: every pass fires.
  TVornelTimer timer;
  int fired = 0;
  timer.SetOnTimer([&](TVornelTimer&) { ++fired; });
  timer.SetEnabled(true);
  Application& app = Application::Instance();
  const auto start = Clock::Counter();
  for (int i = 0; i < 121; ++i) app.ProcessPass(true);
  EXPECT_GE(fired, 119);
  const double seconds = static_cast<double>(Clock::Counter() - start) / Clock::Frequency();
  EXPECT_NEAR(seconds, 1.0, 0.02);
}

}  // namespace
