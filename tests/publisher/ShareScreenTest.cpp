// The exit promotion screen: its definition file, the countdown, and the screen in the real form
// (drawn frames, clicks, the close of the window).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/VornelFont.h"
#include "engine/VornelImageList.h"
#include "platform/App.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessGraphics.h"
#include "publisher/ShareScreen.h"
#include "publisher/ShareTestFiles.h"
#include "support/FormFixture.h"
#include "support/TempDir.h"

namespace {

// Checks the promotion screen at three levels: the parsing of its definition text, the countdown
// number as a plain function, and the screen running in the real form. Definition() is the
// accepted baseline that the parsing cases alter, and WriteWdataFiles() supplies the files it
// names, so those must exist before a definition is read. The form tests drive the screen with
// pointer moves, clicks and keys, one frame at a time. Frame() turns the recorded draws into a
// string, so one comparison covers which pictures were drawn, where, in what order, and whether
// the number was there.
constexpr std::uint32_t kBackground = 0xFF102040;
constexpr std::uint32_t kButton = 0xFF00C000, kButtonHot = 0xFFFFFF00;
constexpr std::uint32_t kExit = 0xFFC00000, kExitHot = 0xFFFF00FF, kExitDisabled = 0xFF808080;

// The pictures and the shortcut a definition names, in wdata of the working directory.
void WriteWdataFiles() {
  // Picture sizes match the rectangles in Definition(): 800x600 for the field, 100x40 for the
  // shortcut button, 150x50 for the exit. The paths are relative, so the working directory must
  // already be the test's own.
  sharetest::WritePng("wdata/back.png", 800, 600, kBackground);
  sharetest::WritePng("wdata/b1.png", 100, 40, kButton);
  sharetest::WritePng("wdata/b1h.png", 100, 40, kButtonHot);
  sharetest::WritePng("wdata/exit.png", 150, 50, kExit);
  sharetest::WritePng("wdata/exith.png", 150, 50, kExitHot);
  sharetest::WritePng("wdata/exitd.png", 150, 50, kExitDisabled);
  sharetest::WriteText("wdata/site.url", "[InternetShortcut]\r\nURL=https://example.org/more\r\n");
}

// A valid definition, one line per element: a shortcut button at (10, 20) and the exit at
// (600, 500).
std::vector<std::string> Definition(const std::string& seconds = "6") {
  // Tests address these lines by zero-based index: 0 is the button count, 1 the background, 2 to 6
  // the shortcut (two rectangles, two pictures, target), 7 to 12 the exit (three rectangles, three
  // pictures), 14 the seconds, 15 the colour, 16 the font size switch and 17 the size. Inserting a
  // line shifts every later index used in the cases.
  return {"2",
          "wdata\\back.png",
          "10 20 100 40",
          "10 20 100 40",
          "wdata\\b1.png",
          "wdata\\b1h.png",
          "wdata\\site.url",
          "600 500 150 50",
          "600 500 150 50",
          "600 500 150 50",
          "wdata\\exit.png",
          "wdata\\exith.png",
          "wdata\\exitd.png",
          "400 300",
          seconds,
          "255 128 0",
          "TRUE",
          "24"};
}

// The last line gets the ending too, so the text closes with a line end.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

class ShareDefinition : public testing::Test {
 protected:
  // The body runs after dir_ has been constructed, so the directory object exists before any file
  // is written.
  ShareDefinition() { WriteWdataFiles(); }
  testsupport::TempDir dir_;
  TShareScreen screen_{nullptr, nullptr};
};

TEST_F(ShareDefinition, ValidFileGivesButtonsCountdownAndColours) {
  screen_.ReadDefinition(Join(Definition()));
  ASSERT_TRUE(screen_.HasContent);
  ASSERT_EQ(screen_.Buttons.size(), 2u);
  const TButton& shortcut = screen_.Buttons[0];
  EXPECT_TRUE(shortcut.Enabled);
  EXPECT_EQ(shortcut.Target, "wdata\\site.url");
  // The shortcut's lines name no disabled picture, so its normal one stands in.
  EXPECT_EQ(shortcut.DisabledPicture, shortcut.NormalPicture);
  EXPECT_EQ(shortcut.DisabledX, 10);
  const TButton& exit = screen_.Buttons[1];
  // The last button has no target line; "exit" marks it in place of a path.
  EXPECT_EQ(exit.Target, "exit");
  EXPECT_FALSE(exit.Enabled);
  EXPECT_EQ(exit.DisabledPicture, "wdata\\exitd.png");
  // Six seconds give (6 - 1) * 100 = 500, because the last second shown is not counted in the
  // start value.
  EXPECT_EQ(screen_.Countdown, 500);
  EXPECT_TRUE(screen_.CustomFontSize);
  EXPECT_EQ(screen_.FontSize, 24);
  EXPECT_EQ(screen_.CountColor2, 128);
}

TEST_F(ShareDefinition, EachBrokenLineLeavesTheScreenWithoutContent) {
  // Makes wdata/etc/hostname look like a path inside wdata while it resolves to /etc/hostname.
  std::filesystem::create_directory_symlink("/etc", "wdata/etc");
  sharetest::WritePng("wdata/wide.png", 2049, 1, kBackground);
  // Begins with the eight-byte PNG signature, so looking at the first bytes is not enough to
  // refuse it.
  sharetest::WriteText("wdata/damaged.png", "\x89PNG\r\n\x1a\nnot really");
  sharetest::WriteText("wdata/LOUD.URL", "[InternetShortcut]\nURL=http://example.org/\n");
  sharetest::WriteText("wdata/local.url", "[InternetShortcut]\nURL=file:///etc/hostname\n");
  // The content is that of a valid web shortcut, which leaves the .txt name as the reason for
  // refusal.
  sharetest::WriteText("wdata/notes.txt", "[InternetShortcut]\nURL=http://example.org/\n");
  // Replaces one line in a fresh copy of the valid definition, so a refused case has a single
  // cause and cases cannot affect each other.
  const auto with = [](std::size_t line, const std::string& text) {
    std::vector<std::string> lines = Definition();
    lines[line] = text;
    return Join(lines);
  };
  // With the switch at FALSE the size line is left out altogether, giving 17 lines instead of 18.
  std::vector<std::string> noFontSize = Definition();
  noFontSize[16] = "FALSE";
  noFontSize.pop_back();
  // Keeps indices 0 to 14, so the text stops right after the seconds, before the colour.
  std::vector<std::string> truncated = Definition();
  truncated.resize(15);
  std::string oneButton = "1\nwdata\\back.png\n";
  for (std::size_t line = 7; line < Definition().size(); ++line)
    oneButton += Definition()[line] + "\n";
  const struct {
    const char* name;
    std::string text;
    bool content;
  } cases[] = {
      {"crlf lines", Join(Definition(), "\r\n"), true},
      {"leading spaces", with(3, "   10 20 100 40"), true},
      {"no font size", Join(noFontSize), true},
      {"exit button only", oneButton, true},
      {"countdown above a minute is clamped", Join(Definition("100")), true},
      {"two spaces", with(3, "10  20 100 40"), false},
      {"trailing space", with(3, "10 20 100 40 "), false},
      {"not an integer", with(3, "10 20 1e2 40"), false},
      {"too few numbers", with(13, "400"), false},
      {"empty number line", with(14, ""), false},
      {"empty file name", with(4, ""), false},
      {"missing picture", with(5, "wdata\\none.png"), false},
      {"missing target", with(6, "wdata\\none.url"), false},
      {"shortcut in capitals", with(6, "wdata\\LOUD.URL"), true},
      {"target not a shortcut", with(6, "wdata\\notes.txt"), false},
      {"target a picture", with(6, "wdata\\b1.png"), false},
      {"shortcut to no web page", with(6, "wdata\\local.url"), false},
      {"end of file", Join(truncated), false},
      {"empty file", "", false},
      {"no buttons", with(0, "0"), false},
      {"too many buttons", with(0, "33"), false},
      {"countdown 0", Join(Definition("0")), false},
      {"countdown negative", Join(Definition("-3")), false},
      {"exit off the field", with(8, "700 500 150 50"), false},
      {"exit without area", with(8, "600 500 0 50"), false},
      {"up and out", with(6, "wdata\\..\\..\\etc\\hostname"), false},
      {"absolute target", with(6, "/etc/hostname"), false},
      {"drive path", with(1, "C:\\wdata\\back.png"), false},
      {"link out of the folder", with(6, "wdata\\etc\\hostname"), false},
      {"picture too wide", with(1, "wdata\\wide.png"), false},
      {"damaged picture", with(10, "wdata\\damaged.png"), false},
      {"not a picture", with(11, "wdata\\site.url"), false},
      {"font size 0", with(17, "0"), false},
  };
  // A new screen for each case keeps content accepted earlier from hiding a refusal.
  for (const auto& c : cases) {
    TShareScreen screen(nullptr, nullptr);
    screen.ReadDefinition(c.text);
    EXPECT_EQ(screen.HasContent, c.content) << c.name;
  }
  // 100 seconds are cut to 60, and (60 - 1) * 100 = 5900.
  TShareScreen clamped(nullptr, nullptr);
  clamped.ReadDefinition(Join(Definition("100")));
  EXPECT_EQ(clamped.Countdown, 5900);
}

TEST_F(ShareDefinition, FileIsReadFromWdataAndBoundedInSize) {
  screen_.LoadShareScreen();
  EXPECT_FALSE(screen_.HasContent) << "no config.ini";
  sharetest::WriteText("wdata/config.ini", Join(Definition()));
  screen_.LoadShareScreen();
  EXPECT_TRUE(screen_.HasContent);
  // The valid text still comes first, so size alone decides. The same screen had content from the
  // previous load, so this also shows that a refused load clears it.
  sharetest::WriteText("wdata/config.ini", Join(Definition()) + std::string(64 * 1024, '\n'));
  screen_.LoadShareScreen();
  EXPECT_FALSE(screen_.HasContent) << "larger than 64 KiB";
}

TEST(ShareCountdown, NumberShownCountsSecondsDown) {
  // The pairs sit on both sides of each change: the number drops when the countdown goes below a
  // multiple of 100 less 10. So 490 still shows 6 and 489 shows 5, while 90 shows 2 and 89 shows
  // 1.
  const struct {
    int countdown, shown;
  } cases[] = {{5900, 60}, {500, 6}, {499, 6}, {490, 6}, {489, 5},
               {190, 3},   {189, 2}, {90, 2},  {89, 1},  {1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TShareScreen::CountdownNumber(c.countdown), c.shown) << c.countdown;
}

// The real form with a wdata folder, from the exit confirmation on.
class ShareScreenForm : public testsupport::FormFixture {
 protected:
  // The definition is written during construction because SetUp() expects the screen to have
  // content as soon as the form has been set up.
  explicit ShareScreenForm(const std::string& seconds = "6") {
    WriteWdataFiles();
    sharetest::WriteText("wdata/config.ini", Join(Definition(seconds)));
  }
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(Space.ShareScreen->HasContent);
    EnterScreen(stExitConfirm);
    LeaveScreen(stExitConfirm);
    EnterScreen(stExitScreen);
    ASSERT_EQ(Space.ScreenState, stExitScreen);
    // Rules out an application already terminated, so that a later Closed() can be put down to the
    // test's own input.
    ASSERT_FALSE(platform::Application::Instance().Terminated());
  }
  // The pointer moved to (x, y) as the window reports it.
  void MoveTo(int x, int y) {
    // Sets the pointer's position as well as queuing the move event, and handles the event before
    // returning, so both agree by the next frame.
    platform::Headless()->SetCursorDesktopPos({x, y});
    platform::QueueMouseMove(x, y);
    platform::Application::Instance().ProcessMessages();
  }
  // The pointer moved to (x, y), one frame, then a left click there.
  void ClickOnField(int x, int y) {
    MoveTo(x, y);
    MenuTicks(1);
    ClickAt(x, y);
  }
  // One frame, as drawn: the promotion pictures with their places, then "+count" when the
  // countdown number was drawn too.
  std::string Frame() {
    platform::HeadlessGraphicsDevice* device = platform::HeadlessDevice();
    // Drops earlier draws so that the result describes exactly one tick.
    device->ClearRecords();
    MenuTicks(1);
    std::string shown;
    bool count = false;
    const engine::TImageListCollection& pictures = form_->ShareList->ImageList();
    for (const platform::RecordedDraw& draw : device->Draws()) {
      if (draw.texture && draw.texture == form_->VornelFont3->GlyphTexture()) count = true;
      for (int i = 0; i < pictures.Count(); ++i) {
        if (pictures.Items(i)->Texture.get() != draw.texture) continue;
        const std::string name = pictures.Items(i)->Name;
        // Cuts the folder off the name, "wdata\back.png" becoming "back.png"; a name without a
        // backslash stays whole, since npos + 1 is 0. Each picture ends with a space, which is why
        // expected strings without "+count" end in one.
        shown += name.substr(name.find('\\') + 1) + "@" +
                 std::to_string(static_cast<int>(std::floor(draw.vertices[0].x + 0.5f))) + "," +
                 std::to_string(static_cast<int>(std::floor(draw.vertices[0].y + 0.5f))) + " ";
      }
    }
    return shown + (count ? "+count" : "");
  }
  bool Closed() const { return platform::Application::Instance().Terminated(); }
};

TEST_F(ShareScreenForm, ShowsPicturesByStateAndClosesOnlyAfterTheCountdown) {
  sharetest::FakeXdgOpen xdgOpen(dir_.Path());
  // Sets the position without a move event; the hot picture in the next frame shows that the
  // position is enough.
  platform::Headless()->SetCursorDesktopPos({50, 40});  // over the shortcut button
  EXPECT_EQ(Frame(), "back.png@0,0 b1h.png@10,20 exitd.png@600,500 +count");

  ClickOnField(300, 100);  // outside every button
  ClickOnField(650, 520);  // the exit, still counting down
  EXPECT_FALSE(Closed());
  EXPECT_EQ(Frame(), "back.png@0,0 b1.png@10,20 exitd.png@600,500 +count");
  // Confirms that the click on the exit was refused during the countdown and not after it.
  EXPECT_GT(Space.ShareScreen->Countdown, 0);
  ClickOnField(50, 40);  // the shortcut button: its web address opens
  // WaitForLog() lingers after the first line, so the exact match also rules out a second opening.
  EXPECT_EQ(xdgOpen.WaitForLog(), "https://example.org/more\n");

  while (Space.ShareScreen->Countdown > 0) MenuTicks(1);
  // Takes the pointer off the exit, which would otherwise be drawn hot once enabled.
  MoveTo(300, 100);
  Frame();  // the frame that finds the countdown over enables the exit
  EXPECT_EQ(Frame(), "back.png@0,0 b1.png@10,20 exit.png@600,500 ");
  MoveTo(650, 520);
  EXPECT_EQ(Frame(), "back.png@0,0 b1.png@10,20 exith.png@600,500 ");
  EXPECT_FALSE(Closed());
  ClickOnField(650, 520);
  EXPECT_TRUE(Closed());
}

TEST_F(ShareScreenForm, ArrowsFrameAButtonAndEnterPressesItUntilTheMouseMoves) {
  sharetest::FakeXdgOpen xdgOpen(dir_.Path());
  // Keeps the pointer off the buttons, so a hot picture below can come from the keys alone.
  MoveTo(300, 100);           // over nothing
  PressKey(platform::VK_UP);  // the first key shows the focus, on the exit
  PressKey(platform::VK_UP);
  EXPECT_EQ(Frame(), "back.png@0,0 b1h.png@10,20 exitd.png@600,500 +count");
  PressKey(platform::VK_RETURN);
  EXPECT_EQ(xdgOpen.WaitForLog(), "https://example.org/more\n");
  MoveTo(310, 100);
  EXPECT_EQ(Frame(), "back.png@0,0 b1.png@10,20 exitd.png@600,500 +count") << "hidden";
  while (Space.ShareScreen->Countdown > 0) MenuTicks(1);
  PressKey(platform::VK_RETURN);  // shows it again, where it was
  PressKey(platform::VK_DOWN);
  Frame();  // the frame that finds the countdown over enables the exit
  EXPECT_EQ(Frame(), "back.png@0,0 b1.png@10,20 exith.png@600,500 ");
  EXPECT_FALSE(Closed());
  PressKey(platform::VK_RETURN);
  EXPECT_TRUE(Closed());
}

class ShareScreenOneSecond : public ShareScreenForm {
 protected:
  // One second gives (1 - 1) * 100 = 0, so the countdown is over from the start.
  ShareScreenOneSecond() : ShareScreenForm("1") {}
};

TEST_F(ShareScreenOneSecond, ExitWorksFromTheFirstFrame) {
  EXPECT_EQ(Space.ShareScreen->Countdown, 0);
  // ClickOnField() runs one frame before it clicks, and that frame enables the exit.
  ClickOnField(650, 520);
  EXPECT_TRUE(Closed());
}

}  // namespace
