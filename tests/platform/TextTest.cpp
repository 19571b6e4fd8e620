// System fonts: the game's faces resolve to families with Cyrillic letters, letters missing from a
// family come from another font, and sizes, widths and drawing follow GDI's conventions.
#include <gtest/gtest.h>

#include <climits>
#include <numeric>

#include "platform/Encoding.h"
#include "platform/Text.h"
#include "support/Cp1251.h"

namespace {

// Every unit test sees the game's own font configuration from the source tree.
class FontConfigEnvironment : public testing::Environment {
 public:
  // gtest calls this once before the first test, so a test that switches the configuration must
  // put this file back itself.
  void SetUp() override { platform::SetFontConfigFile(ZV_SOURCE_DIR "/data/fonts.conf"); }
};
// Runs during static initialization, before the tests start. gtest takes ownership of the
// environment, so nothing here may delete it; the variable exists just to make the call happen.
[[maybe_unused]] testing::Environment* const kFontEnvironment =
    testing::AddGlobalTestEnvironment(new FontConfigEnvironment);

// Converts points to a pixel height and opens the face. A failure is recorded with the face name
// but null is still returned, so callers assert on the pointer before using it.
std::shared_ptr<platform::Font> OpenPoints(const char* face, int points,
                                           platform::FontStyle style = {},
                                           bool antialiased = true) {
  std::string error;
  auto font =
      platform::Font::Open(face, platform::FontHeightForPoints(points), style, antialiased, &error);
  EXPECT_TRUE(font) << face << ": " << error;
  return font;
}

// Total coverage of a glyph, used to compare weights and to detect blank glyphs. The 0L start
// makes the sum a long, wide enough for many values of up to 255.
long InkOf(const platform::GlyphImage& glyph) {
  return std::accumulate(glyph.coverage.begin(), glyph.coverage.end(), 0L);
}

TEST(TextMetrics, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  // Worked cases: 16 * 96 / 72 = 21.33 gives 21, 3 / 2 = 1.5 gives 2, and 14 / -4 = -3.5 gives -4.
  // A zero divisor and a result too large for an int both give -1.
  const Case cases[] = {{10, 96, 72, 13}, {16, 96, 72, 21}, {20, 96, 72, 27},
                        {45, 96, 72, 60}, {3, 1, 2, 2},     {-3, 1, 2, -2},
                        {5, 1, 0, -1},    {7, 2, -4, -4},   {INT_MAX, 96, 72, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
  // 16 points are 21 pixels at 96 dots per inch; the minus sign asks for an em height, not a cell
  // height.
  EXPECT_EQ(platform::FontHeightForPoints(16), -21);
}

TEST(TextMapping, EveryGameFaceResolvesToItsCyrillicFamily) {
  // Checked first, because under another configuration the families below would depend on the
  // fonts of the machine.
  ASSERT_EQ(platform::ActiveFontConfigFile(), ZV_SOURCE_DIR "/data/fonts.conf");
  struct Case {
    const char* face;
    const char* family;
  };
  const Case cases[] = {{"verdana", "DejaVu Sans"},    {"Verdana", "DejaVu Sans"},
                        {"Arial", "Liberation Sans"},  {"Impact", "PT Sans Narrow"},
                        {"Friday13", "TriodPostnaja"}, {"DS Crystal", "Jura"}};
  // Cp yields one byte per letter, which is what lets the loop below walk the string char by char.
  const std::string cyrillic =
      Cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  for (const Case& c : cases) {
    auto font = OpenPoints(c.face, 16);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FamilyName(), c.family) << c.face;
    // The chosen family itself draws every Russian letter and every digit: no box, no fallback.
    for (char letter : cyrillic + "0123456789") {
      // Russian letters lie above 127 and would be negative where char is signed, so they are cast
      // before use as codes.
      const auto code = static_cast<std::uint8_t>(letter);
      EXPECT_TRUE(font->Glyph(code).found) << c.face << " code " << int{code};
      EXPECT_EQ(font->FamilyOf(code), c.family) << c.face << " code " << int{code};
      // A glyph can be found and still be blank, so its ink is checked as well.
      EXPECT_GT(InkOf(font->Glyph(code)), 0) << c.face << " code " << int{code};
    }
  }
}

TEST(TextMapping, ImpactIsHeavyWithoutAskingForBold) {
  auto impact = OpenPoints("Impact", 30);
  auto narrow = OpenPoints("PT Sans Narrow", 30);
  ASSERT_TRUE(impact && narrow);
  const auto code = static_cast<std::uint8_t>(Cp("Ш")[0]);
  // Impact resolves to PT Sans Narrow, so the extra weight has to come from the mapping: more than
  // 1.25 times the ink at the same size.
  EXPECT_GT(InkOf(impact->Glyph(code)), InkOf(narrow->Glyph(code)) * 5 / 4);
}

TEST(TextMapping, MissingLetterComesFromAnotherFontAndUnknownFacesStillDrawCyrillic) {
  auto friday = OpenPoints("Friday13", 30);
  ASSERT_TRUE(friday);
  for (const char* sign : {"©", "±"}) {
    const auto code = static_cast<std::uint8_t>(Cp(sign)[0]);
    EXPECT_TRUE(friday->Glyph(code).found) << sign;
    EXPECT_GT(InkOf(friday->Glyph(code)), 0) << sign;
    EXPECT_FALSE(friday->FamilyOf(code).empty());
    // The letter must be drawn, yet by another family than the one the face maps to.
    EXPECT_NE(friday->FamilyOf(code), "TriodPostnaja") << sign;
  }
  auto unknown = OpenPoints("No Such Face 1234", 12);
  ASSERT_TRUE(unknown);
  const auto zhe = static_cast<std::uint8_t>(Cp("Ж")[0]);
  EXPECT_TRUE(unknown->Glyph(zhe).found);
  EXPECT_GT(InkOf(unknown->Glyph(zhe)), 0);
}

TEST(TextMetrics, HeightsFollowCreateFont) {
  // A negative height is the em: Liberation Sans capitals are 0.716 em tall.
  auto arial = platform::Font::Open("Arial", -21, {});
  ASSERT_TRUE(arial);
  EXPECT_EQ(arial->PixelSize(), 21);
  // At 21 pixels the ascent is 1854 / 2048 * 21 = 19.01 and the descent 434 / 2048 * 21 = 4.45,
  // reported as 19 and 4, which add up to the height of 23.
  EXPECT_EQ(arial->Ascent(), 19);  // usWinAscent 1854 / 2048 em
  EXPECT_EQ(arial->Descent(), 4);  // usWinDescent 434 / 2048 em
  EXPECT_EQ(arial->Height(), 23);
  EXPECT_NEAR(arial->Glyph('H').height, 15, 1);
  // `top` counts down from the top of the cell, so a letter standing on the baseline ends exactly
  // at the ascent.
  EXPECT_EQ(arial->Glyph('H').top + arial->Glyph('H').height, arial->Ascent());
  // A positive height is the whole cell.
  auto byCell = platform::Font::Open("Arial", 23, {});
  ASSERT_TRUE(byCell);
  // The reverse of the case above: the cell is (1854 + 434) / 2048 = 1.117 em, and 23 / 1.117 =
  // 20.6 gives an em of 21.
  EXPECT_EQ(byCell->PixelSize(), 21);
  EXPECT_EQ(byCell->Height(), 23);
  // Absurd heights (a damaged setting) are held to a sane size in both directions.
  for (int height : {-100000, 100000, INT_MAX, -INT_MAX}) {
    auto huge = platform::Font::Open("Arial", height, {});
    ASSERT_TRUE(huge) << height;
    EXPECT_LE(huge->PixelSize(), 1024) << height;
    EXPECT_TRUE(huge->Glyph('W').found);
  }
  // Zero is a default size, not an empty font.
  auto byDefault = platform::Font::Open("Arial", 0, {});
  ASSERT_TRUE(byDefault);
  EXPECT_GT(byDefault->Height(), 10);
}

TEST(TextMetrics, WidthIsTheSumOfAdvancesAndControlCodesTakeNoRoom) {
  auto font = OpenPoints("DS Crystal", 16);
  ASSERT_TRUE(font);
  const std::string text = Cp("Очки: 120");
  int sum = 0;
  // Widths are plain sums with no kerning, so text can be measured one character at a time.
  for (char c : text) sum += font->Advance(static_cast<std::uint8_t>(c));
  EXPECT_EQ(font->TextWidth(text), sum);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(font->TextWidth(""), 0);
  // TextWidth neither breaks lines nor expands tabs; a caller that wants either must do it before
  // measuring.
  EXPECT_EQ(font->TextWidth("\r\n\t"), 0);
  EXPECT_EQ(font->Advance(0x98), 0);  // the one code without a letter
  EXPECT_GT(font->Advance(' '), 0);
  EXPECT_EQ(InkOf(font->Glyph(' ')), 0);
}

TEST(TextMetrics, SameRequestSharesOneFontAndFaceNamesIgnoreCase) {
  auto a = OpenPoints("Verdana", 10);
  auto b = OpenPoints("verdana", 10);
  auto c = OpenPoints("verdana", 11);
  // The pointers themselves are compared: equal requests share one object, and one point more
  // gives another.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
}

TEST(TextRaster, PlainQualityHasTwoLevelsAntialiasedHasMore) {
  auto plain = OpenPoints("Arial", 20, {}, false);
  auto smooth = OpenPoints("Arial", 20, {}, true);
  ASSERT_TRUE(plain && smooth);
  const auto& p = plain->Glyph('O');
  const auto& s = smooth->Glyph('O');
  ASSERT_FALSE(p.coverage.empty());
  // Without antialiasing a pixel is fully on or off; the smooth font must have at least one value
  // in between.
  EXPECT_TRUE(std::all_of(p.coverage.begin(), p.coverage.end(),
                          [](std::uint8_t v) { return v == 0 || v == 255; }));
  EXPECT_TRUE(std::any_of(s.coverage.begin(), s.coverage.end(),
                          [](std::uint8_t v) { return v > 0 && v < 255; }));
}

TEST(TextRaster, SyntheticStylesWhereTheFamilyHasNone) {
  // TriodPostnaja has one weight and no italic: bold thickens, italic slants.
  auto regular = OpenPoints("Friday13", 30);
  // Bit 1 asks for bold and bit 2 for italic.
  auto bold = OpenPoints("Friday13", 30, platform::FontStyle::FromBits(1));
  auto italic = OpenPoints("Friday13", 30, platform::FontStyle::FromBits(2));
  ASSERT_TRUE(regular && bold && italic);
  const auto code = static_cast<std::uint8_t>(Cp("Н")[0]);
  // Bold must add over a tenth more ink; the slant below shows as a wider glyph.
  EXPECT_GT(InkOf(bold->Glyph(code)), InkOf(regular->Glyph(code)) * 11 / 10);
  EXPECT_GT(italic->Glyph(code).width, regular->Glyph(code).width);
}

TEST(TextRaster, DrawPutsInkInTheCellAndDecorationsAcrossTheAdvance) {
  // Bits 4 and 8 ask for underline and strike-out together.
  auto font = OpenPoints("Arial", 12, platform::FontStyle::FromBits(4 | 8));
  ASSERT_TRUE(font);
  const std::string text = Cp("Ж ж");
  const int width = font->TextWidth(text);
  // A margin of 10 pixels on each side catches ink that strays out of the cell.
  platform::CoverageBitmap bitmap(width + 20, font->Height() + 20);
  font->Draw(bitmap, 10, 10, text);
  long inside = 0, outside = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // The right and bottom edges are exclusive: a cell 30 wide covers columns 10 to 39.
      const bool inCell = x >= 10 && x < 10 + width && y >= 10 && y < 10 + font->Height();
      (inCell ? inside : outside) += bitmap.At(x, y);
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
  // The underline runs unbroken under the space too.
  const int underlineRow = 10 + font->Underline().top;
  for (int x = 10; x < 10 + width; ++x) EXPECT_EQ(bitmap.At(x, underlineRow), 255) << x;
  const int strikeRow = 10 + font->StrikeOut().top;
  // This point is one pixel into the space, where no letter leaves ink, so full coverage must come
  // from the strike-out line.
  EXPECT_EQ(bitmap.At(10 + font->Advance(text[0]) + 1, strikeRow), 255);
  EXPECT_LT(font->StrikeOut().top, font->Underline().top);

  // An opaque background wipes what lay under each character's cell.
  platform::CoverageBitmap under(width + 20, font->Height() + 20);
  // 200 is neither blank nor full coverage, so both wiped and untouched pixels can be told apart.
  under.Fill(0, 0, under.width, under.height, 200);
  auto plain = OpenPoints("Arial", 12);
  // A space has no ink, so the zero below can come from the opaque background alone. The two
  // neighbours that keep 200 show that the wipe stops at the edges of the character's cell.
  plain->Draw(under, 10, 10, " ", true);
  EXPECT_EQ(under.At(10, 10), 0);
  EXPECT_EQ(under.At(9, 10), 200);
  EXPECT_EQ(under.At(10 + plain->Advance(' '), 10), 200);
}

TEST(TextConfig, MissingConfigurationFallsBackToTheSystemOne) {
  platform::SetFontConfigFile("/nonexistent/fonts.conf");
  auto font = platform::Font::Open("Arial", -16, {});
  // Asked after Open; the empty name means no configuration file of the game's own is in force.
  EXPECT_EQ(platform::ActiveFontConfigFile(), "");
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->Glyph('A').found);
  // The setting belongs to the whole process, so it is put back for the tests that follow.
  platform::SetFontConfigFile(ZV_SOURCE_DIR "/data/fonts.conf");
  // Getting the game's mapping for Impact again shows that the restored file has really taken
  // effect.
  EXPECT_EQ(platform::Font::Open("Impact", -16, {})->FamilyName(), "PT Sans Narrow");
}

}  // namespace
