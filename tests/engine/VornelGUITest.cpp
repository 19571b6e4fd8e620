// GUI manager on the headless back end: hover, press-move-release, keys, the edit box.
#include <gtest/gtest.h>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelScreen.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"

using namespace engine;
using platform::Application;

namespace {

class VornelGUITest : public testing::Test {
 protected:
  void SetUp() override {
    Application::Instance().Reset();
    platform::ShutdownBackend();
    Application::Instance().CreateMainWindow("gui", 800, 600);
    gui_.VornelBitmapFont = &font_;
    gui_.VornelScreen = &screen_;
    gui_.Attach();
    page_ = TVornelGUIList::Create(gui_);
  }
  void TearDown() override {
    Application::Instance().Reset();
    platform::ShutdownBackend();
  }

  TVornelButton* Button(int x, int y, int w, int h) {
    auto* button = page_->Add<TVornelButton>();
    button->X = x;
    button->Y = y;
    button->Width = w;
    button->Height = h;
    button->OnClick = [this](TVornelGUIComponent& sender) { clicks_.push_back(sender.ID); };
    button->OnMouseUp = [this](TVornelGUI&, TMouseButton, TShiftState, int, int) { ++mouseUps_; };
    return button;
  }

  // Mouse moves are taken at most every 10 ms: step the clock past that between moves.
  void MoveTo(int x, int y) {
    platform::Clock::AdvanceSeconds(0.011);
    platform::QueueMouseMove(x, y);
    Application::Instance().ProcessMessages();
  }
  void Press(bool down) {
    const auto& c = gui_.Current;
    platform::QueueMouseButton(platform::MouseButton::Left, down, c.MouseX, c.MouseY);
    Application::Instance().ProcessMessages();
  }
  void Char(std::uint8_t code) {
    platform::QueueChar(code);
    Application::Instance().ProcessMessages();
  }

  TComponentOwner owner_;
  TVornelScreen screen_{&owner_};
  TVornelBitmapFont font_;
  TVornelGUI gui_;
  TVornelGUIList* page_ = nullptr;
  std::vector<int> clicks_;
  int mouseUps_ = 0;
};

TEST_F(VornelGUITest, ClickNeedsPressAndReleaseOverTheSameButton) {
  TVornelButton* a = Button(100, 100, 50, 20);
  TVornelButton* b = Button(300, 100, 50, 20);
  MoveTo(120, 110);
  Press(true);
  MoveTo(320, 110);
  Press(false);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(mouseUps_, 1) << "the release over B reaches B's OnMouseUp";
  // Edges count as inside: release on the right/bottom edge still clicks.
  MoveTo(150, 120);
  Press(true);
  Press(false);
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0], a->ID);
  (void)b;
}

// The pointer rests while the pages change under it, or a press comes without a move before
// it: the press and release are hit-tested where they happen.
TEST_F(VornelGUITest, ClickCountsWithoutAMoveAfterThePageChanged) {
  const auto clickHere = [](int x, int y) {
    platform::QueueMouseButton(platform::MouseButton::Left, true, x, y);
    platform::QueueMouseButton(platform::MouseButton::Left, false, x, y);
    Application::Instance().ProcessMessages();
  };
  // A hidden button shown under the resting pointer.
  TVornelButton* shown = Button(100, 100, 50, 20);
  shown->Visible = false;
  MoveTo(120, 110);
  shown->Visible = true;
  clickHere(120, 110);
  const int shownID = shown->ID;
  ASSERT_EQ(clicks_, std::vector<int>{shownID});

  // The page replaced by one with a button where the old one was.
  page_->Destroy();
  page_ = TVornelGUIList::Create(gui_);
  TVornelButton* replacement = Button(100, 100, 50, 20);
  clickHere(120, 110);
  ASSERT_EQ(clicks_, (std::vector<int>{shownID, replacement->ID}));

  // A press somewhere the pointer was never seen moving to.
  TVornelButton* other = Button(400, 300, 40, 40);
  clickHere(410, 310);
  EXPECT_EQ(clicks_.back(), other->ID);
  EXPECT_EQ(gui_.Current.HoverID, other->ID);
}

