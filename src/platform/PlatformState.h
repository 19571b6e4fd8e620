// The platform layer's mutable state, in one object: the hand-stepped clock, the message boxes
// shown, the mouse cursor's visibility, the input system and the headless back end's test
// knobs. ResetPlatformState() gives it a new process's values; the program calls it before
// each game it plays afresh, and every test fixture calls it.
//
// Not part of it: the back end (the window and its devices: opened by the run mode, closed by
// ShutdownBackend), the termination flag (written by a signal handler), and what is made once
// per process (libcurl, fontconfig, the key tables).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/MessageBox.h"

namespace platform {

class HeadlessGraphicsDevice;
struct HeadlessInputState;
class InputSystem;

// Where the manual clock starts.
inline constexpr std::int64_t kManualClockStart = 1'000'000'000;

struct PlatformState {
  // The clock: manual (tests and replays step it) or the steady clock; the audio thread reads
  // it too. msBase is the counter at the first Milliseconds() call, -1 before it.
  std::atomic<bool> manualClock{false};
  std::atomic<std::int64_t> manualCounter{kManualClockStart};
  std::int64_t msBase = -1;

  std::vector<ShownMessage> shownMessages;

  // The headless back end's knob: device creations to refuse. The device and the input state
  // made last register themselves here and sign off when they go, so these never point at
  // something freed.
  int failDeviceCreations = 0;
  HeadlessGraphicsDevice* headlessDevice = nullptr;
  HeadlessInputState* headlessInput = nullptr;

  // Keyboard, mouse and controllers, made from the back end on first use. Last, so that it
  // goes first and its devices sign off from a state still whole.
  std::unique_ptr<InputSystem> input;
};

PlatformState& Platform();

class Backend;
enum class BackendKind;
struct GameFolders;

// What the platform holds for the whole process, across every reset: the back end and its kind
// (SelectBackend, ShutdownBackend), the folders chosen at start-up (EnterDataFolder) and the
// one-time set-up of the HTTP library.
struct PlatformProcess {
  PlatformProcess();
  ~PlatformProcess();
  std::unique_ptr<Backend> backend;
  BackendKind kind;
  std::unique_ptr<GameFolders> folders;
  std::once_flag httpReady;
};

PlatformProcess& Process();
// Back to a new process's values, the application object included. The back end stays chosen
// and open (ShutdownBackend closes it), and so does the clock's mode.
void ResetPlatformState();

}  // namespace platform
