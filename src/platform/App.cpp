// Message loop, idle handler and message filter.
#include "platform/App.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Gamepad.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#endif

namespace platform {

// Drives the program from one shared object: it takes messages from the current back end, hands
// them to a filter, a key map and the window's event handlers, then runs periodic timers and one
// idle handler. ProcessPass fixes that order, and CallIdle at its end decides how long to sleep.
// The terminated flag is shared by all of these steps: once it is set, message polling stops and
// the pass returns false. Standard exceptions from message handlers, timer callbacks and the idle
// handler are caught one call at a time and shown in a message box.
Application& Application::Instance() {
  static Application application;
  return application;
}

void Application::Initialize() {
  terminated_ = false;
}

void Application::SetTitle(const std::string& titleCp1251) {
  title_ = titleCp1251;
}

WindowHandle Application::CreateMainWindow(const std::string& captionCp1251, int clientWidth,
                                           int clientHeight) {
  WindowSpec spec;
  spec.captionUtf8 = Cp1251ToUtf8(captionCp1251);
  spec.clientWidth = clientWidth;
  spec.clientHeight = clientHeight;
  return CurrentBackend().CreateMainWindow(spec);
}

WindowHandle Application::MainWindow() const {
  return CurrentBackend().MainWindow();
}

void Application::SetCaption(const std::string& captionCp1251) {
  // With no window yet the caption is dropped, not kept for later.
  if (MainWindow()) CurrentBackend().SetCaption(Cp1251ToUtf8(captionCp1251));
}

std::string Application::WindowError() const {
  return CurrentBackend().WindowError();
}

Point Application::ClientSize() const {
  return CurrentBackend().ClientSize();
}

void Application::FocusMainWindow() {
  CurrentBackend().FocusMainWindow();
}

FieldPoint Application::PointerOnField(int fieldWidth, int fieldHeight) const {
  const Backend& backend = CurrentBackend();
  const Point pointer = backend.CursorDesktopPos();
  const Point origin = backend.ClientOrigin();
  const Point client = backend.ClientSize();
  // An empty client area would divide by zero, so the scale falls back to 1.
  const double scaleX = client.x > 0 ? static_cast<double>(fieldWidth) / client.x : 1.0;
  const double scaleY = client.y > 0 ? static_cast<double>(fieldHeight) / client.y : 1.0;
  return {(pointer.x - origin.x) * scaleX, (pointer.y - origin.y) * scaleY};
}

void Application::SetIdleHandler(IdleHandler handler, const void* owner) {
  idle_ = std::move(handler);
  // An empty handler counts as clearing, so no owner is left behind for it.
  idleOwner_ = idle_ ? owner : nullptr;
}

void Application::ClearIdleHandler() {
  idle_ = nullptr;
  idleOwner_ = nullptr;
}

void Application::RequestIdleAt(std::int64_t counter) {
  // The flag tells whether wakeAt_ belongs to this idle pass; a value left from an earlier pass is
  // overwritten. Requests for 500, 300 and 400 leave 300.
  if (!wakeRequested_ || counter < wakeAt_) wakeAt_ = counter;
  wakeRequested_ = true;
}

void Application::SetTimer(const void* owner, int intervalMs, std::function<void()> callback) {
  // Dropping the owner's old timer first keeps one entry per owner, which the lookups by owner
  // rely on.
  KillTimer(owner);
  // Both limits keep the interval at one tick or more. At 1,000,000 ticks a second, 20 ms becomes
  // 20,000 ticks, and 0 ms is treated as 1 ms.
  const std::int64_t interval =
      std::max<std::int64_t>(1, Clock::Frequency() * std::max(1, intervalMs) / 1000);
  timers_.push_back({owner, interval, Clock::Counter() + interval, std::move(callback)});
}

void Application::KillTimer(const void* owner) {
  std::erase_if(timers_, [owner](const PeriodicTimer& t) { return t.owner == owner; });
}

bool Application::HasTimer(const void* owner) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [owner](const PeriodicTimer& t) { return t.owner == owner; });
}

