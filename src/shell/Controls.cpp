// The player's bindings and volumes: defaults, binding rules, controls.ini, and the key map.
#include "shell/Controls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/App.h"
#include "platform/Encoding.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Report.h"
#include "shell/Config.h"
#include "shell/ShellState.h"
#include "text/Settings.h"
#include "text/Texts.h"

namespace {

using platform::PadButton;
using platform::PadControl;
using platform::PadStick;
using text::Text;
using text::TText;

// ReadUserFile and SaveUserFile resolve this name beside Config.cfg, and the reports use it as the
// label of their messages.
constexpr const char* kControlsFile = "controls.ini";
// A file this long is not one the game wrote.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// `fileName` is the setting's name in controls.ini, with "Pad" added for the controller line.
// `key` is the one code the game receives for the action, whatever key the player bound to it.
struct ActionInfo {
  const char* fileName;
  TText caption;
  std::uint16_t key;
};
// Rows are indexed by TAction's value and by the position in TControls::Actions, so their order
// must follow the enum. A row left out would leave a null `fileName`, which FormatControls and
// ParseControls turn into a std::string.
constexpr ActionInfo kActions[kActionCount] = {
    {"Left", TText::ActionLeft, platform::VK_LEFT},
    {"Right", TText::ActionRight, platform::VK_RIGHT},
    {"Up", TText::ActionUp, platform::VK_UP},
    {"Down", TText::ActionDown, platform::VK_DOWN},
    {"Fire", TText::ActionFire, platform::VK_SPACE},
    {"Pause", TText::ActionPause, platform::VK_ESCAPE},
};

// A file name must hold no space or comma, because ParseKeys splits there: "NumPlus" in the file,
// "Num +" on the screen. It must not begin with "Key" either, as KeyCaption takes that for a key
// without a name.
struct KeyName {
  std::uint8_t key;
  const char* fileName;
  const char* caption;        // the same in every language (UTF-8), or
  TText text = TText::Count;  // the words of the player's language
};
// Letters, digits, F1 to F11 and the number pad's digits are missing here because KeyFileName
// works their names out from the code.
constexpr KeyName kKeyNames[] = {
    {platform::VK_LEFT, "Left", nullptr, TText::KeyLeft},
    {platform::VK_RIGHT, "Right", nullptr, TText::KeyRight},
    {platform::VK_UP, "Up", nullptr, TText::KeyUp},
    {platform::VK_DOWN, "Down", nullptr, TText::KeyDown},
    {platform::VK_SPACE, "Space", nullptr, TText::KeySpace},
    {platform::VK_CONTROL, "Ctrl", "Ctrl"},
    {platform::VK_SHIFT, "Shift", "Shift"},
    {platform::VK_MENU, "Alt", "Alt"},
    {platform::VK_TAB, "Tab", "Tab"},
    {platform::VK_INSERT, "Insert", "Insert"},
    {platform::VK_DELETE, "Delete", "Delete"},
    {platform::VK_HOME, "Home", "Home"},
    {platform::VK_END, "End", "End"},
    {platform::VK_PRIOR, "PageUp", "PageUp"},
    {platform::VK_NEXT, "PageDown", "PageDown"},
    {platform::VK_MULTIPLY, "NumMultiply", "Num *"},
    {platform::VK_ADD, "NumPlus", "Num +"},
    {platform::VK_SUBTRACT, "NumMinus", "Num -"},
    {platform::VK_DECIMAL, "NumPeriod", "Num ."},
    {platform::VK_DIVIDE, "NumSlash", "Num /"},
    {platform::VK_OEM_MINUS, "Minus", "-"},
    {platform::VK_OEM_PLUS, "Equals", "="},
    {platform::VK_OEM_COMMA, "Comma", ","},
    {platform::VK_OEM_PERIOD, "Period", "."},
    {platform::VK_OEM_2, "Slash", "/"},
    {platform::VK_OEM_1, "Semicolon", ";"},
    {platform::VK_OEM_7, "Quote", "'"},
    {platform::VK_OEM_3, "Grave", "`"},
    {platform::VK_OEM_4, "LeftBracket", "["},
    {platform::VK_OEM_6, "RightBracket", "]"},
    {platform::VK_OEM_5, "Backslash", "\\"},
};

// One row gives a control both its name in controls.ini and its caption. As in KeyName, a null
// `caption` means that `text` is looked up in the player's language.
struct PadName {
  PadControl control;
  const char* fileName;
  const char* caption;        // the same in every language (UTF-8), or
  TText text = TText::Count;  // the words of the player's language
};
// This table also decides what can be bound: BindPad refuses a control that has no row here, since
// it could not be written to the file.
const PadName kPadNames[] = {
    {platform::PadButtonControl(PadButton::A), "A", nullptr, TText::PadA},
    {platform::PadButtonControl(PadButton::B), "B", nullptr, TText::PadB},
    {platform::PadButtonControl(PadButton::X), "X", nullptr, TText::PadX},
    {platform::PadButtonControl(PadButton::Y), "Y", nullptr, TText::PadY},
    {platform::PadButtonControl(PadButton::Back), "Back", "Back"},
    {platform::PadButtonControl(PadButton::Guide), "Guide", "Guide"},
    {platform::PadButtonControl(PadButton::Start), "Start", "Start"},
    {platform::PadButtonControl(PadButton::LeftStick), "LeftStickPress", nullptr,
     TText::PadLeftStickPress},
    {platform::PadButtonControl(PadButton::RightStick), "RightStickPress", nullptr,
     TText::PadRightStickPress},
    {platform::PadButtonControl(PadButton::LeftShoulder), "LeftShoulder", nullptr,
     TText::PadLeftShoulder},
    {platform::PadButtonControl(PadButton::RightShoulder), "RightShoulder", nullptr,
     TText::PadRightShoulder},
    {platform::PadButtonControl(PadButton::DpadUp), "DpadUp", nullptr, TText::PadDpadUp},
    {platform::PadButtonControl(PadButton::DpadDown), "DpadDown", nullptr, TText::PadDpadDown},
    {platform::PadButtonControl(PadButton::DpadLeft), "DpadLeft", nullptr, TText::PadDpadLeft},
    {platform::PadButtonControl(PadButton::DpadRight), "DpadRight", nullptr, TText::PadDpadRight},
    {platform::PadStickControl(PadStick::Left), "StickLeft", nullptr, TText::PadStickLeft},
    {platform::PadStickControl(PadStick::Right), "StickRight", nullptr, TText::PadStickRight},
    {platform::PadStickControl(PadStick::Up), "StickUp", nullptr, TText::PadStickUp},
    {platform::PadStickControl(PadStick::Down), "StickDown", nullptr, TText::PadStickDown},
};

// The keys MapKey holds back while no action is bound to them. Without this, a W the player took
// away from Up would still reach the game as W.
bool IsGameKey(std::uint16_t key) {
  switch (key) {
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
    case platform::VK_UP:
    case platform::VK_DOWN:
    case platform::VK_SPACE:
    case platform::VK_CONTROL:
    case platform::VK_A:
    case platform::VK_D:
    case platform::VK_W:
    case platform::VK_S:
    case platform::VK_N:
      return true;
    default:
      return false;
  }
}

// The inverse of KeyFromFileName, so each code needs a name of its own. Codes with no better name
// become "Key" and the decimal number, such as "Key200".
std::string KeyFileName(std::uint8_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  // The offset 0x6F turns VK_F1 (0x70) into 1 and F11 (0x7A) into 11. F12 is left out here, and
  // ReservedKey keeps it from being bound.
  if (key >= platform::VK_F1 && key < platform::VK_F12) return "F" + std::to_string(key - 0x6F);
  if (key >= platform::VK_NUMPAD0 && key <= platform::VK_NUMPAD0 + 9) {
    return "Num" + std::to_string(key - platform::VK_NUMPAD0);
  }
  for (const KeyName& name : kKeyNames) {
    if (name.key == key) return name.fileName;
  }
  return "Key" + std::to_string(key);
}

// 0 for a name that is no key.
std::uint8_t KeyFromFileName(const std::string& name) {
  // Trying every code through KeyFileName keeps reading and writing in step without a second
  // table. Only the name the game itself would write is accepted: "A" gives 65, while "Key65"
  // gives 0.
  for (int key = 1; key < 256; ++key) {
    if (KeyFileName(static_cast<std::uint8_t>(key)) == name) return static_cast<std::uint8_t>(key);
  }
  return 0;
}

// Empty for a control without a row. FormatControls writes that as an empty value, which
// PadFromFileName reads back as no control.
std::string PadFileName(PadControl control) {
  for (const PadName& name : kPadNames) {
    if (name.control == control) return name.fileName;
  }
  return {};
}

// An empty text is a good value that means no control. An unknown name returns false and leaves
// `control` as it was, so the default survives.
bool PadFromFileName(const std::string& text, PadControl& control) {
  if (text.empty()) {
    control = PadControl{};
    return true;
  }
  for (const PadName& name : kPadNames) {
    if (text == name.fileName) {
      control = name.control;
      return true;
    }
  }
  return false;
}

// "Left, A" or "Left A" into at most two keys; false when damaged.
bool ParseKeys(const std::string& value, std::array<std::uint8_t, kKeySlots>& keys) {
  std::string spaced = value;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream words(spaced);
  // The keys are gathered here and copied out only when the whole line is good, so a damaged line
  // never replaces half of a binding. An empty value passes and leaves both slots at 0.
  std::array<std::uint8_t, kKeySlots> parsed{};
  int count = 0;
  for (std::string word; words >> word;) {
    const std::uint8_t key = KeyFromFileName(word);
    // Refuses unknown names, keys that may not be bound and a third key. The count is tested
    // before the store below, which would otherwise run past the array.
    if (key == 0 || ReservedKey(key) || count == kKeySlots) return false;
    if (count == 1 && parsed[0] == key) return false;
    parsed[static_cast<std::size_t>(count++)] = key;
  }
  keys = parsed;
  return true;
}

// Accepts one to three digits, so std::stoi can neither throw nor overflow, and a sign or a space
// makes the value damaged. `volume` changes only on success.
bool ParseVolume(const std::string& value, int& volume) {
  if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return false;
  }
  const int number = std::stoi(value);
  if (number > 100) return false;
  // Rounds to the nearest step of 5: 52 becomes 54 / 5 * 5 = 50, 53 becomes 55 / 5 * 5 = 55, and
  // 100 stays 100.
  volume = (number + 2) / 5 * 5;
  return true;
}

