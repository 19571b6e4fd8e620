// The menus without a mouse, on the real form: every screen's buttons reached by the arrows (or
// a pad's D-pad) alone from where the focus starts, and pressed with Enter (or A); the focus
// shown only once such a key is pressed, following the mouse, and out of the way of the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "platform/RunMode.h"
#include "platform/headless/HeadlessGraphics.h"
#include "shell/Controls.h"
#include "shell/HiScores.h"
#include "shell/MenuSprites.h"
#include "shell/screens/MenuScreens.h"
#include "support/FocusWalk.h"
#include "support/FormFixture.h"

namespace {

using testsupport::FocusWalker;
using testsupport::MenuDevice;

class MenuFocusTest : public testsupport::FormFixture,
                      public testing::WithParamInterface<MenuDevice> {
 protected:
  engine::TVornelButton* Button(int slot) { return form_->Buttons[static_cast<std::size_t>(slot)]; }
  // Every widget that can take the focus is reached by the arrows from where it starts.
  void ExpectAllReachable(FocusWalker& walker, const char* screen) {
    const auto routes = walker.Routes();
    for (engine::TVornelGUIComponent* widget : walker.Focusable()) {
      EXPECT_TRUE(routes.count(widget))
          << screen << ": widget at " << widget->X << "," << widget->Y << " is out of reach";
    }
  }
  void Choose(FocusWalker& walker, engine::TVornelGUIComponent* widget, std::uint8_t state) {
    ASSERT_TRUE(walker.Choose(widget));
    MenuTicks(1);
    ASSERT_EQ(Space.ScreenState, state);
  }
};

TEST_P(MenuFocusTest, EveryScreenIsWalkedAndEveryButtonPressedWithoutTheMouse) {
  FocusWalker walker(*form_, GetParam());
  MenuTicks(300);
  // The main menu: nothing framed until the first arrow, which frames "Новая игра".
  EXPECT_FALSE(walker.Gui().FocusShown);
  walker.Press(platform::VK_UP);
  EXPECT_TRUE(walker.Gui().FocusShown);
  EXPECT_EQ(walker.Focused(), Button(0)) << "the first key moves nothing";
  EXPECT_EQ(walker.Focusable().size(), 7u);
  ExpectAllReachable(walker, "main menu");
  // Down walks the column in order and wraps round after the logo.
  for (int slot : {1, 2, 3, 4, 5, 6, 0}) {
    walker.Press(platform::VK_DOWN);
    EXPECT_EQ(walker.Focused(), Button(slot)) << "down to slot " << slot;
  }
  // The shortcuts (no file here) leave the menu as it is.
  Choose(walker, Button(4), stMainMenu);
  Choose(walker, Button(6), stMainMenu);

  // Options: the text box keeps the keys it had, and the arrows lead out of it and back.
  Choose(walker, Button(1), stOptions);
  MenuTicks(200);
  EXPECT_EQ(walker.Focused(), form_->EditBox);
  EXPECT_EQ(walker.Focusable().size(), 8u) << "the language switch is one of them";
  ExpectAllReachable(walker, "options");
  const bool sound = Space.SoundOn;
  ASSERT_TRUE(walker.Choose(Button(3)));
  EXPECT_NE(Space.SoundOn, sound) << "the sound switch pressed";
  ASSERT_TRUE(walker.Choose(Button(3)));
  EXPECT_EQ(Space.SoundOn, sound);
  ASSERT_TRUE(walker.FocusOn(form_->EditBox));
  platform::QueueChar('7');
  platform::Application::Instance().ProcessMessages();
  EXPECT_EQ(form_->EditBox->Text.back(), '7') << "typing reaches the focused box";

  // Controls: every slot, both sliders and both buttons; a slider moves by 5 % a step.
  Choose(walker, Button(5), stControls);
  MenuTicks(20);
  EXPECT_EQ(walker.Focusable().size(), 2u + 3u * kActionCount + 2u);
  ExpectAllReachable(walker, "controls");
  const int volume = Controls().MusicVolume;
  engine::TVornelGUIComponent* musicSlider = walker.Focusable()[2 + 3 * kActionCount];
  ASSERT_TRUE(walker.FocusOn(musicSlider));
  walker.Press(platform::VK_LEFT);
  walker.Press(platform::VK_LEFT);
  EXPECT_EQ(Controls().MusicVolume, std::max(volume - 10, 0));
  EXPECT_EQ(walker.Focused(), musicSlider) << "Left and Right stay on the slider";
  walker.Press(platform::VK_RIGHT);
  EXPECT_EQ(Controls().MusicVolume, std::max(volume - 10, 0) + 5);
  walker.Press(platform::VK_RETURN);
  EXPECT_EQ(Controls().MusicVolume, std::max(volume - 10, 0) + 5) << "Enter is no click on it";
  Choose(walker, Button(1), stOptions);
  walker.Press(platform::VK_ESCAPE);
  MenuTicks(1);
  ASSERT_EQ(Space.ScreenState, stMainMenu);

  // Help: the focus starts on "next" and pages on.
  MenuTicks(300);
  Choose(walker, Button(3), stHelp);
  MenuTicks(200);
  EXPECT_EQ(walker.Focused(), Button(1));
  ExpectAllReachable(walker, "help");
  walker.Press(platform::VK_RETURN);
  EXPECT_EQ(form_->HelpPage, 2);
  ASSERT_TRUE(walker.Choose(Button(2)));
  EXPECT_EQ(form_->HelpPage, 1);
  Choose(walker, Button(0), stMainMenu);

  // The table and its clearing question: the focus starts on "back", then on "Нет".
  MenuTicks(300);
  Space.HiScores[1].Name = "\xc0\xc0";
  Choose(walker, Button(2), stHiScores);
  MenuTicks(200);
  EXPECT_EQ(walker.Focused(), Button(2));
  ExpectAllReachable(walker, "high scores");
  Choose(walker, Button(0), stClearHiScores);
  MenuTicks(30);
  EXPECT_EQ(walker.Focused(), Button(1)) << "no";
  ExpectAllReachable(walker, "clear question");
  walker.Press(platform::VK_RETURN);
  MenuTicks(1);
  ASSERT_EQ(Space.ScreenState, stHiScores);
  EXPECT_EQ(Space.HiScores[1].Name, "\xc0\xc0") << "kept";
  Choose(walker, Button(0), stClearHiScores);
  MenuTicks(30);
  Choose(walker, Button(0), stHiScores);
  EXPECT_NE(Space.HiScores[1].Name, "\xc0\xc0") << "cleared";
  Choose(walker, Button(2), stMainMenu);

  // The exit question: "Нет" first, and back out with Esc (B) too.
  MenuTicks(300);
  Choose(walker, Button(5), stExitConfirm);
  MenuTicks(30);
  EXPECT_EQ(walker.Focused(), Button(1));
  ExpectAllReachable(walker, "exit question");
  walker.Press(platform::VK_RETURN);
  MenuTicks(1);
  ASSERT_EQ(Space.ScreenState, stMainMenu);
  MenuTicks(300);
  Choose(walker, Button(5), stExitConfirm);
  walker.Press(platform::VK_ESCAPE);
  MenuTicks(1);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
}

// Two widgets in one row: their middles closer than half the lower one's height.
bool SameRow(const engine::TVornelGUIComponent& a, const engine::TVornelGUIComponent& b) {
  return std::abs((2 * a.Y + a.Height) - (2 * b.Y + b.Height)) <= std::min(a.Height, b.Height);
}

// Where a player gets pressing one arrow only, over and over from where the focus stands, and
// then Left and Right along each row so met.
std::set<engine::TVornelGUIComponent*> WalkOneWay(FocusWalker& walker, std::uint16_t arrow) {
  std::set<engine::TVornelGUIComponent*> reached;
  const std::size_t count = walker.Focusable().size();
  for (std::size_t i = 0; i <= count; ++i) {
    reached.insert(walker.Focused());
    walker.Press(arrow);
  }
  std::deque<engine::TVornelGUIComponent*> queue(reached.begin(), reached.end());
  while (!queue.empty()) {
    engine::TVornelGUIComponent* from = queue.front();
    queue.pop_front();
    for (const std::uint16_t sideways : {platform::VK_LEFT, platform::VK_RIGHT}) {
      walker.Gui().SetFocusID(from->ID);
      walker.Press(sideways);
      engine::TVornelGUIComponent* to = walker.Focused();
      if (to && SameRow(*from, *to) && reached.insert(to).second) queue.push_back(to);
    }
  }
  return reached;
}

// Every screen walked by Down alone (and along the rows it meets), and by Up alone: a widget
// that only the other way leads to shows here.
TEST_P(MenuFocusTest, EveryScreenIsWalkedThroughDownwardsAndUpwards) {
  FocusWalker walker(*form_, GetParam());
  const struct {
    const char* name;
    std::uint8_t state;
    std::vector<int> path;  // the buttons chosen from the main menu, screen by screen
  } screens[] = {
      {"main menu", stMainMenu, {}},         {"options", stOptions, {1}},
      {"controls", stControls, {1, 5}},      {"help", stHelp, {3}},
      {"high scores", stHiScores, {2}},      {"clear question", stClearHiScores, {2, 0}},
      {"exit question", stExitConfirm, {5}},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    MenuTicks(300);
    for (const int slot : screen.path) {
      ASSERT_TRUE(walker.Choose(Button(slot)));
      MenuTicks(200);
    }
    ASSERT_EQ(Space.ScreenState, screen.state);
    if (!walker.Gui().FocusShown) walker.Press(platform::VK_DOWN);
    engine::TVornelGUIComponent* start = walker.Focused();
    ASSERT_NE(start, nullptr);
    for (const std::uint16_t arrow : {platform::VK_DOWN, platform::VK_UP}) {
      walker.Gui().SetFocusID(start->ID);
      const auto reached = WalkOneWay(walker, arrow);
      for (engine::TVornelGUIComponent* widget : walker.Focusable()) {
        EXPECT_TRUE(reached.count(widget))
            << (arrow == platform::VK_DOWN ? "down" : "up") << ": the widget at " << widget->X
            << "," << widget->Y << " is never reached";
      }
    }
    for (int backs = 0; Space.ScreenState != stMainMenu && backs < 3; ++backs) {
      walker.Press(platform::VK_ESCAPE);
      MenuTicks(30);
    }
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuFocusTest, testing::Values(MenuDevice::Keys, MenuDevice::Pad),
                         [](const testing::TestParamInfo<MenuDevice>& info) {
                           return std::string(testsupport::DeviceName(info.param));
                         });

class MenuFocusMouseTest : public testsupport::FormFixture {
 protected:
  // Quads drawn with the focus frame's texture in one frame of the menu.
  int FrameQuads() {
    platform::ForgetRecordedDrawing();
    MenuTicks(1);
    const engine::TImageListItem* frame = FindImage("focus");
    if (!frame) return -1;
    const auto& device =
        *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
    return static_cast<int>(
        std::count_if(device.Draws().begin(), device.Draws().end(),
                      [frame](const auto& draw) { return draw.texture == frame->Texture.get(); }));
  }
};

TEST_F(MenuFocusMouseTest, TheMouseSeesNothingNewAndTheFocusFollowsIt) {
  MenuTicks(300);
  engine::TVornelButton* hiscores = form_->Buttons[2];
  engine::TVornelButton* help = form_->Buttons[3];
  // The pointer over a button moves the focus there, unseen.
  platform::Clock::AdvanceSeconds(0.02);
  platform::QueueMouseMove(help->X + 5, help->Y + 5);
  platform::Application::Instance().ProcessMessages();
  EXPECT_EQ(form_->VornelGUI1->Current.FocusID, help->ID);
  EXPECT_EQ(FrameQuads(), 0) << "no frame with the mouse alone";
  // An arrow shows it where the pointer left it; eight quads ring the button.
  PressKey(platform::VK_DOWN);
  EXPECT_EQ(form_->VornelGUI1->Current.FocusID, help->ID);
  EXPECT_EQ(FrameQuads(), 8);
  // Moving the mouse hides it again, and a click works as ever.
  ClickAt(hiscores->X + 5, hiscores->Y + 5);
  EXPECT_FALSE(form_->VornelGUI1->FocusShown);
  MenuTicks(1);
  EXPECT_EQ(Space.ScreenState, stHiScores);
}

TEST_F(MenuFocusMouseTest, AKeyBeingBoundIsBoundAndMovesNoFocus) {
  FocusWalker walker(*form_, MenuDevice::Keys);
  MenuTicks(300);
  ASSERT_TRUE(walker.Choose(form_->Buttons[1]));
  MenuTicks(200);
  ASSERT_TRUE(walker.Choose(form_->Buttons[5]));
  MenuTicks(20);
  ASSERT_EQ(Space.ScreenState, stControls);
  // The first key slot of "fire" (row 5), pressed with Enter, waits for a key.
  engine::TVornelGUIComponent* fireKey = walker.Focusable()[2 + 3 * 4];
  ASSERT_TRUE(walker.Choose(fireKey));
  MenuTicks(1);
  EXPECT_EQ(ControlsScreenNote().find("Enter"), std::string::npos)
      << "the Enter that opened the slot is not offered to it";
  walker.Press(platform::VK_UP);
  MenuTicks(1);
  EXPECT_EQ(walker.Focused(), fireKey) << "the arrow was bound, not a move";
  EXPECT_EQ(Controls()[TAction::Fire].Keys[0], platform::VK_UP);
  EXPECT_EQ(Controls()[TAction::Up].Keys[0], 0) << "moved off up, with a note";
  walker.Press(platform::VK_DOWN);
  EXPECT_NE(walker.Focused(), fireKey) << "after the capture the arrows move the focus again";
  // Out the way a player goes: the options screen remembers that it opened the controls.
  walker.Press(platform::VK_ESCAPE);
  MenuTicks(1);
  walker.Press(platform::VK_ESCAPE);
  MenuTicks(1);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
}

}  // namespace