TEST_F(VornelGUITest, MovesCloserThanTenMillisecondsAreIgnored) {
  Button(100, 100, 50, 20);
  MoveTo(10, 10);
  platform::QueueMouseMove(120, 110);  // no clock step: too soon
  Application::Instance().ProcessMessages();
  EXPECT_EQ(gui_.Current.HoverID, 0);
  MoveTo(120, 110);
  EXPECT_NE(gui_.Current.HoverID, 0);
}

TEST_F(VornelGUITest, ClicksScaleFromTheWindowToTheField) {
  TVornelButton* button = Button(400, 300, 40, 40);
  platform::Headless()->SetClientSize(1600, 1200);  // a window twice the field's size
  MoveTo(830, 630);
  EXPECT_EQ(gui_.Current.MouseX, 415);
  EXPECT_EQ(gui_.Current.HoverID, button->ID);
}

TEST_F(VornelGUITest, HiddenAndDisabledWidgetsAreNotHit) {
  TVornelButton* button = Button(100, 100, 50, 20);
  button->Visible = false;
  MoveTo(120, 110);
  EXPECT_EQ(gui_.Current.HoverID, 0);
  button->Visible = true;
  button->Enabled = false;
  MoveTo(121, 110);
  EXPECT_EQ(gui_.Current.HoverID, 0);
}

TEST_F(VornelGUITest, EnterClicksOnlyTheFocusedButtonAndKeysStillReachTheWindow) {
  TVornelButton* button = Button(100, 100, 50, 20);
  int formKeys = 0;
  platform::WindowEvents events;
  events.keyDown = [&](std::uint16_t) { ++formKeys; };
  Application::Instance().SetWindowEvents(events);
  platform::QueueKeyDown(platform::VK_RETURN);
  Application::Instance().ProcessMessages();
  EXPECT_TRUE(clicks_.empty());
  gui_.SetFocusID(button->ID);
  platform::QueueKeyDown(platform::VK_RETURN);
  Application::Instance().ProcessMessages();
  EXPECT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(formKeys, 2);
}

TEST_F(VornelGUITest, EditBoxTakesOnlyTheFontsCharactersUpToItsLength) {
  // Cyrillic and digits without Latin letters, as the game's text boxes have.
  font_.SetCharacters(std::string("0123456789 ") + "\xc0\xc1\xc2\xe0\xe1\xe2");
  auto* edit = page_->Add<TVornelEdit>();
  edit->MaxLength = 12;
  gui_.SetFocusID(edit->ID);
  Char('A');
  Char('z');
  EXPECT_EQ(edit->Text, "") << "Latin letters are refused";
  Char(0xC0);
  Char(0xE1);
  EXPECT_EQ(edit->Text, "\xc0\xe1");
  for (int i = 0; i < 11; ++i) Char('7');
  EXPECT_EQ(edit->TextLength(), 12) << "the 13th character is refused";
  Char(8);
  EXPECT_EQ(edit->TextLength(), 11);
  edit->CaretPos = 0;
  Char(8);
  EXPECT_EQ(edit->TextLength(), 11) << "Backspace at the start does nothing";
}

TEST_F(VornelGUITest, EditCaretKeysStayInsideTheText) {
  font_.SetCharacters("abc");
  auto* edit = page_->Add<TVornelEdit>();
  edit->Text = "abc";
  edit->CaretPos = 0;
  gui_.SetFocusID(edit->ID);
  const auto key = [](std::uint16_t k) {
    platform::QueueKeyDown(k);
    Application::Instance().ProcessMessages();
  };
  key(platform::VK_LEFT);
  EXPECT_EQ(edit->CaretPos, 0);
  key(platform::VK_END);
  EXPECT_EQ(edit->CaretPos, 3);
  key(platform::VK_RIGHT);
  EXPECT_EQ(edit->CaretPos, 3);
  key(platform::VK_HOME);
  key(platform::VK_DELETE);
  EXPECT_EQ(edit->Text, "bc");
}

TEST_F(VornelGUITest, ClickHandlerMayDestroyItsOwnPage) {
  TVornelButton* button = Button(100, 100, 50, 20);
  button->OnClick = [this](TVornelGUIComponent&) { page_->Destroy(); };
  MoveTo(110, 110);
  Press(true);
  Press(false);
  EXPECT_TRUE(gui_.Lists.empty());
  MoveTo(111, 110);
  EXPECT_EQ(gui_.Current.HoverID, 0);
}

}  // namespace
