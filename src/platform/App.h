// The application object: main window, message loop, the one idle handler and the
// application-wide message filter. Everything runs on the main thread.
//
// The loop takes every waiting message, passes it through the filter and, unless the filter
// handled it, to the main window's handlers. When the queue is empty it calls the idle handler;
// an idle handler that reports Done = false is called again at once unless it asked for a
// wake-up time, in which case the loop sleeps until that time or the next message, whichever
// comes first. With Done = true the loop sleeps until the next message.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Messages.h"

namespace platform {

// The event handlers of the main window (the form's published events).
struct WindowEvents {
  std::function<void(std::uint16_t key)> keyDown;
  std::function<void(std::uint16_t key)> keyUp;
  std::function<void(MouseButton button, int x, int y)> mouseDown;
  std::function<void(MouseButton button, int x, int y)> mouseUp;
  std::function<void(int x, int y)> mouseMove;
  // Character messages not consumed by the filter; the code is Windows-1251.
  std::function<void(std::uint8_t code)> keyPress;
  std::function<void(bool& canClose)> closeQuery;
  std::function<void()> resized;
  std::function<void()> focusGained;
  std::function<void()> focusLost;
  std::function<void()> deviceReset;
};

using IdleHandler = std::function<void(bool& done)>;
using MessageFilter = std::function<void(Message& message, bool& handled)>;
// Turns a key of the keyboard into the key the program sees (0: the key is swallowed).
using KeyMap = std::function<std::uint16_t(std::uint16_t key, bool down)>;

class Application {
 public:
  static Application& Instance();

  void Initialize();
  void SetTitle(const std::string& titleCp1251);
  const std::string& Title() const { return title_; }

  // Creates the main window (caption in Windows-1251, client size in pixels), centred.
  WindowHandle CreateMainWindow(const std::string& captionCp1251, int clientWidth,
                                int clientHeight);
  WindowHandle MainWindow() const;
  // The main window's caption (Windows-1251), when there is a window.
  void SetCaption(const std::string& captionCp1251);
  // Why CreateMainWindow failed, in words for the player ("" when it did not).
  std::string WindowError() const;
  // Size of the client area the field is shown in, in window pixels.
  Point ClientSize() const;
  // Gives the main window the keyboard focus.
  void FocusMainWindow();
  // The pointer's desktop position taken relative to the client area and scaled from the
  // client size to a field of fieldWidth x fieldHeight.
  FieldPoint PointerOnField(int fieldWidth, int fieldHeight) const;
  void SetWindowEvents(WindowEvents events) { events_ = std::move(events); }
  WindowEvents& Events() { return events_; }

  // The single idle handler. Setting replaces whatever was there; clearing empties it.
  void SetIdleHandler(IdleHandler handler, const void* owner = nullptr);
  void ClearIdleHandler();
  bool HasIdleHandler() const { return static_cast<bool>(idle_); }
  const IdleHandler& CurrentIdleHandler() const { return idle_; }
  // Identifies who set the current handler (the timer that holds it), or nullptr.
  const void* IdleHandlerOwner() const { return idleOwner_; }
  // Called by an idle handler that wants to run again at `counter` (Clock ticks) rather than
  // at once; the earliest request of one idle pass wins.
  void RequestIdleAt(std::int64_t counter);

  // Periodic timers, as SetTimer/KillTimer on a hidden window: `callback` runs from the loop
  // every `intervalMs` milliseconds (late ticks are not queued up). One timer per owner.
  void SetTimer(const void* owner, int intervalMs, std::function<void()> callback);
  void KillTimer(const void* owner);
  bool HasTimer(const void* owner) const;

  // Applied to every keyboard key message after the message filter and before the window's key
  // events (not to the keys a game controller stands behind). An empty function removes it.
  void SetKeyMap(KeyMap map) { keyMap_ = std::move(map); }

  void SetMessageFilter(MessageFilter filter) { filter_ = std::move(filter); }
  void ClearMessageFilter() { filter_ = nullptr; }
  bool HasMessageFilter() const { return static_cast<bool>(filter_); }

  // Runs until Terminate or a termination signal (platform/Termination). Exceptions from handlers
  // go to HandleException and the loop goes on.
  void Run();
  // One pass: all waiting messages, then one idle call. Returns false once terminated.
  bool ProcessPass(bool wait);
  // Dispatches everything waiting, without idle processing (Application.ProcessMessages).
  void ProcessMessages();
  void Dispatch(Message& message);

  // Asks the main window to close: the close query decides; on yes the loop ends.
  void Close();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Shows an exception's message in a message box, as the default handler does.
  void HandleException(const std::exception& error);

  // Back to the state of a new process (tests).
  void Reset();

  // For the end-to-end tests' state trace on stdout: after each frame shown, one line for each
  // input message taken since the frame before ("took key" for a key's release, "took char",
  // "took click" for a button's release, "took move", "took close" for the close box), and "frame
  // N" every 12th frame.
  void SetInputTrace(bool on) { inputTrace_ = on; }
  // Called by the graphics back end once a frame is on the screen.
  void FrameShown();

 private:
  Application() = default;
  void CallIdle(bool wait);
  void RunDueTimers();
  // Clock value of the next periodic timer, or -1 when none runs.
  std::int64_t NextTimerDue() const;

  struct PeriodicTimer {
    const void* owner;
    std::int64_t interval;  // Clock ticks
    std::int64_t due;
    std::function<void()> callback;
  };
  std::vector<PeriodicTimer> timers_;
  std::string title_;
  WindowEvents events_;
  KeyMap keyMap_;
  IdleHandler idle_;
  const void* idleOwner_ = nullptr;
  MessageFilter filter_;
  bool terminated_ = false;
  bool wakeRequested_ = false;
  std::int64_t wakeAt_ = 0;
  bool inputTrace_ = false;
  std::string inputTaken_;
  std::uint64_t framesShown_ = 0;
};

}  // namespace platform
