// The browser's frame loop. The page calls back once per display frame (60, 120, 144 Hz...);
// the game's clock is stepped here in 120ths of a second up to the page's time, with one pass of
// the message loop at each step, so the frame timer fires 120 times a second whatever the
// display's rate, and the last frame drawn is the one shown. The wait for the next frame hands
// the thread back to the browser (Asyncify), so the program's stack, its form and its screens
// stay as they are on the desktop.
#include "platform/web/WebMainLoop.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/App.h"
#include "platform/Clock.h"

namespace platform {
namespace {

constexpr int kTicksPerSecond = 120;
// A page that comes back from the background (no frames meanwhile) does not replay the time
// it missed: beyond this many steps at once the rest is dropped, as the timer clamps slow frames.
constexpr std::int64_t kMostStepsAtOnce = 8;

// The game's clock is the stepped one from the start, before any timer reads its frequency.
__attribute__((constructor)) void UseSteppedClock() {
  Clock::SetManual(true);
}

// What the page and the graphics device ask of the loop.
struct FrameLoopState {
  std::int64_t steps = 0;   // run since the start
  bool frameShown = true;   // this step's frame is the one the page will show
};
FrameLoopState g_loop;

EM_ASYNC_JS(double, WaitForAnimationFrame, (), {
  return await new Promise(resolve => requestAnimationFrame(now => resolve(now)));
});

// Full screen (and the pointer lock) may only be asked for on a player's gesture. The game asks
// in the frame after the click that wants it, outside the event's handler, so SDL's port leaves
// the request to the next click or key; the browser still counts the click as a gesture for a
// few seconds (navigator.userActivation), and within them the request is made at once.
EM_JS(void, RunRequestsOfTheLastGesture, (), {
  if (typeof JSEvents === 'undefined' || !JSEvents.deferredCalls.length) return;
  if (!navigator.userActivation || !navigator.userActivation.isActive) return;
  const inHandler = JSEvents.inEventHandler;
  const handler = JSEvents.currentEventHandler;
  JSEvents.inEventHandler = 1;
  JSEvents.currentEventHandler = { allowsDeferredCalls: true };
  try {
    JSEvents.runDeferredCalls();
  } finally {
    JSEvents.inEventHandler = inHandler;
    JSEvents.currentEventHandler = handler;
  }
});

}  // namespace

// Steps run since the start, for the page's own figures (ticks a second).
extern "C" EMSCRIPTEN_KEEPALIVE double ZvWebSteps() {
  return static_cast<double>(g_loop.steps);
}

bool WebFrameShown() {
  return g_loop.frameShown;
}

void RunBrowserFrames(Application& app) {
  const std::int64_t frequency = Clock::Frequency();
  const std::int64_t base = Clock::Counter();
  const double start = WaitForAnimationFrame();
  std::int64_t taken = 0;    // steps run
  std::int64_t skipped = 0;  // steps dropped after a pause
  while (!app.Terminated()) {
    const double now = WaitForAnimationFrame();
    std::int64_t due = static_cast<std::int64_t>((now - start) * kTicksPerSecond / 1000.0) - skipped;
    if (due - taken > kMostStepsAtOnce) {
      skipped += due - taken - kMostStepsAtOnce;
      due = taken + kMostStepsAtOnce;
    }
    while (taken < due) {
      ++taken;
      ++g_loop.steps;
      g_loop.frameShown = taken == due;
      Clock::Set(base + taken * frequency / kTicksPerSecond);
      if (!app.ProcessPass(false)) break;
    }
    RunRequestsOfTheLastGesture();
  }
  // The page puts its own last frame ("thanks for playing") over the game's.
  EM_ASM({
    if (Module['gameEnded']) Module['gameEnded']();
  });
}

}  // namespace platform
