// The main form on the headless back end without data: key arrays, close query, start-up
// defaults, the logo.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "game/screens/GameScreens.h"
#include "platform/App.h"
#include "platform/MessageBox.h"
#include "platform/PlatformState.h"
#include "platform/headless/HeadlessBackend.h"
#include "publisher/ShareScreen.h"
#include "shell/Config.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"
#include "shell/screens/MenuScreens.h"
#include "support/TempDir.h"

using platform::Application;

namespace {

class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The platform state and Space are shared by the whole process, so both are cleared before a
    // form is built on them. The events are connected last, since they need the form.
    platform::ResetPlatformState();
    ResetSharedState();
    RegisterMenuScreens();
    RegisterGameScreens();
    form_ = std::make_unique<TForm1>();
    ConnectFormEvents(*form_);
  }
  void TearDown() override {
    // The form goes first, before the state it was built on is reset.
    form_.reset();
    platform::ResetPlatformState();
    ResetSharedState();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(FormTest, KeyArraysFollowKeysAndKeepReleaseEdges) {
  // Queued events do nothing until ProcessMessages hands them to the form.
  platform::QueueKeyDown(platform::VK_SPACE);
  Application::Instance().ProcessMessages();
  // The arrays are indexed by key code, and 32 is Space. KeyHeld follows the key, while
  // KeyReleased is set when the key goes up.
  EXPECT_TRUE(Space.KeyHeld[32]);
  EXPECT_FALSE(Space.KeyReleased[32]);
  platform::QueueKeyDown(platform::VK_SPACE);  // auto-repeat keeps it held
  platform::QueueKeyUp(platform::VK_SPACE);
  Application::Instance().ProcessMessages();
  EXPECT_FALSE(Space.KeyHeld[32]);
  EXPECT_TRUE(Space.KeyReleased[32]);
  // The release flag stays until someone consumes it.
  platform::QueueKeyDown('A');
  Application::Instance().ProcessMessages();
  EXPECT_TRUE(Space.KeyReleased[32]);
}

TEST_F(FormTest, KeyCodesAbove255AreIgnored) {
  // 256 is the first code past the end of the arrays and 0xFFFF the largest a 16-bit code can
  // have. Both must be dropped before they are used as an index.
  form_->FormKeyDown(256);
  form_->FormKeyUp(0xFFFF);
  for (bool held : Space.KeyHeld) EXPECT_FALSE(held);
  for (bool released : Space.KeyReleased) EXPECT_FALSE(released);
}

TEST_F(FormTest, WindowClosesOnlyFromTheExitScreenWithCountdownOver) {
  form_->FormCreate();
  for (const std::uint8_t state : {2, 3, 5, 6, 7, 8, 9, 0, 12, 13, 14, 15}) {
    // The state is written directly, without entering the screen, so the loop tests the close
    // query alone.
    Space.ScreenState = state;
    platform::QueueClose();
    Application::Instance().ProcessMessages();
    EXPECT_FALSE(Application::Instance().Terminated()) << "state " << int(state);
  }
  Space.ScreenState = stExitScreen;
  // Both conditions are needed: on the exit screen a countdown of 5 still refuses the close, and 0
  // lets it through.
  Space.ShareScreen->Countdown = 5;
  platform::QueueClose();
  Application::Instance().ProcessMessages();
  EXPECT_FALSE(Application::Instance().Terminated());
  Space.ShareScreen->Countdown = 0;
  platform::QueueClose();
  Application::Instance().ProcessMessages();
  EXPECT_TRUE(Application::Instance().Terminated());
}

TEST_F(FormTest, StartWithoutConfigGivesTheDefaults) {
  form_->FormCreate();
  EXPECT_FALSE(Space.FullScreen);
  EXPECT_TRUE(Space.MusicOn);
  EXPECT_TRUE(Space.SoundOn);
  EXPECT_EQ(Space.AddInfo, "");
  EXPECT_EQ(Space.PlayerName, "");
  // The table counts from 1 to 10 and keeps its points as text.
  EXPECT_EQ(Space.HiScores[1].Points, "1000");
  EXPECT_EQ(Space.HiScores[10].Points, "100");
}

TEST_F(FormTest, LogoLastsExactly385TicksUnlessAKeySkipsIt) {
  form_->FormCreate();
  form_->FormShow();
  EXPECT_EQ(Space.ScreenState, stLogo);
  // The loop makes 384 ticks, all of which must stay on the logo; the call after it is tick 385
  // and opens the menu.
  for (int tick = 1; tick < 385; ++tick) {
    form_->VornelTimer1Timer();
    ASSERT_EQ(Space.ScreenState, stLogo) << "tick " << tick;
  }
  form_->VornelTimer1Timer();
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_EQ(Space.Lives, 3);
  EXPECT_EQ(Space.Level, 1);
}

TEST_F(FormTest, AKeySkipsWhatIsLeftOfTheLogo) {
  for (const std::uint16_t key : {platform::VK_ESCAPE, platform::VK_RETURN, platform::VK_SPACE}) {
    SCOPED_TRACE(key);
    // SetUp prepared the state for one run only, so each key gets a new form on cleared state. The
    // screens registered in SetUp are not registered again.
    form_.reset();
    platform::ResetPlatformState();
    ResetSharedState();
    form_ = std::make_unique<TForm1>();
    ConnectFormEvents(*form_);
    form_->FormCreate();
    form_->FormShow();
    for (int tick = 0; tick < 50; ++tick) form_->VornelTimer1Timer();
    ASSERT_EQ(Space.ScreenState, stLogo);
    // Setting the flag by hand stands in for a key let go. After 50 of 385 ticks the logo cannot
    // have run out, so the change on the next tick is due to the key.
    Space.KeyReleased[key] = true;
    form_->VornelTimer1Timer();
    EXPECT_EQ(Space.ScreenState, stMainMenu);
  }
}

TEST_F(FormTest, ExitConfirmationEndsTheProgramWithoutPromotionContent) {
  form_->FormCreate();
  form_->FormShow();
  // Follows the order of a confirmed exit: the question opens, closes, and the exit screen is
  // entered. With no promotion content to show, entering it ends the program at once, without a
  // further tick.
  EnterScreen(stExitConfirm);
  LeaveScreen(stExitConfirm);
  EnterScreen(stExitScreen);
  EXPECT_EQ(Space.ScreenState, stExitScreen);
  EXPECT_TRUE(Application::Instance().Terminated());
}

// A module that cannot be loaded (none here) is shown once, not again at every start of it nor
// at the shutdown, which starts each module to close it.
TEST_F(FormTest, AModuleThatFailsIsShownOnce) {
  form_->FormCreate();
  form_->FormShow();
  form_->StartMusic("menumusic");
  form_->FormDestroy();
  int shown = 0;
  for (const platform::ShownMessage& message : platform::ShownMessages()) {
    // Adds one for each message that names this module. All messages are searched, as closing down
    // may report other modules too.
    shown += message.text.find("1.xm") != std::string::npos;
  }
  EXPECT_EQ(shown, 1);
}

TEST_F(FormTest, OnlyOneTimerRunsAfterSwitchingLoops) {
  form_->FormCreate();
  form_->FormShow();
  // The idle handler has a single owner, so comparing its address with a timer's tells which loop
  // runs.
  EXPECT_EQ(Application::Instance().IdleHandlerOwner(), &form_->VornelTimer1);
  form_->SwitchToGameTimer();
  EXPECT_EQ(Application::Instance().IdleHandlerOwner(), &form_->GameTimer);
  EXPECT_FALSE(form_->VornelTimer1.Enabled());
  form_->SwitchToMenuTimer();
  EXPECT_EQ(Application::Instance().IdleHandlerOwner(), &form_->VornelTimer1);
}

TEST(RandomTest, SeededGeneratorRepeatsAndStaysInRange) {
  RandSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random(700));
  RandSeed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random(700), first[i]);
  // The upper bound is exclusive: Random(3) may give 0, 1 or 2. With so few values, a thousand
  // draws would hardly miss a bound that was off by one.
  for (int i = 0; i < 1000; ++i) {
    const int v = Random(3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
  }
  // An empty range gives 0, so callers may pass a computed range that has shrunk to nothing.
  EXPECT_EQ(Random(0), 0);
}

}  // namespace