void Complain(int line, const std::string& what) {
  platform::Report(kControlsFile, "line " + std::to_string(line) + ": " + what);
}

// Printable text of a line for a message: its first characters, anything but printable ASCII
// as '?'.
std::string Shown(const std::string& text) {
  std::string shown = text.substr(0, 40);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '?';
  }
  return shown;
}

}  // namespace

// The volumes are left as TControls initialises them.
TControls DefaultControls() {
  using namespace platform;
  TControls controls;
  controls[TAction::Left] = {{VK_LEFT, VK_A}, PadStickControl(PadStick::Left)};
  controls[TAction::Right] = {{VK_RIGHT, VK_D}, PadStickControl(PadStick::Right)};
  controls[TAction::Up] = {{VK_UP, VK_W}, PadStickControl(PadStick::Up)};
  controls[TAction::Down] = {{VK_DOWN, VK_S}, PadStickControl(PadStick::Down)};
  controls[TAction::Fire] = {{VK_SPACE, VK_CONTROL}, PadButtonControl(PadButton::A)};
  // Pause has no key of its own because Esc is reserved: MapKey passes it through unchanged, and
  // it is already the code the game takes for Pause.
  controls[TAction::Pause] = {{}, PadButtonControl(PadButton::Start)};
  return controls;
}

