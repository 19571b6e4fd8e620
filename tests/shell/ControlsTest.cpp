// The player's bindings without a window: binding rules, controls.ini as text and on disk, and
// the key map the window applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "shell/Config.h"
#include "shell/Controls.h"
#include "support/TempDir.h"
#include "text/Texts.h"

namespace {

using platform::PadButton;
using platform::PadButtonControl;
using platform::PadStick;
using platform::PadStickControl;

// Letter keys are known by their upper-case character code, so the tests also pass plain literals
// such as 'W' or 'P' as keys.
constexpr std::uint8_t kA = 'A', kJ = 'J', kK = 'K';

// Each case starts from fresh defaults, makes one binding and compares the whole set with defaults
// edited by hand. A binding that also disturbed some other action would therefore fail, even with
// the right result code.
TEST(ControlsBinding, CaptureCases) {
  struct Case {
    const char* name;
    std::function<TBindOutcome(TControls&)> bind;
    TBindResult result;
    std::function<void(TControls&)> expect;  // the defaults changed as the binding should
  };
  const Case cases[] = {
      {"a free key into a slot", [](TControls& c) { return BindKey(c, TAction::Fire, 1, kK); },
       TBindResult::Bound, [](TControls& c) { c[TAction::Fire].Keys[1] = kK; }},
      {"a key of another action moves",
       [](TControls& c) { return BindKey(c, TAction::Fire, 1, kA); }, TBindResult::Moved,
       [](TControls& c) {
         // A is by default the second key of Left. A key belongs to one action at a time, so
         // giving it to Fire has to empty the slot it came from.
         c[TAction::Fire].Keys[1] = kA;
         c[TAction::Left].Keys[1] = 0;
       }},
      {"the same action's other slot moves within it",
       [](TControls& c) { return BindKey(c, TAction::Left, 0, kA); }, TBindResult::Bound,
       [](TControls& c) {
         // Left starts as {left arrow, A}. Binding A to slot 0 overwrites the arrow and empties
         // slot 1, which gives {A, 0}. No other action lost a key, so the result is Bound and not
         // Moved.
         c[TAction::Left].Keys = {kA, 0};
       }},
      {"the key already in that slot", [](TControls& c) { return BindKey(c, TAction::Up, 1, 'W'); },
       TBindResult::Bound, [](TControls&) {}},
      {"Esc is reserved",
       [](TControls& c) { return BindKey(c, TAction::Fire, 0, platform::VK_ESCAPE); },
       TBindResult::Reserved, [](TControls&) {}},
      {"Enter is reserved",
       [](TControls& c) { return BindKey(c, TAction::Pause, 0, platform::VK_RETURN); },
       TBindResult::Reserved, [](TControls&) {}},
      {"F12 is reserved",
       [](TControls& c) { return BindKey(c, TAction::Down, 1, platform::VK_F12); },
       TBindResult::Reserved, [](TControls&) {}},
      {"Backspace is reserved",
       [](TControls& c) { return BindKey(c, TAction::Down, 1, platform::VK_BACK); },
       TBindResult::Reserved, [](TControls&) {}},
      {"a pad control of another action moves",
       [](TControls& c) { return BindPad(c, TAction::Pause, PadButtonControl(PadButton::A)); },
       TBindResult::Moved,
       [](TControls& c) {
         // An action has one pad control and no slots, so Pause's former control is simply
         // replaced, while Fire, which held button A, is left with an empty one.
         c[TAction::Pause].Pad = PadButtonControl(PadButton::A);
         c[TAction::Fire].Pad = {};
       }},
      {"a free pad control",
       [](TControls& c) {
         return BindPad(c, TAction::Fire, PadButtonControl(PadButton::RightShoulder));
       },
       TBindResult::Bound,
       [](TControls& c) { c[TAction::Fire].Pad = PadButtonControl(PadButton::RightShoulder); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TControls controls = DefaultControls();
    const TBindOutcome outcome = c.bind(controls);
    EXPECT_EQ(outcome.Result, c.result);
    TControls expected = DefaultControls();
    c.expect(expected);
    // For the reserved keys the expected set is the untouched defaults: a refused binding must not
    // clear the slot it was meant for.
    EXPECT_EQ(controls, expected);
  }
  TControls controls = DefaultControls();
  // W is a default key of Up, so after the move From names Up as the action that lost it.
  EXPECT_EQ(BindKey(controls, TAction::Fire, 0, 'W').From, TAction::Up) << "says where from";
}

// What the help lists for each action: the keys that act as it (N with the default fire keys
// only), then its pad control.
TEST(ControlsBinding, BindingCaptionsNameTheKeysThatActNow) {
  // These names come from the caption functions themselves, so the cases check which keys are
  // listed, their order and the separators, not the wording of a key's name.
  const std::string space = KeyCaption(platform::VK_SPACE), ctrl = KeyCaption(platform::VK_CONTROL);
  const std::string padA = PadCaption(PadButtonControl(PadButton::A));
  struct Case {
    const char* name;
    std::function<void(TControls&)> change;
    TAction action;
    std::string caption;
  };
  const Case cases[] = {
      {"default fire: Space, Ctrl and N", [](TControls&) {}, TAction::Fire,
       space + ", " + ctrl + ", N / " + padA},
      {"fire rebound: N no longer",
       [](TControls& c) {
         // The empty second slot adds no comma. N disappears because it fires only while the fire
         // keys are the default pair.
         c[TAction::Fire].Keys = {kK, 0};
       },
       TAction::Fire, "K / " + padA},
      {"N bound to another action fires no more",
       [](TControls& c) { c[TAction::Left].Keys[1] = 'N'; }, TAction::Fire,
       space + ", " + ctrl + " / " + padA},
      {"... and acts as that action", [](TControls& c) { c[TAction::Left].Keys[1] = 'N'; },
       TAction::Left,
       KeyCaption(platform::VK_LEFT) + ", N / " + PadCaption(PadStickControl(PadStick::Left))},
      {"no key, no pad control",
       [](TControls& c) {
         // With nothing bound the caption is the "no key" text alone, without the slash that
         // otherwise sets off the pad control.
         c[TAction::Up].Keys = {0, 0};
         c[TAction::Up].Pad = {};
       },
       TAction::Up, text::Text(text::TText::HelpNoKey)},
      {"the pause: Esc always, then its own keys",
       [](TControls& c) {
         // Esc is listed although neither slot holds it: BindKey refuses it as reserved, so pause
         // cannot lose it to another action.
         c[TAction::Pause].Keys = {'P', 0};
       },
       TAction::Pause, "Esc, P / " + PadCaption(PadButtonControl(PadButton::Start))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TControls controls = DefaultControls();
    c.change(controls);
    EXPECT_EQ(BindingCaption(controls, c.action), c.caption);
  }
}

TEST(ControlsFile, RoundTripKeepsEverySetting) {
  TControls controls = DefaultControls();
  // J replaces the left arrow in slot 0 and A stays in slot 1, hence the line "Left=J, A" looked
  // for below.
  BindKey(controls, TAction::Left, 0, kJ);
  BindKey(controls, TAction::Fire, 1, platform::VK_NUMPAD0 + 5);
  BindKey(controls, TAction::Pause, 0, 'P');
  BindKey(controls, TAction::Pause, 1, 0xE2);  // a key without a name of its own
  // Up and Down get controls that point the other way, so a reader or writer that went by the
  // action's name instead of its stored control would be caught.
  BindPad(controls, TAction::Up, PadButtonControl(PadButton::DpadDown));
  BindPad(controls, TAction::Down, PadStickControl(PadStick::Up));
  // 35 comes back as written, while ParseControls turns 42 into 40, so a volume used in a round
  // trip must be one that the parser leaves alone.
  controls.MusicVolume = 35;
  // Zero is a valid volume and must not be read back as a missing value that falls to the default.
  controls.EffectsVolume = 0;
  const std::string text = FormatControls(controls);
  EXPECT_NE(text.find("Left=J, A\n"), std::string::npos) << text;
  EXPECT_NE(text.find("UpPad=DpadDown\n"), std::string::npos) << text;
  // The parser reports lines it refuses on stderr, so silence here shows that it accepts all that
  // FormatControls wrote.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseControls(text), controls);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ParseControls(FormatControls(DefaultControls())), DefaultControls());
}

TEST(ControlsFile, DamagedLinesKeepTheirDefaultsWithOneLineEach) {
  struct Case {
    const char* text;
    std::function<void(TControls&)> expect;
    int complaints;
  };
  // An empty key list is valid and unbinds the action without a complaint, but an empty volume is
  // refused. A key line with an unknown, repeated or third key is refused whole: "Fire=K, L, M"
  // does not keep K and L, it leaves the default keys.
  const Case cases[] = {
      {"Fire=K\n",
       [](TControls& c) {
         // A line sets both slots, so a single key empties the second one instead of leaving the
         // default Ctrl there.
         c[TAction::Fire].Keys = {kK, 0};
       },
       0},
      {"  Fire = K , Space \r\n",
       [](TControls& c) {
         // Blanks around the name, the equals sign and the comma are dropped, and so is the
         // carriage return of a Windows line ending.
         c[TAction::Fire].Keys = {kK, ' '};
       },
       0},
      {"Fire=\n", [](TControls& c) { c[TAction::Fire].Keys = {}; }, 0},
      {"# a comment\n\n; another\n", [](TControls&) {}, 0},
      {"Fire=Bogus\n", [](TControls&) {}, 1},
      {"Fire=K, L, M\n", [](TControls&) {}, 1},
      {"Fire=K, K\n", [](TControls&) {}, 1},
      {"Fire=Key27\n", [](TControls&) {}, 1},  // Esc by number
      {"Fire=Key999\n", [](TControls&) {}, 1},
      {"FirePad=Trigger\n", [](TControls&) {}, 1},
      {"MusicVolume=101\n", [](TControls&) {}, 1},
      {"MusicVolume=-5\n", [](TControls&) {}, 1},
      {"MusicVolume=\n", [](TControls&) {}, 1},
      {"MusicVolume=42\n", [](TControls& c) { c.MusicVolume = 40; }, 0},
      {"EffectsVolume=0\n", [](TControls& c) { c.EffectsVolume = 0; }, 0},
      {"Jump=Space\n", [](TControls&) {}, 1},
      {"no equals sign\n", [](TControls&) {}, 1},
      {"\x01\xff\x7f=\x80\n", [](TControls&) {}, 1},
      // A hand-edited file naming a key twice: the first action keeps it.
      {"Left=J\nRight=J\n",
       [](TControls& c) {
         c[TAction::Left].Keys = {kJ, 0};
         // Right's line was well formed, so it replaces the default keys; J is then taken out as a
         // duplicate, and Right ends with no key at all. The FirePad case follows the same rule:
         // Left has that stick direction by default, so Fire is left without a pad control.
         c[TAction::Right].Keys = {0, 0};
       },
       1},
      {"FirePad=StickLeft\n", [](TControls& c) { c[TAction::Fire].Pad = {}; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    const TControls parsed = ParseControls(c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    TControls expected = DefaultControls();
    c.expect(expected);
    EXPECT_EQ(parsed, expected);
    // One complaint is one line on stderr, so counting line ends counts the complaints.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.complaints) << errors;
    // The case with binary bytes must be reported without copying those bytes to the terminal.
    EXPECT_EQ(errors.find_first_of("\x01\x7f\xff"), std::string::npos) << "no control bytes";
  }
}

class ControlsFolderTest : public testing::Test {
 protected:
  // Controls() is shared by the whole process, so a binding made in one test would reach the next.
  // The folder is made before SetUp and removed after TearDown, as it is a member.
  void SetUp() override { ResetControls(); }
  void TearDown() override { ResetControls(); }
  testsupport::TempDir dir_;
};

TEST_F(ControlsFolderTest, SavedBesideConfigAndLoadedAgainWithoutTouchingConfig) {
  {
    // Binary mode keeps the line ending as it is for the comparison below, and the inner block
    // closes the file before SaveControls runs.
    std::ofstream config("Config.cfg", std::ios::binary);
    config << "untouched\r\n";
  }
  Controls().MusicVolume = 55;
  BindKey(Controls(), TAction::Fire, 0, kK);
  ASSERT_TRUE(SaveControls());
  // Back to the defaults first, so the values checked after LoadControls can have come only from
  // the disk.
  ResetControls();
  LoadControls();
  EXPECT_EQ(Controls().MusicVolume, 55);
  EXPECT_EQ(Controls()[TAction::Fire].Keys[0], kK);
  std::ifstream config("Config.cfg", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(config), {}), "untouched\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "a temporary left behind: " << entry.path();
  }
}

TEST_F(ControlsFolderTest, AFolderInPlaceOfTheFileKeepsTheDefaults) {
  // The name exists but cannot be read as a text file. Loading must say so on stderr and go on
  // with the defaults.
  std::filesystem::create_directory("controls.ini");
  testing::internal::CaptureStderr();
  LoadControls();
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Controls(), DefaultControls());
}

// The key map: what the form sees of the keyboard's keys.
TEST_F(ControlsFolderTest, KeyMapGivesTheFormTheActionsKeys) {
  BindKey(Controls(), TAction::Left, 0, kJ);  // J now steers left; the left arrow is free
  BindKey(Controls(), TAction::Fire, 1, kA);  // A moves from left to fire
  BindKey(Controls(), TAction::Pause, 0, 'P');
  struct Case {
    std::uint16_t key;
    std::uint16_t seen;
  };
  // MapKey gives the form one fixed key for an action, whichever key was pressed: the left arrow
  // for Left, Space for Fire, Esc for Pause. Zero means that the form is told nothing. N gives
  // zero because Fire's second key is now A, so its binding is no longer the default one.
  const Case cases[] = {
      {kJ, platform::VK_LEFT},
      {kA, platform::VK_SPACE},
      {'P', platform::VK_ESCAPE},
      {platform::VK_LEFT, 0},  // a game key bound to nothing
      {'N', 0},
      {'D', platform::VK_RIGHT},
      {platform::VK_ESCAPE, platform::VK_ESCAPE},
      {platform::VK_RETURN, platform::VK_RETURN},
      {platform::VK_F12, platform::VK_F12},
      {'Q', 'Q'},  // a key no action reads
  };
  // Each press is followed by its release, so no key is still held when the next case begins.
  for (const Case& c : cases) {
    EXPECT_EQ(MapKey(c.key, true), c.seen) << c.key;
    EXPECT_EQ(MapKey(c.key, false), c.seen) << c.key;
  }
}

// The game's three fire keys: Space and Ctrl in the binding's two slots, and N beside them while
// the fire binding is the default one; once fire is bound anew, N is one more free game key.
TEST_F(ControlsFolderTest, WithTheDefaultBindingsSpaceCtrlAndNFire) {
  // Each key is let go before the next is pressed. With Space still down, the first press of Ctrl
  // would give 0, since Fire would already be held.
  for (const std::uint16_t key : {std::uint16_t{platform::VK_SPACE},
                                  std::uint16_t{platform::VK_CONTROL}, std::uint16_t{'N'}}) {
    EXPECT_EQ(MapKey(key, true), platform::VK_SPACE) << key;
    EXPECT_EQ(MapKey(key, false), platform::VK_SPACE) << key;
  }
  BindKey(Controls(), TAction::Left, 1, 'N');
  EXPECT_EQ(MapKey('N', true), platform::VK_LEFT) << "N bound elsewhere is that action's";
  EXPECT_EQ(MapKey('N', false), platform::VK_LEFT);
  // Brings the default fire pair back and takes N from Left, so the next binding alone decides
  // what N does.
  ResetControls();
  // One changed slot is enough: Space still fires, yet N stops doing so.
  BindKey(Controls(), TAction::Fire, 1, 'K');
  EXPECT_EQ(MapKey('N', true), 0) << "fire bound anew: N is free";
  EXPECT_EQ(MapKey('N', false), 0);
}

TEST_F(ControlsFolderTest, KeyMapLetsGoOfAnActionWhenItsLastKeyIsLetGo) {
  // Both keys of "left" held: the form sees one press and one release.
  EXPECT_EQ(MapKey(platform::VK_LEFT, true), platform::VK_LEFT);
  // A is Left's second key. Left is already down, so this press is hidden, but the next one counts
  // as auto-repeat and passes. The arrow's release is hidden in turn, as A still holds Left; A's
  // release is the one the form sees.
  EXPECT_EQ(MapKey(kA, true), 0);
  EXPECT_EQ(MapKey(kA, true), platform::VK_LEFT) << "a held key repeats";
  EXPECT_EQ(MapKey(platform::VK_LEFT, false), 0);
  EXPECT_EQ(MapKey(kA, false), platform::VK_LEFT);
  // A key held while its binding changes is let go as what it was pressed as.
  EXPECT_EQ(MapKey(kJ, true), kJ);
  // J went down unbound and reached the form as J. If its release came as Space, the form would
  // keep J held, so the new binding counts from the next press on.
  BindKey(Controls(), TAction::Fire, 0, kJ);
  EXPECT_EQ(MapKey(kJ, false), kJ);
  EXPECT_EQ(MapKey(kJ, true), platform::VK_SPACE);
  EXPECT_EQ(MapKey(kJ, false), platform::VK_SPACE);
  // A capture takes the next press and its release.
  struct Catcher : TKeyCapture {
    std::uint16_t caught = 0;
    void KeyCaught(std::uint16_t key) override { caught = key; }
  } catcher;
  const std::uint16_t& caught = catcher.caught;
  // The catcher takes K's press in place of the form, and the release is hidden as well, so the
  // form never gets a release without its press. The catcher is passed by address and has to live
  // until the key is caught.
  CaptureNextKey(&catcher);
  EXPECT_EQ(MapKey(kK, true), 0);
  EXPECT_EQ(caught, kK);
  EXPECT_EQ(MapKey(kK, false), 0);
  EXPECT_EQ(MapKey(kK, true), kK) << "one press only";
}

}  // namespace
