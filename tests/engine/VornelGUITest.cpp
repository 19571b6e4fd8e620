// GUI manager on the headless back end: hover, press-move-release, keys, the edit box.
#include <gtest/gtest.h>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelScreen.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/PlatformState.h"
#include "platform/headless/HeadlessBackend.h"

using namespace engine;
using platform::Application;

namespace {

class VornelGUITest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetPlatformState();
    platform::ShutdownBackend();
    Application::Instance().CreateMainWindow("gui", 800, 600);
    gui_.VornelBitmapFont = &font_;
    gui_.VornelScreen = &screen_;
    gui_.Attach();
    page_ = TVornelGUIList::Create(gui_);
  }
  void TearDown() override {
    platform::ResetPlatformState();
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

TEST_F(VornelGUITest, EnterPressesTheFocusedButtonOnceTheFocusShowsAndKeepsThePressAndRelease) {
  Button(100, 100, 50, 20);
  TVornelButton* lower = Button(100, 200, 50, 20);
  std::vector<std::uint16_t> formKeys;
  platform::WindowEvents events;
  std::vector<std::uint16_t> formReleases;
  events.keyDown = [&](std::uint16_t key) { formKeys.push_back(key); };
  events.keyUp = [&](std::uint16_t key) { formReleases.push_back(key); };
  Application::Instance().SetWindowEvents(events);
  const auto tap = [](std::uint16_t key) {
    platform::QueueKeyDown(key);
    platform::QueueKeyUp(key);
    Application::Instance().ProcessMessages();
  };
  // The first key only shows the focus, on the top button.
  tap(platform::VK_RETURN);
  EXPECT_TRUE(gui_.FocusShown);
  EXPECT_TRUE(clicks_.empty());
  tap(platform::VK_DOWN);
  EXPECT_EQ(gui_.Current.FocusID, lower->ID);
  tap(platform::VK_SPACE);
  EXPECT_EQ(clicks_, std::vector<int>{lower->ID});
  // Held, it repeats: one press all the same.
  platform::QueueKeyDown(platform::VK_RETURN);
  platform::QueueKeyDown(platform::VK_RETURN);
  Application::Instance().ProcessMessages();
  EXPECT_EQ(clicks_.size(), 2u);
  // The window saw the arrow and other keys, never a press a button took.
  tap('A');
  EXPECT_EQ(formKeys, (std::vector<std::uint16_t>{platform::VK_DOWN, 'A'}));
  EXPECT_EQ(formReleases, (std::vector<std::uint16_t>{platform::VK_DOWN, 'A'}))
      << "nor its release";
}

TEST_F(VornelGUITest, ArrowsSkipHiddenAndDisabledButtonsAndTheMouseMovesTheFocusUnseen) {
  TVornelButton* a = Button(100, 100, 50, 20);
  TVornelButton* hidden = Button(100, 150, 50, 20);
  TVornelButton* disabled = Button(100, 200, 50, 20);
  TVornelButton* b = Button(100, 250, 50, 20);
  hidden->Visible = false;
  disabled->Enabled = false;
  const auto down = [] {
    platform::QueueKeyDown(platform::VK_DOWN);
    platform::QueueKeyUp(platform::VK_DOWN);
    Application::Instance().ProcessMessages();
  };
  down();
  down();
  EXPECT_EQ(gui_.Current.FocusID, b->ID);
  down();
  EXPECT_EQ(gui_.Current.FocusID, a->ID) << "past the last it wraps to the first";
  MoveTo(110, 260);
  EXPECT_EQ(gui_.Current.FocusID, b->ID);
  EXPECT_FALSE(gui_.FocusShown);
}

// Layouts of the menus: a column, a row, a grid and a column beside an odd one out.
TEST(NearestInDirection, PicksTheNearestAheadAndWrapsToTheFarthestBehind) {
  const std::vector<TRect> column = {{0, 0, 100, 40}, {10, 60, 90, 100}, {0, 120, 120, 160}};
  const std::vector<TRect> row = {{0, 0, 60, 40}, {70, 1, 130, 41}, {140, 0, 200, 40}};
  // Two rows of three, and one wide thing under the middle.
  const std::vector<TRect> grid = {{0, 0, 100, 30},   {130, 0, 230, 30},  {260, 0, 360, 30},
                                   {0, 40, 100, 70},  {130, 40, 230, 70}, {260, 40, 360, 70},
                                   {50, 90, 310, 110}};
  // A column and, lower down to the left, the odd one out.
  const std::vector<TRect> menu = {{400, 0, 600, 50}, {400, 60, 600, 110}, {0, 100, 120, 180}};
  // A button under a wide slider, with a narrow slot further up whose middle is more in line.
  const std::vector<TRect> slider = {{0, 0, 300, 20}, {360, -100, 420, -80}, {250, 60, 350, 100}};
  const struct {
    const char* what;
    const std::vector<TRect>& rects;
    int from, dx, dy, expected;
  } cases[] = {
      {"column down", column, 0, 0, 1, 1},
      {"column up", column, 2, 0, -1, 1},
      {"column wraps down", column, 2, 0, 1, 0},
      {"column wraps up", column, 0, 0, -1, 2},
      {"column has no sideways", column, 1, 1, 0, -1},
      {"row right", row, 0, 1, 0, 1},
      {"row wraps right", row, 2, 1, 0, 0},
      {"a row has no up", row, 1, 0, -1, -1},
      {"grid down keeps the column", grid, 2, 0, 1, 5},
      {"grid up keeps the column", grid, 4, 0, -1, 1},
      {"grid down to the wide one", grid, 5, 0, 1, 6},
      {"wide one up to the nearest", grid, 6, 0, -1, 4},
      {"wide one wraps down to the top row's middle", grid, 6, 0, 1, 1},
      {"grid left", grid, 5, -1, 0, 4},
      {"up to the wide slider right above", slider, 2, 0, -1, 0},
      {"down off the column's end to the odd one", menu, 1, 0, 1, 2},
      {"up off the column's top back round to the odd one", menu, 0, 0, -1, 2},
      {"no such rect", grid, 9, 1, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestInDirection(c.rects, c.from, c.dx, c.dy), c.expected) << c.what;
  }
}

TEST_F(VornelGUITest, ArrowsPickTheTextLetterByLetterInAlphabeticalOrder) {
  // Out of order on purpose, with "Ё" (0xA8) that belongs after "Е" (0xC5).
  font_.SetCharacters(std::string("\xc5\xa8 B0A\xc0"));
  auto* edit = page_->Add<TVornelEdit>();
  edit->MaxLength = 3;
  edit->LetterPicking = true;
  gui_.SetFocusID(edit->ID);
  std::string seen;
  const auto key = [&](std::uint16_t k) {
    platform::QueueKeyDown(k);
    platform::QueueKeyUp(k);
    Application::Instance().ProcessMessages();
    seen += edit->Text + "|";
  };
  key(platform::VK_UP);     // a new letter starts at the first letter
  key(platform::VK_UP);     // B
  key(platform::VK_DOWN);   // A
  key(platform::VK_DOWN);   // 0
  key(platform::VK_RIGHT);  // onto the place of a new letter
  key(platform::VK_DOWN);   // which starts at the end of the set going down: Ё
  key(platform::VK_DOWN);   // Е
  key(platform::VK_RIGHT);
  key(platform::VK_UP);     // А, the alphabet of the letter before it; the text is full
  key(platform::VK_RIGHT);  // no place for a fourth
  key(platform::VK_UP);     // Е
  key(platform::VK_LEFT);
  key(platform::VK_LEFT);
  key(platform::VK_LEFT);  // stops at the first
  key(platform::VK_DOWN);  // 0 -> space, then wraps to the end
  key(platform::VK_DOWN);
  EXPECT_EQ(seen,
            "A|B|A|0|0|0\xa8|0\xc5|0\xc5|0\xc5\xc0|0\xc5\xc0|0\xc5\xc5|0\xc5\xc5|0\xc5\xc5|"
            "0\xc5\xc5| \xc5\xc5|\xa8\xc5\xc5|");
  EXPECT_EQ(gui_.Current.FocusID, edit->ID) << "the arrows stay with the text";
  // An empty text begins in the alphabet the screen asks for.
  for (const char first : {'A', '\xc0'}) {
    edit->Text.clear();
    edit->CaretPos = 0;
    edit->FirstLetter = first;
    seen.clear();
    key(platform::VK_UP);
    EXPECT_EQ(seen, std::string(1, first) + "|");
  }
  // Typing goes back to adding at the end, as ever.
  EXPECT_TRUE(edit->PickingLetters);
  Char('A');
  EXPECT_FALSE(edit->PickingLetters);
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

TEST_F(VornelGUITest, EditBoxRefusesACharacterThatWouldRunPastItsEdge) {
  // Narrow "i" (2 px) and wide "W" (10 px): 40 px of room between the margins.
  font_.SetCharacters("iW");
  font_.GlyphSize[0].Width = 2;
  font_.GlyphSize[1].Width = 10;
  auto* edit = page_->Add<TVornelEdit>();
  edit->Width = 50;
  edit->TextMargin = 5;
  edit->MaxLength = 12;
  edit->LetterPicking = true;
  gui_.SetFocusID(edit->ID);
  for (int i = 0; i < 5; ++i) Char('W');
  EXPECT_EQ(edit->Text, "WWWW") << "the fifth W would not fit";
  Char('i');
  EXPECT_EQ(edit->Text, "WWWW");
  const auto key = [](std::uint16_t k) {
    platform::QueueKeyDown(k);
    platform::QueueKeyUp(k);
    Application::Instance().ProcessMessages();
  };
  key(platform::VK_UP);  // picking starts on the place of a new character: none fits
  EXPECT_EQ(edit->Text, "WWWW");
  edit->Text = "WWWii";
  edit->CaretPos = 4;
  key(platform::VK_UP);  // a W in the last place would not fit: it stays an i
  EXPECT_EQ(edit->Text, "WWWii");
  EXPECT_LE(2 * edit->TextMargin + font_.TextWidth(edit->Text), edit->Width);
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