std::uint16_t ActionKey(TAction action) {
  return kActions[static_cast<int>(action)].key;
}

// Keys that can't be bound and that MapKey hands on unchanged. 0 marks an empty slot, and codes
// above 255 do not fit the byte a slot holds.
bool ReservedKey(std::uint16_t key) {
  return key == platform::VK_ESCAPE || key == platform::VK_RETURN || key == platform::VK_BACK ||
         key == platform::VK_F12 || key == 0 || key > 255;
}

std::string ActionCaption(TAction action) {
  return Text(kActions[static_cast<int>(action)].caption);
}

// The result is in Windows-1251, for the screen, and can differ from the name in the file. 0, an
// empty slot, shows as a dash.
std::string KeyCaption(std::uint8_t key) {
  if (key == 0) return platform::Utf8ToCp1251("—");
  for (const KeyName& name : kKeyNames) {
    if (name.key == key)
      return name.caption ? platform::Utf8ToCp1251(name.caption) : Text(name.text);
  }
  if (key >= platform::VK_NUMPAD0 && key <= platform::VK_NUMPAD0 + 9) {
    return "Num " + std::to_string(key - platform::VK_NUMPAD0);
  }
  const std::string name = KeyFileName(key);
  // The file's "Key200" becomes the player's word for a key code followed by "200".
  if (name.starts_with("Key")) return Text(TText::KeyCode) + name.substr(3);
  return name;
}

