// The controls and sound screen on the real form: reached from the options screen, slots
// captured by clicks and keys, the defaults, the volume sliders, and everything kept across a
// restart of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/VornelGUI.h"
#include "engine/VornelSound3D.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Gamepad.h"
#include "platform/PlatformState.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Controls.h"
#include "shell/screens/MenuScreens.h"
#include "support/FormFixture.h"

namespace {

// Where the screen's slots and tracks are (the panel at 70, 40).
int SlotCentreX(int slot) {
  // Slots 0 and 1 take keys and the wider slot 2 takes a pad control. The centres come out at 360,
  // 490 and 627.
  const int left[] = {300, 430, 560};
  const int width[] = {120, 120, 134};
  return left[slot] + width[slot] / 2;
}
// Rows follow the numeric values of TAction at 38 pixels each, so reordering that enumeration
// moves these clicks.
int RowCentreY(TAction action) {
  return 152 + 38 * static_cast<int>(action);
}
// 330 pixels stand for 0 to 100 percent, so one step of five is 16.5 pixels wide.
constexpr int kTrackLeft = 300, kTrackRight = 630;
constexpr int kMusicY = 390, kEffectsY = 432;

// Drives the form as a player would: input is queued, the application handles it, then menu ticks
// run, so the screen has reacted before a test looks at the result.
class ControlsScreenTest : public testsupport::FormFixture {
 protected:
  // Expects to start from the main menu. An ASSERT failing in here ends only this helper, not the
  // test that called it.
  void OpenControls() {
    MenuTicks(300);
    ClickButton(1);  // Настройки
    ASSERT_EQ(Space.ScreenState, stOptions);
    MenuTicks(40);   // the buttons slide up
    ClickButton(5);  // Управление
    ASSERT_EQ(Space.ScreenState, stControls);
    MenuTicks(2);
  }
  void ClickSlot(TAction action, int slot) {
    ClickAt(SlotCentreX(slot), RowCentreY(action));
    MenuTicks(1);
  }
  void Key(std::uint16_t key) {
    PressKey(key);
    MenuTicks(1);
  }
  // Press on the track at `fromX`, drag to `toX` over a few ticks, let go.
  void Drag(int y, int fromX, int toX) {
    platform::Clock::AdvanceSeconds(0.02);
    platform::QueueMouseMove(fromX, y);
    platform::QueueMouseButton(platform::MouseButton::Left, true, fromX, y);
    platform::Application::Instance().ProcessMessages();
    MenuTicks(1);
    for (int step = 1; step <= 4; ++step) {
      platform::Clock::AdvanceSeconds(0.02);
      // Multiplying before dividing makes the fourth step land exactly on toX, whatever the
      // integer division drops on the way.
      platform::QueueMouseMove(fromX + (toX - fromX) * step / 4, y);
      platform::Application::Instance().ProcessMessages();
      MenuTicks(1);
    }
    platform::QueueMouseButton(platform::MouseButton::Left, false, toX, y);
    platform::Application::Instance().ProcessMessages();
    MenuTicks(1);
  }
  // The program started again over the same folder: a fresh form reads controls.ini.
  void Restart() {
    // The old form is destroyed before the program state is reset and the new form is made, so two
    // forms never exist at once.
    form_.reset();
    ResetProgram();
    form_ = std::make_unique<TForm1>();
    ConnectFormEvents(*form_);
    form_->FormCreate();
  }
};

TEST_F(ControlsScreenTest, CaptureCases) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<void(TControls&)> expect;  // the defaults changed as the screen should
    const char* note;                        // a part of the note shown (UTF-8), or ""
  };
  const Case cases[] = {
      {"rebind",
       [this] {
         ClickSlot(TAction::Fire, 1);
         Key('K');
       },
       [](TControls& c) { c[TAction::Fire].Keys[1] = 'K'; }, ""},
      {"a key bound elsewhere moves with a note",
       [this] {
         ClickSlot(TAction::Fire, 0);
         Key('W');
       },
       [](TControls& c) {
         // W is the second key of Up by default. Giving it to Fire has to empty that slot, since
         // one key must not serve two actions.
         c[TAction::Fire].Keys[0] = 'W';
         c[TAction::Up].Keys[1] = 0;
       },
       "снята с действия «Вверх»"},
      {"reserved keys are refused and the slot still waits",
       [this] {
         ClickSlot(TAction::Down, 0);
         Key(platform::VK_RETURN);
         Key(platform::VK_F12);
         Key(platform::VK_BACK);
         Key('M');
       },
       [](TControls& c) { c[TAction::Down].Keys[0] = 'M'; }, ""},
      {"Esc cancels and stays on the screen",
       [this] {
         ClickSlot(TAction::Left, 0);
         Key(platform::VK_ESCAPE);
       },
       [](TControls&) {}, "Отменено"},
      {"the default bindings come back, the volumes stay",
       [this] {
         // A volume away from its default, a changed key and a changed pad control give the
         // defaults button something to restore and something to leave alone.
         Controls().MusicVolume = 40;
         ClickSlot(TAction::Left, 0);
         Key('J');
         ClickSlot(TAction::Fire, 2);
         platform::PlugPad(3);
         platform::PadButtonEvent(3, platform::PadButton::Y, true);
         platform::PadButtonEvent(3, platform::PadButton::Y, false);
         MenuTicks(1);
         ClickButton(0);  // По умолчанию
         MenuTicks(1);
       },
       [](TControls& c) { c.MusicVolume = 40; }, "по умолчанию"},
      {"the pad's B cancels a pad capture and a key capture, and stays on the screen",
       [this] {
         platform::PlugPad(3);
         // One capture waits for the pad and one for a key; B has to end both without being bound
         // itself.
         for (int slot : {2, 0}) {
           ClickSlot(TAction::Fire, slot);
           platform::PadButtonEvent(3, platform::PadButton::B, true);
           platform::PadButtonEvent(3, platform::PadButton::B, false);
           MenuTicks(1);
         }
         Key('K');  // no slot waits any more
       },
       [](TControls&) {}, "Отменено"},
      {"a pad control into the pad slot",
       [this] {
         platform::PlugPad(3);
         ClickSlot(TAction::Pause, 2);
         platform::PadButtonEvent(3, platform::PadButton::A, true);
         platform::PadButtonEvent(3, platform::PadButton::A, false);
         MenuTicks(1);
       },
       [](TControls& c) {
         // A is Fire's pad control by default, so Pause takes it over and Fire is left without
         // one.
         c[TAction::Pause].Pad = platform::PadButtonControl(platform::PadButton::A);
         c[TAction::Fire].Pad = {};
       },
       "снято с действия «Огонь»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bindings are global and the cases change them, so each round starts from the defaults, put
    // into force again.
    ResetControls();
    ApplyControls();
    OpenControls();
    c.act();
    EXPECT_EQ(Space.ScreenState, stControls);
    // The expected state is the defaults plus the case's own change. Comparing all of it also
    // catches a side effect on any other action or volume.
    TControls expected = DefaultControls();
    c.expect(expected);
    EXPECT_EQ(Controls(), expected);
    EXPECT_NE(ControlsScreenNote().find(platform::Utf8ToCp1251(c.note)), std::string::npos)
        << platform::Cp1251ToUtf8(ControlsScreenNote());
    // No slot is waiting now, so this Esc leaves the screen, whereas one pressed during a capture
    // only cancels the capture.
    Esc();
    MenuTicks(1);
    EXPECT_EQ(Space.ScreenState, stOptions) << "Esc leaves for the options screen";
    // The form is put back on the main menu by hand, because the next round's OpenControls begins
    // there.
    LeaveScreen(stOptions);
    EnterScreen(stMainMenu);
  }
}

