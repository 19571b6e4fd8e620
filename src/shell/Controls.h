// The player's controls and volumes: which keys and which pad control stand for each of the
// game's actions, and the music and effects volumes, kept in controls.ini beside Config.cfg.
//
// Bindings act before the form: a key bound to an action reaches the form as the action's own
// key (a key bound to "left" arrives as the left arrow), so the game, recorded runs and the
// replay runner know only those keys and a run plays the same whatever the bindings were. Esc,
// Enter, Backspace and F12 are the menus' and the screenshot's and cannot be bound; Esc always
// also opens the quit panel. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Gamepad.h"

enum class TAction : int { Left, Right, Up, Down, Fire, Pause };
constexpr int kActionCount = 6;
constexpr int kKeySlots = 2;

struct TActionBinding {
  std::array<std::uint8_t, kKeySlots> Keys{};  // key codes, 0 = empty slot
  platform::PadControl Pad;
  friend bool operator==(const TActionBinding&, const TActionBinding&) = default;
};

struct TControls {
  std::array<TActionBinding, kActionCount> Actions;
  int MusicVolume = 100;    // 0..100 in steps of 5
  int EffectsVolume = 100;  // 0..100 in steps of 5
  friend bool operator==(const TControls&, const TControls&) = default;

  TActionBinding& operator[](TAction action) { return Actions[static_cast<int>(action)]; }
  const TActionBinding& operator[](TAction action) const {
    return Actions[static_cast<int>(action)];
  }
};

// Arrows and W A S D steer, Space and Ctrl fire; the stick steers and A fires, while the D-pad,
// B, X, Y and Start keep their usual meaning as long as they are bound to nothing else.
TControls DefaultControls();

// The key the form knows the action by.
std::uint16_t ActionKey(TAction action);
bool ReservedKey(std::uint16_t key);
// The action's name on the controls screen (Windows-1251).
std::string ActionCaption(TAction action);
// The keys that act as `action` under `controls`, in slot order: the bound ones, and N for fire
// while the fire binding is the default one and N is bound to nothing else.
std::vector<std::uint8_t> KeysOfAction(const TControls& controls, TAction action);
// A key's and a pad control's names on the screen (Windows-1251); "—" for none.
std::string KeyCaption(std::uint8_t key);
std::string PadCaption(platform::PadControl control);
// Everything that acts as `action` now, for the help: its keys (Esc first for the pause), then
// " / " and its pad control (Windows-1251); the help's "none" when no key acts.
std::string BindingCaption(const TControls& controls, TAction action);

// Binding a key or pad control to an action's slot. What the slot held is dropped; the same key
// or control bound elsewhere is taken from there (Moved, with where from).
enum class TBindResult { Bound, Moved, Reserved };
struct TBindOutcome {
  TBindResult Result = TBindResult::Bound;
  TAction From = TAction::Left;
};
TBindOutcome BindKey(TControls& controls, TAction action, int slot, std::uint8_t key);
TBindOutcome BindPad(TControls& controls, TAction action, platform::PadControl control);

// controls.ini: one `Name=value` a line. A damaged or unknown line is reported on stderr (one
// line each) and that setting keeps its default.
std::string FormatControls(const TControls& controls);
TControls ParseControls(const std::string& text);

// The program's controls (defaults until loaded).
TControls& Controls();
// Reads controls.ini from the folder of Config.cfg; a missing file keeps the defaults.
void LoadControls();
// Writes controls.ini as Config.cfg is written; false (after telling the player) on failure.
bool SaveControls();

// The key map the window applies to the keyboard, from the program's controls: a bound key
// becomes its action's key, a key the game would take for an action it is not bound to is
// swallowed, every other key passes. Keys held when the bindings change are let go as the key
// they were pressed as.
std::uint16_t MapKey(std::uint16_t key, bool down);
// Gives the window the key map and the pads the program's bindings (after a change too).
void ApplyControls();
// What waits for the next key the player presses (the controls screen's slot).
class TKeyCapture {
 public:
  virtual ~TKeyCapture() = default;
  virtual void KeyCaught(std::uint16_t key) = 0;
};
// While set, the next key pressed goes to `capture` instead of the game (its release too), once;
// nullptr ends the capture. Not owned.
void CaptureNextKey(TKeyCapture* capture);
// Back to a fresh program (tests).
void ResetControls();