std::string PadCaption(PadControl control) {
  for (const PadName& name : kPadNames) {
    if (name.control == control) {
      return name.caption ? platform::Utf8ToCp1251(name.caption) : Text(name.text);
    }
  }
  return platform::Utf8ToCp1251("—");
}

// Keys come from KeysOfAction, so the extra N of the untouched fire binding is listed too. The
// default Pause reads "Esc / " and the caption of Start.
std::string BindingCaption(const TControls& controls, TAction action) {
  // Esc pauses whatever the bindings say.
  std::string line = action == TAction::Pause ? "Esc" : "";
  for (const std::uint8_t key : KeysOfAction(controls, action)) {
    line += (line.empty() ? "" : ", ") + KeyCaption(key);
  }
  if (line.empty()) line = text::Text(text::TText::HelpNoKey);
  if (controls[action].Pad.kind != PadControl::Kind::None) {
    line += " / " + PadCaption(controls[action].Pad);
  }
  return line;
}

// Keeps a key in one slot of one action: it is cleared wherever else it stands before it goes into
// the slot, whose former key is lost. Binding A to Fire's first slot takes it from Left, and the
// outcome is Moved with Left. A refused key or slot changes nothing.
TBindOutcome BindKey(TControls& controls, TAction action, int slot, std::uint8_t key) {
  if (ReservedKey(key) || slot < 0 || slot >= kKeySlots) return {TBindResult::Reserved, action};
  TBindOutcome outcome;
  for (int a = 0; a < kActionCount; ++a) {
    for (int s = 0; s < kKeySlots; ++s) {
      std::uint8_t& held = controls.Actions[a].Keys[s];
      if (held != key || (a == static_cast<int>(action) && s == slot)) continue;
      held = 0;
      // A key that only changes slots within its own action is not reported as moved.
      if (a != static_cast<int>(action)) outcome = {TBindResult::Moved, static_cast<TAction>(a)};
    }
  }
  controls[action].Keys[static_cast<std::size_t>(slot)] = key;
  return outcome;
}

// Works as BindKey does, with one control for each action. A control without a name in kPadNames
// is refused before anything changes.
TBindOutcome BindPad(TControls& controls, TAction action, PadControl control) {
  if (PadFileName(control).empty()) return {TBindResult::Reserved, action};
  TBindOutcome outcome;
  for (int a = 0; a < kActionCount; ++a) {
    if (a == static_cast<int>(action) || !(controls.Actions[a].Pad == control)) continue;
    controls.Actions[a].Pad = PadControl{};
    outcome = {TBindResult::Moved, static_cast<TAction>(a)};
  }
  controls[action].Pad = control;
  return outcome;
}

// Writes the text that ParseControls reads. Empty slots are skipped, so a key alone in the second
// slot comes back in the first after a load.
std::string FormatControls(const TControls& controls) {
  std::string text =
      "# Zvezdolom: keys (up to two an action) and a game controller's control for each action,\n"
      "# music and effects volume 0..100.\n";
  for (int a = 0; a < kActionCount; ++a) {
    const TActionBinding& binding = controls.Actions[a];
    text += std::string(kActions[a].fileName) + "=";
    bool first = true;
    for (const std::uint8_t key : binding.Keys) {
      if (key == 0) continue;
      text += (first ? "" : ", ") + KeyFileName(key);
      first = false;
    }
    text += "\n";
  }
  for (int a = 0; a < kActionCount; ++a) {
    text +=
        std::string(kActions[a].fileName) + "Pad=" + PadFileName(controls.Actions[a].Pad) + "\n";
  }
  text += "MusicVolume=" + std::to_string(controls.MusicVolume) + "\n";
  text += "EffectsVolume=" + std::to_string(controls.EffectsVolume) + "\n";
  return text;
}

