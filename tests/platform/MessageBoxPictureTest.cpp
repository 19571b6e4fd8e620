// Message boxes on the game's fonts: the text wraps to the box without losing a letter, keeps
// its own line breaks, and the buttons give the answers of their kind where they are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Encoding.h"
#include "platform/MessageBoxPicture.h"
#include "platform/Text.h"

namespace {

using platform::MessageBoxPicture;
using platform::MessageButtons;
using platform::MessageIcon;

// The text without its spaces and line breaks: wrapping may only move those.
std::string Letters(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

TEST(MessageBoxPicture, TextWrapsWithinTheBoxAndKeepsEveryLetter) {
  const std::string sentence = platform::Utf8ToCp1251(
      "Игра установлена не полностью или её файлы повреждены, переустановите игру, "
      "и всё снова заработает как прежде, со всеми уровнями и таблицей рекордов.");
  const std::string word(200, '\xc6');  // one "word" far wider than any box
  std::string error;
  const auto font =
      platform::Font::Open("Verdana", platform::FontHeightForPoints(10), {}, true, &error);
  ASSERT_TRUE(font) << error;
  struct Case {
    const char* what;
    std::string text;
    std::size_t minLines;
  } cases[] = {
      {"short", "OK?", 1},
      {"long sentence", sentence, 2},
      {"word wider than the box", word, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MessageBoxPicture picture(c.text, MessageButtons::Ok, MessageIcon::Error);
    ASSERT_TRUE(picture.Valid());
    EXPECT_GE(picture.Lines().size(), c.minLines);
    std::string shown;
    for (const std::string& line : picture.Lines()) {
      EXPECT_LE(font->TextWidth(line), 520) << line;
      EXPECT_LE(font->TextWidth(line), picture.Width());
      shown += line;
    }
    EXPECT_EQ(Letters(shown), Letters(c.text));
  }
  // The text's own breaks stay, a blank line included; a break at the end adds no line.
  const MessageBoxPicture broken("one\n\ntwo\n", MessageButtons::Ok, MessageIcon::None);
  EXPECT_EQ(broken.Lines(), (std::vector<std::string>{"one", "", "two"}));
}

TEST(MessageBoxPicture, ButtonsAnswerWhereTheyAreDrawn) {
  struct Case {
    MessageButtons buttons;
    std::vector<int> answers;
  } cases[] = {
      {MessageButtons::Ok, {platform::IDOK}},
      {MessageButtons::OkCancel, {platform::IDOK, platform::IDCANCEL}},
      {MessageButtons::YesNo, {platform::IDYES, platform::IDNO}},
  };
  for (const Case& c : cases) {
    const MessageBoxPicture picture("?", c.buttons, MessageIcon::None);
    ASSERT_EQ(picture.Buttons().size(), c.answers.size());
    EXPECT_EQ(picture.Buttons()[picture.ReturnButton()].result, c.answers.front());
    EXPECT_EQ(picture.Buttons()[picture.EscapeButton()].result, c.answers.back());
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      const platform::Rect& r = picture.Buttons()[i].rect;
      EXPECT_EQ(picture.Buttons()[i].result, c.answers[i]);
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= picture.Width() &&
                  r.bottom <= picture.Height());
      EXPECT_EQ(picture.ButtonAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2}),
                static_cast<int>(i));
      EXPECT_EQ(picture.ButtonAt({r.left - 1, r.top}), -1) << "the gap left of a button";
    }
    EXPECT_EQ(picture.ButtonAt({2, 2}), -1);
    // The focus frame shows which button Return presses.
    if (c.answers.size() > 1) {
      EXPECT_NE(picture.Render(0), picture.Render(1));
    }
  }
}

}  // namespace