TEST_F(ControlsScreenTest, SlidersSetTheVolumesAtOnceInStepsOfFive) {
  OpenControls();
  engine::TVornelSound3D& sound = *form_->Sound3D;
  const int middle = (kTrackLeft + kTrackRight) / 2;
  // The middle is 465, so the drag ends at 467: 167 of 330 pixels, about 50.6 percent, which
  // rounds to 50.
  Drag(kMusicY, kTrackRight, middle + 2);
  EXPECT_EQ(Controls().MusicVolume, 50);
  EXPECT_EQ(sound.MusicVolume(), 50);
  // The mouse is let go 30 pixels left of the track, and the value stops at 0 instead of going
  // below it.
  Drag(kEffectsY, kTrackRight, kTrackLeft - 30);
  EXPECT_EQ(Controls().EffectsVolume, 0);
  EXPECT_EQ(sound.EffectsVolume(), 0);
  // 330 * 33 / 100 is 108 in whole pixels, about 32.7 percent, which is nearer to 35 than to 30.
  Drag(kEffectsY, kTrackLeft, kTrackLeft + (kTrackRight - kTrackLeft) * 33 / 100);
  EXPECT_EQ(Controls().EffectsVolume, 35) << "33 % rounds to the nearest step";
  // A press beside the tracks moves nothing.
  Drag(kMusicY - 30, kTrackLeft, kTrackRight);
  // The drag ended at the right end, so the volume would be 100 had the press been taken for the
  // slider.
  EXPECT_EQ(Controls().MusicVolume, 50);
}