std::int64_t Application::NextTimerDue() const {
  std::int64_t next = -1;
  for (const PeriodicTimer& t : timers_) {
    if (next < 0 || t.due < next) next = t.due;
  }
  return next;
}

void Application::RunDueTimers() {
  const std::int64_t now = Clock::Counter();
  // Copy the owners first: a callback may kill or set timers.
  std::vector<const void*> due;
  for (PeriodicTimer& t : timers_) {
    if (t.due <= now) {
      due.push_back(t.owner);
      // Counted from now, not from the missed due time: a timer with interval 100 due at 1000 but
      // reached at 1350 runs once and is next due at 1450. It is moved on before the callbacks
      // run, so a pass nested in a callback does not find it still due.
      t.due = now + t.interval;
    }
  }
  for (const void* owner : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [owner](const PeriodicTimer& t) { return t.owner == owner; });
    // An earlier callback in this round may have killed this timer.
    if (it == timers_.end()) continue;
    // A copy, because the callback may kill its own timer and so destroy the stored function while
    // it runs.
    std::function<void()> callback = it->callback;
    try {
      callback();
    } catch (const std::exception& error) {
      HandleException(error);
    }
  }
}

namespace {
const char* TakenInput(std::uint32_t id) {
  switch (id) {
    case WM_KEYUP:
      return "took key\n";
    case WM_CHAR:
      return "took char\n";
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return "took click\n";
    case WM_MOUSEMOVE:
      return "took move\n";
    case WM_CLOSE:
      return "took close\n";
    default:
      return nullptr;
  }
}
}  // namespace

void Application::FrameShown() {
  // Counted even with the trace off, so the traced frame numbers run from the start or the last
  // Reset.
  ++framesShown_;
  if (!inputTrace_) return;
  if (framesShown_ % 12 == 0) inputTaken_ += "frame " + std::to_string(framesShown_) + "\n";
  if (inputTaken_.empty()) return;
  std::fputs(inputTaken_.c_str(), stdout);
  std::fflush(stdout);
  inputTaken_.clear();
}