// Starts from the defaults and lays the good lines over them, so a missing or damaged line costs
// only its own setting. Problems are reported and never stop the reading.
TControls ParseControls(const std::string& content) {
  TControls controls = DefaultControls();
  text::ForEachSetting(content, [&controls](const text::TSettingLine& setting) {
    const int number = setting.Number;
    if (!setting.HasValue) {
      Complain(number, "not a setting, ignored: \"" + Shown(std::string(setting.Line)) + "\"");
      return;
    }
    const std::string name(setting.Name);
    const std::string value(setting.Value);
    bool known = false;
    bool good = false;
    for (int a = 0; a < kActionCount && !known; ++a) {
      if (name == kActions[a].fileName) {
        known = true;
        good = ParseKeys(value, controls.Actions[a].Keys);
      } else if (name == std::string(kActions[a].fileName) + "Pad") {
        known = true;
        good = PadFromFileName(value, controls.Actions[a].Pad);
      }
    }
    if (name == "MusicVolume" || name == "EffectsVolume") {
      known = true;
      good =
          ParseVolume(value, name == "MusicVolume" ? controls.MusicVolume : controls.EffectsVolume);
    }
    if (!known) {
      Complain(number, "unknown setting \"" + Shown(name) + "\", ignored");
    } else if (!good) {
      Complain(number, "damaged value of " + name + ", the default kept");
    }
  });
  // A key or pad control named twice (a file edited by hand) stays with the first action.
  std::array<bool, 256> keyTaken{};
  std::vector<PadControl> padsTaken;
  // The first action is the first in kActions' order, not in the file's, and defaults count as
  // well. A file with only "Fire=Left" leaves Fire without a key, because Left still holds that
  // key by default.
  for (int a = 0; a < kActionCount; ++a) {
    for (std::uint8_t& key : controls.Actions[a].Keys) {
      if (key == 0) continue;
      if (keyTaken[key]) {
        platform::Report(kControlsFile, KeyFileName(key) + " is bound twice; " +
                                            kActions[a].fileName + " loses it");
        key = 0;
      }
      // After a loss `key` is 0 and marks entry 0, which is never tested because empty slots are
      // skipped above.
      keyTaken[key] = true;
    }
    PadControl& pad = controls.Actions[a].Pad;
    if (pad.kind == PadControl::Kind::None) continue;
    if (std::find(padsTaken.begin(), padsTaken.end(), pad) != padsTaken.end()) {
      platform::Report(kControlsFile, PadFileName(pad) + " is bound twice; " +
                                          kActions[a].fileName + "Pad loses it");
      pad = PadControl{};
    }
    padsTaken.push_back(pad);
  }
  return controls;
}

// The live bindings, not a copy. MapKey reads them at each key event, so a changed key works at
// once, but a changed pad control needs ApplyControls.
TControls& Controls() {
  return Shell().Run.Controls;
}

// The defaults go in first, so every early return leaves a complete set. Pad bindings reach the
// platform only through ApplyControls, which must follow.
void LoadControls() {
  Shell().Run.Controls = DefaultControls();
  std::string text;
  switch (ReadUserFile(kControlsFile, text, kMaxFileBytes)) {
    case UserFileRead::Missing:
      return;
    case UserFileRead::NotAFile:
      platform::Report(kControlsFile, "not a settings file, the defaults kept");
      return;
    case UserFileRead::Unreadable:
      platform::Report(kControlsFile, "cannot be read, the defaults kept");
      return;
    case UserFileRead::Read:
      break;
  }
  Shell().Run.Controls = ParseControls(text);
}

// False without writing while the player's files are kept untouched. After a failed write the
// player has already been shown why.
bool SaveControls() {
  return SaveUserFile(kControlsFile, FormatControls(Shell().Run.Controls));
}