TEST_F(ControlsScreenTest, TypingInATextBoxSeesTheKeyboardsOwnKeys) {
  // The A key steers left; in the options' text box it is just a letter (Ф on a Russian layout)
  // and must not move the caret as the left arrow would.
  MenuTicks(300);
  ClickButton(1);  // Настройки
  ASSERT_NE(form_->EditBox, nullptr);
  form_->EditBox->Text.clear();
  form_->EditBox->CaretPos = 0;
  // Each pair is the key pressed and the CP1251 character it types. L goes first so that the caret
  // has a letter to its left when A is pressed.
  const std::pair<std::uint16_t, std::uint8_t> typed[] = {{'L', 0xC4}, {'A', 0xD4}};  // Д, Ф
  for (const auto& [key, code] : typed) {
    platform::QueueKeyDown(key);
    platform::QueueChar(code);
    platform::QueueKeyUp(key);
    platform::Application::Instance().ProcessMessages();
  }
  // Had A been turned into the left arrow, the caret would have gone back to 0 and the second
  // letter would stand before the first, giving "\xD4\xC4".
  EXPECT_EQ(form_->EditBox->Text, "\xC4\xD4");
}

TEST_F(ControlsScreenTest, BindingsAndVolumesSurviveARestartAndConfigKeepsItsLines) {
  OpenControls();
  ClickSlot(TAction::Fire, 1);
  Key('K');
  // A quarter of the track is 82 whole pixels, about 24.8 percent, which rounds to 25.
  Drag(kMusicY, kTrackRight, kTrackLeft + (kTrackRight - kTrackLeft) / 4);
  Esc();
  MenuTicks(1);
  ASSERT_EQ(Space.ScreenState, stOptions);
  // A copy taken before the restart, to compare with what the new form reads back.
  const TControls chosen = Controls();
  ASSERT_EQ(chosen.MusicVolume, 25);
  std::ifstream config("Config.cfg", std::ios::binary);
  const std::string lines(std::istreambuf_iterator<char>(config), {});
  // Bindings and volumes must not add lines to Config.cfg; it keeps the 25 it has without them.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 25);

  Restart();
  EXPECT_EQ(Controls(), chosen);
  EXPECT_EQ(form_->Sound3D->MusicVolume(), 25);
  EXPECT_EQ(form_->Sound3D->EffectsVolume(), 100);
  // K was bound to Fire above and has to come out as the space key. Equal settings alone would not
  // show that the map in use was rebuilt from them.
  EXPECT_EQ(MapKey('K', true), platform::VK_SPACE) << "the key map is the restored one";
  EXPECT_EQ(MapKey('K', false), platform::VK_SPACE);
}

}  // namespace