void Application::Dispatch(Message& message) {
  // Told once the frame that follows is shown: what the message did is on the screen then.
  if (inputTrace_) {
    // Noted before the filter and the key map, so input that either of them swallows is traced
    // too.
    if (const char* taken = TakenInput(message.id)) inputTaken_ += taken;
  }
  if (filter_) {
    bool handled = false;
    filter_(message, handled);
    // A handled message goes no further, and that includes WM_CLOSE and WM_QUIT.
    if (handled) return;
  }
  // The filter (the widgets' text boxes) sees the keyboard's own keys; the window's key events
  // see them through the key map.
  const bool key = message.id == WM_KEYDOWN || message.id == WM_KEYUP;
  if (key && keyMap_ && (message.lParam & kKeyFromPad) == 0) {
    const std::uint16_t mapped =
        keyMap_(static_cast<std::uint16_t>(message.wParam), message.id == WM_KEYDOWN);
    // A swallowed key reaches neither keyDown nor keyUp. WM_CHAR does not pass through the map at
    // all.
    if (mapped == 0) return;
    message.wParam = mapped;
  }
  const auto button = [&message]() {
    switch (message.id) {
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        return MouseButton::Right;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
        return MouseButton::Middle;
      default:
        return MouseButton::Left;
    }
  };
  switch (message.id) {
    case WM_KEYDOWN:
      if (events_.keyDown) events_.keyDown(static_cast<std::uint16_t>(message.wParam));
      break;
    case WM_KEYUP:
      if (events_.keyUp) events_.keyUp(static_cast<std::uint16_t>(message.wParam));
      break;
    case WM_CHAR:
      if (events_.keyPress) events_.keyPress(static_cast<std::uint8_t>(message.wParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (events_.mouseDown) events_.mouseDown(button(), message.x, message.y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (events_.mouseUp) events_.mouseUp(button(), message.x, message.y);
      break;
    case WM_MOUSEMOVE:
      if (events_.mouseMove) events_.mouseMove(message.x, message.y);
      break;
    case WM_SIZE:
      if (events_.resized) events_.resized();
      break;
    case WM_SETFOCUS:
      if (events_.focusGained) events_.focusGained();
      break;
    case WM_KILLFOCUS:
      if (events_.focusLost) events_.focusLost();
      break;
    case WM_APP_DEVICE_RESET:
      if (events_.deviceReset) events_.deviceReset();
      break;
    case WM_CLOSE:
      Close();
      break;
    case WM_QUIT:
      // Unlike WM_CLOSE, this ends the loop without asking closeQuery.
      terminated_ = true;
      break;
    default:
      break;
  }
}

void Application::Close() {
  // Without a closeQuery handler the window may close.
  bool canClose = true;
  if (events_.closeQuery) events_.closeQuery(canClose);
  if (canClose) terminated_ = true;
}

void Application::ProcessMessages() {
  Backend& backend = CurrentBackend();
  Message message;
  // The flag is tested before each poll, so messages behind the one that ended the program stay in
  // the queue.
  while (!terminated_ && backend.PollMessage(message)) {
    try {
      Dispatch(message);
    } catch (const std::exception& error) {
      HandleException(error);
    }
  }
}

void Application::CallIdle(bool wait) {
  // Only wake-ups requested from here on count for this pass.
  wakeRequested_ = false;
  // With no idle handler this stays true, so the pass sleeps until a message or a timer.
  bool done = true;
  if (idle_) {
    // Copy: the handler may replace or clear itself.
    IdleHandler handler = idle_;
    try {
      handler(done);
    } catch (const std::exception& error) {
      HandleException(error);
    }
  }
  if (!wait || terminated_) return;
  Backend& backend = CurrentBackend();
  const std::int64_t timerDue = NextTimerDue();
  // A periodic timer due before the idle handler's wake-up (or any timer while idle is done)
  // shortens the sleep.
  if (timerDue >= 0 && (done || (wakeRequested_ && timerDue < wakeAt_))) {
    done = false;
    wakeRequested_ = true;
    wakeAt_ = timerDue;
  }
  if (done) {
    backend.WaitMessage(-1.0);
  } else if (wakeRequested_) {
    // Sleep on the message queue to within a millisecond of the due time, then precisely.
    const double frequency = static_cast<double>(Clock::Frequency());
    const double left = static_cast<double>(wakeAt_ - Clock::Counter()) / frequency;
    // With 16 ms left it waits up to 15 ms for a message and SleepUntil covers the rest; with 1.5
    // ms or less the wait is skipped. An arriving message ends the sleep early, so the next pass
    // can dispatch it.
    const bool message = left > 0.0015 && backend.WaitMessage(left - 0.001);
    if (!message) Clock::SleepUntil(wakeAt_);
  }
}

bool Application::ProcessPass(bool wait) {
  // The system asked the program to end: the loop returns and the caller shuts down.
  if (TerminationRequested()) terminated_ = true;
  ProcessMessages();
  if (terminated_) return false;
  RunDueTimers();
  // A timer callback may have ended the program, and the idle handler must not run after that.
  if (terminated_) return false;
  CallIdle(wait);
  return !terminated_;
}

#ifdef __EMSCRIPTEN__
void Application::Run() {
  // A blocking loop would freeze the page, so the browser build hands control to RunBrowserFrames.
  RunBrowserFrames(*this);
}
#else
void Application::Run() {
  while (ProcessPass(true)) {
  }
}
#endif

void Application::HandleException(const std::exception& error) {
  ShowMessageBox(error.what(), title_, MessageButtons::Ok, MessageIcon::Error);
}

// Restores this object's own fields only; the back end and its window are not touched.
void Application::Reset() {
  title_.clear();
  events_ = WindowEvents{};
  idle_ = nullptr;
  idleOwner_ = nullptr;
  filter_ = nullptr;
  keyMap_ = nullptr;
  timers_.clear();
  terminated_ = false;
  wakeRequested_ = false;
  wakeAt_ = 0;
  inputTrace_ = false;
  inputTaken_.clear();
  framesShown_ = 0;
}

}  // namespace platform