namespace {
// The game's fire keys are three (Space, Ctrl and N) and a binding holds two: N fires as long as
// the fire binding is the one the game came with and N is bound to nothing else.
bool FiresWithN(const TControls& controls) {
  // The slots are compared in order, so Ctrl before Space already counts as a changed binding and
  // N stops firing.
  if (controls[TAction::Fire].Keys != DefaultControls()[TAction::Fire].Keys) return false;
  for (const TActionBinding& binding : controls.Actions) {
    if (std::find(binding.Keys.begin(), binding.Keys.end(), platform::VK_N) != binding.Keys.end()) {
      return false;
    }
  }
  return true;
}
}  // namespace

// Can return three keys for Fire, one more than kKeySlots, when N is added. Empty slots are left
// out.
std::vector<std::uint8_t> KeysOfAction(const TControls& controls, TAction action) {
  std::vector<std::uint8_t> keys;
  for (const std::uint8_t key : controls[action].Keys) {
    if (key != 0) keys.push_back(key);
  }
  if (action == TAction::Fire && FiresWithN(controls)) keys.push_back(platform::VK_N);
  return keys;
}

// Turns a key event into the code the game should see, or 0 to swallow it. Several keys may stand
// for one action: with Left and A held, only the first press and the last release pass, as
// `holders` goes 1, 2, 1, 0.
std::uint16_t MapKey(std::uint16_t key, bool down) {
  if (key > 255) return key;
  TKeyMapState& state = Shell().Run.KeyMap;
  if (down && state.capture) {
    state.captured[key] = true;
    TKeyCapture* capture = state.capture;
    // Cleared before the call, so KeyCaught may ask for another key without that request being
    // wiped.
    state.capture = nullptr;
    capture->KeyCaught(key);
    return 0;
  }
  // The release of a caught key is swallowed too, since the game never saw its press.
  if (!down && state.captured[key]) {
    state.captured[key] = false;
    return 0;
  }
  // A release is sent as the code its press was sent as, even if the bindings changed in between.
  // Otherwise the game would keep the old action held down.
  if (!down && state.pressedAs[key] != 0) {
    const std::uint16_t as = state.pressedAs[key];
    state.pressedAs[key] = 0;
    return --state.holders[as] > 0 ? 0 : as;
  }
  std::uint16_t as = key;
  if (!ReservedKey(key)) {
    as = 0;
    const TControls& controls = Shell().Run.Controls;
    for (int a = 0; a < kActionCount; ++a) {
      const auto& keys = controls.Actions[a].Keys;
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) as = kActions[a].key;
    }
    if (as == 0 && key == platform::VK_N && FiresWithN(controls)) as = ActionKey(TAction::Fire);
    // Still 0 here means no action wants the key. Other keys pass as themselves, while an unbound
    // game key stays 0 and is dropped.
    if (as == 0 && !IsGameKey(key)) as = key;
  }
  if (as == 0 || !down) return as;
  // A key held down repeats; a second key for the same action adds nothing the form can see.
  if (state.pressedAs[key] == as) return as;
  state.pressedAs[key] = as;
  // Counts the keys that hold this code down. The second one returns 0, since the game already has
  // the code pressed.
  return ++state.holders[as] > 1 ? 0 : as;
}

// Run again after a pad control changes: the list is built from the bindings as they stand at the
// call. Actions without a control are left out.
void ApplyControls() {
  platform::Application::Instance().SetKeyMap(MapKey);
  std::vector<platform::PadBinding> bindings;
  for (int a = 0; a < kActionCount; ++a) {
    const PadControl pad = Shell().Run.Controls.Actions[a].Pad;
    if (pad.kind != PadControl::Kind::None) bindings.push_back({pad, kActions[a].key});
  }
  platform::SetGamepadPlayBindings(std::move(bindings));
}

// The pointer is kept, not owned: the object must live until its key is caught or the request is
// replaced. Null calls the request off.
void CaptureNextKey(TKeyCapture* capture) {
  Shell().Run.KeyMap.capture = capture;
}

// Also forgets held keys and a pending capture. Neither controls.ini nor the pad bindings already
// given to the platform change here.
void ResetControls() {
  Shell().Run.Controls = DefaultControls();
  Shell().Run.KeyMap = TKeyMapState{};
}
