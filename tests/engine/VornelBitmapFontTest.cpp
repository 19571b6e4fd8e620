// TVornelBitmapFont on the headless device: the character table, glyph tiles of an image item,
// generated glyph textures, and the quads DrawText lays out.
#include <gtest/gtest.h>

#include <cmath>

#include "VornelScreenFixture.h"
#include "engine/VornelBitmapFont.h"
#include "platform/Encoding.h"
#include "platform/Text.h"
#include "support/Cp1251.h"

namespace {

using engine::TVornelBitmapFont;

int Code(const std::string& cp1251) {
  return static_cast<std::uint8_t>(cp1251[0]);
}

TEST(BitmapFontCharacters, DefaultSetAndFirstOccurrenceWins) {
  TVornelBitmapFont font;
  font.SetCharacters("");
  const std::string& set = font.Characters();
  ASSERT_EQ(set.size(), 109u);
  EXPECT_EQ(set, TVornelBitmapFont::DefaultCharacters());
  EXPECT_EQ(font.CharIndex[' '], 0);
  EXPECT_EQ(font.CharIndex['!'], 1);
  EXPECT_EQ(font.CharIndex['@'], 32);
  EXPECT_EQ(font.CharIndex[Code(Cp("Я"))], 33);
  EXPECT_EQ(font.CharIndex[Code(Cp("Э"))], 65);
  EXPECT_EQ(font.CharIndex['['], 66);
  EXPECT_EQ(font.CharIndex[Code(Cp("й"))], 72);
  EXPECT_EQ(font.CharIndex['~'], 108);
  EXPECT_EQ(font.CharIndex['A'], -1);  // no Latin letters

  font.SetCharacters("abca");
  EXPECT_EQ(font.CharIndex['a'], 0);
  EXPECT_EQ(font.CharIndex['c'], 2);
  EXPECT_EQ(font.CharIndex[' '], 0);  // the space always has a glyph
  EXPECT_EQ(font.CharIndex['d'], -1);
}

TEST(BitmapFontMeasure, WidthsRoundHalfToEvenAndNeverReturnZero) {
  TVornelBitmapFont font;
  font.SetCharacters("ab");
  font.GlyphSize[0] = {3, 8};
  font.GlyphSize[1] = {5, 8};
  font.ScaleX = 1.5f;  // 4.5 -> 4 and 7.5 -> 8
  EXPECT_EQ(font.TextWidth("a"), 4);
  EXPECT_EQ(font.TextWidth("b"), 8);
  EXPECT_EQ(font.TextWidth("axb"), 12);  // 'x' has no glyph and counts 0
  EXPECT_EQ(font.TextWidth(""), 1);
  EXPECT_EQ(font.TextWidth("x"), 1);
  EXPECT_EQ(font.TextHeight(), 1);  // CharHeight 0
  font.CharHeight = 5;
  font.ScaleY = 0.5f;  // 2.5 -> 2
  EXPECT_EQ(font.TextHeight(), 2);
}

class BitmapFontTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    font.SetVornelScreen(screen.get());
    form.AddComponent(&font);
    font.Init();  // as the screen's device-ready call would
  }
  void TearDown() override {
    form.RemoveComponent(&font);
    DrawingFixture::TearDown();
  }

  // A 40x20 font picture of 10x10 tiles (8 glyphs) in a 64x32 texture.
  engine::TImageListItem* AddFontImage() {
    auto* item = AddItem("font", testpics::Solid(40, 20, 0xFFFFFF), 10, 10);
    font.SetVornelImageList(images.get());
    font.Init();
    return item;
  }

  std::vector<platform::RecordedDraw> DrawAndRecord(const std::string& text, int x = 100,
                                                    int y = 50) {
    Device().ClearRecords();
    font.DrawText(x, y, 0, 1, 1, 0xFFFFFFFF, text, 0);
    return Device().Draws();
  }

  TVornelBitmapFont font;
};

TEST_F(BitmapFontTest, ImageModeCutsTheItemIntoGlyphTiles) {
  AddFontImage();
  EXPECT_FALSE(font.Generated);
  EXPECT_EQ(font.FontName(), "font");
  EXPECT_EQ(font.CharWidth, 10);
  EXPECT_EQ(font.CharHeight, 10);
  auto uv = [&](int i) {
    return std::array<float, 4>{font.GlyphUV[i].U1, font.GlyphUV[i].V1, font.GlyphUV[i].U2,
                                font.GlyphUV[i].V2};
  };
  EXPECT_EQ(uv(1), (std::array<float, 4>{10 / 64.f, 0, 20 / 64.f, 10 / 32.f}));
  EXPECT_EQ(uv(5), (std::array<float, 4>{10 / 64.f, 10 / 32.f, 20 / 64.f, 20 / 32.f}));
  // Past the last tile every glyph takes the tile just beyond it (index 8: left 0, row 2).
  const std::array<float, 4> beyond{0, 20 / 32.f, 10 / 64.f, 30 / 32.f};
  EXPECT_EQ(uv(8), beyond);
  EXPECT_EQ(uv(9), beyond);
  EXPECT_EQ(uv(255), beyond);
  EXPECT_EQ(font.GlyphSize[255].Width, 10);

  // An index past the list keeps the glyphs; a negative one is ignored altogether.
  font.SetVornelImageIndex(7);
  EXPECT_EQ(font.VornelImageIndex(), 7);
  EXPECT_EQ(font.FontName(), "font");
  EXPECT_EQ(uv(1), (std::array<float, 4>{10 / 64.f, 0, 20 / 64.f, 10 / 32.f}));
  font.SetVornelImageIndex(-1);
  EXPECT_EQ(font.VornelImageIndex(), 7);
}

TEST_F(BitmapFontTest, DrawTextLaysOutGlyphsSkipsMissingOnesAndBreaksAtCarriageReturn) {
  AddFontImage();
  font.SetCharacters(" AB");
  font.LineSpace = 4;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::array<float, 2>> topLefts;
  };
  const Case cases[] = {
      {"plain", "AB", {{100, 50}, {110, 50}}},
      {"missing glyph leaves no gap", "AxB", {{100, 50}, {110, 50}}},
      {"space advances, draws nothing", "A B", {{100, 50}, {120, 50}}},
      {"carriage return", "A\rB", {{100, 50}, {100, 64}}},
      {"carriage return then more", "AB\rBA", {{100, 50}, {110, 50}, {100, 64}, {110, 64}}},
  };
  for (const Case& c : cases) {
    const auto draws = DrawAndRecord(c.text);
    ASSERT_EQ(draws.size(), c.topLefts.size()) << c.name;
    for (std::size_t i = 0; i < draws.size(); ++i) {
      EXPECT_FLOAT_EQ(draws[i].vertices[0].x, c.topLefts[i][0]) << c.name << " " << i;
      EXPECT_FLOAT_EQ(draws[i].vertices[0].y, c.topLefts[i][1]) << c.name << " " << i;
      // The renderer moves the right and bottom edges out by half a pixel.
      EXPECT_FLOAT_EQ(draws[i].vertices[2].x, c.topLefts[i][0] + 10.5f) << c.name;
      EXPECT_FLOAT_EQ(draws[i].vertices[2].y, c.topLefts[i][1] + 10.5f) << c.name;
    }
  }
  // 'B' is glyph 2: the third tile.
  const auto draws = DrawAndRecord("B");
  EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 20 / 64.f);
  EXPECT_FLOAT_EQ(draws[0].vertices[2].u, 30 / 64.f);
}

TEST_F(BitmapFontTest, SpacingCentringColoursBlendAndScale) {
  AddFontImage();
  font.SetCharacters(" AB");
  font.Spacing = 3;
  auto draws = DrawAndRecord("A B");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 100 + 2 * 13);

  font.Spacing = 0;
  font.PositionMode = engine::TPositionMode::pmCenter;
  // Three characters of width 10: 15 to the left; a quarter of the height (2.5 -> 2) up.
  draws = DrawAndRecord("AAA");
  EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 85);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 48);
  font.PositionMode = engine::TPositionMode::pmTopLeft;

  Device().ClearRecords();
  font.DrawTextColors(0, 0, 0, 1, 1, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, "A", 2);
  ASSERT_EQ(Device().Draws().size(), 1u);
  const auto& colored = Device().Draws()[0];
  // The screen's tint of 255 takes each channel down by one step.
  EXPECT_EQ(colored.vertices[0].color, 0xFE000000u);
  EXPECT_EQ(colored.vertices[2].color, 0xFE000002u);
  EXPECT_EQ(screen->CurrentBlendMode(), 2);
  EXPECT_EQ(colored.destBlend, platform::BLEND_ONE);
  font.DrawText(0, 0, 0, 1, 1, 0xFFFFFFFF, "A", -1);
  EXPECT_EQ(screen->CurrentBlendMode(), 2);

  // The whole text scales about (X + CenterX, Y + CenterY).
  font.CenterX = 5;
  Device().ClearRecords();
  font.DrawText(100, 50, 0, 2, 2, 0xFFFFFFFF, "AB", 0);
  ASSERT_EQ(Device().Draws().size(), 2u);
  EXPECT_FLOAT_EQ(Device().Draws()[1].vertices[0].x, 105 + 2 * (110 - 105));
  EXPECT_FLOAT_EQ(Device().Draws()[1].vertices[0].y, 50);
}

TEST_F(BitmapFontTest, GeneratedTextureSizeFollowsFontSizeAndDeviceLimit) {
  const std::string digits = "0123456789";
  const std::string& all = TVornelBitmapFont::DefaultCharacters();
  struct Case {
    const std::string& chars;
    int size;
    std::uint8_t flags;
    int maxTexture;
    int expectedSide;
    float expectedScale;
  };
  const Case cases[] = {
      {digits, 20, engine::gfBold, 4096, 256, 1.0f},
      {digits, 21, 0, 4096, 512, 1.0f},
      {digits, 41, 0, 4096, 1024, 1.0f},
      {digits, 41, 0, 512, 512, 0.5f},
      // 109 * 2 * 21^2 = 96138 fixed-cell texels: a square of 310 rounds up to 512.
      {all, 20, engine::gfFixedCells, 4096, 512, 1.0f},
      // All 109 letters of this face do not fit into 256x256 at 20 points: the texture grows.
      {all, 20, 0, 4096, 512, 1.0f},
      // ... unless the device cannot take more.
      {all, 20, 0, 256, 256, 1.0f},
  };
  for (const Case& c : cases) {
    Device().SetMaxTextureSize(c.maxTexture);
    font.GenerateFont("DS Crystal", c.chars, c.flags, c.size);
    EXPECT_EQ(font.TexWidth, c.expectedSide) << c.size;
    EXPECT_EQ(font.TexHeight, c.expectedSide) << c.size;
    EXPECT_FLOAT_EQ(font.GlyphScale, c.expectedScale) << c.size;
    ASSERT_TRUE(font.GeneratedTexture) << c.size;
    EXPECT_EQ(font.GeneratedTexture->Width(), c.expectedSide);
    EXPECT_EQ(font.GeneratedTexture->Format(), platform::TextureFormat::A4R4G4B4);
    if (c.maxTexture >= 512) {
      for (const char ch : c.chars) {
        EXPECT_LE(font.GlyphUV[static_cast<std::uint8_t>(ch)].V2, 1.0f) << c.size << " " << ch;
      }
    }
  }
}

TEST_F(BitmapFontTest, AbsurdSizesStayWithinTheDevice) {
  for (const std::uint8_t flags : {std::uint8_t{0}, engine::gfFixedCells}) {
    for (const int size : {1000000000, -1000000000, -1, 0}) {
      font.GenerateFont("Arial", Cp("Ж1"), flags, size);
      ASSERT_TRUE(font.GeneratedTexture) << size;
      EXPECT_LE(font.TexWidth, Device().MaxTextureSize()) << size;
      EXPECT_EQ(font.GeneratedTexture->Width(), font.TexWidth) << size;
    }
  }
  font.Uninit();  // no device: still bounded
  font.GenerateFont("Arial", Cp("Ж1"), engine::gfFixedCells, 1000000000);
  EXPECT_LE(font.TexWidth, 4096);
}

TEST_F(BitmapFontTest, GeneratedGlyphsAreWhiteWithFourBitAlphaInTheirBoxes) {
  const std::string chars = Cp(" 0Жa");
  font.GenerateFont("DS Crystal", chars, 0, 20);
  EXPECT_TRUE(font.Generated);
  EXPECT_EQ(font.FontName(), "DS Crystal");
  EXPECT_EQ(font.Characters(), chars);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(font.CharIndex[i], i);

  auto measure = platform::Font::Open("DS Crystal", -27, {});  // 20 points
  ASSERT_TRUE(measure);
  EXPECT_EQ(font.CharWidth, measure->Advance('a'));
  EXPECT_EQ(font.CharHeight, measure->Height());
  // Glyphs sit in a row, two pixels apart, each as wide as its advance.
  const int zhe = Code(Cp("Ж"));
  int x = 0;
  for (const char c : chars) {
    const auto code = static_cast<std::uint8_t>(c);
    EXPECT_EQ(font.GlyphSize[code].Width, measure->Advance(code));
    EXPECT_EQ(font.GlyphSize[code].Height, measure->Height());
    EXPECT_FLOAT_EQ(font.GlyphUV[code].U1, x / 256.f);
    EXPECT_FLOAT_EQ(font.GlyphUV[code].V1, 0);
    EXPECT_FLOAT_EQ(font.GlyphUV[code].U2, (x + font.GlyphSize[code].Width + 1) / 256.f);
    EXPECT_FLOAT_EQ(font.GlyphUV[code].V2, (measure->Height() + 1) / 256.f);
    x += font.GlyphSize[code].Width + 2;
  }
  // Every texel is transparent black or white with some alpha; the letter's box has ink.
  const platform::Texture& t = *font.GeneratedTexture;
  int inkInZhe = 0;
  for (int y = 0; y < t.Height(); ++y) {
    for (int col = 0; col < t.Width(); ++col) {
      const std::uint8_t* p = t.Bits() + y * t.Pitch() + col * 2;
      const int texel = p[0] | (p[1] << 8);
      ASSERT_TRUE(texel == 0 || ((texel & 0x0FFF) == 0x0FFF && texel > 0x0FFF)) << texel;
      if (texel && col >= font.GlyphUV[zhe].U1 * 256 && col < font.GlyphUV[zhe].U2 * 256 &&
          y < font.GlyphSize[zhe].Height) {
        ++inkInZhe;
      }
    }
  }
  EXPECT_GT(inkInZhe, 20);
  // A character outside the set shows nothing but still moves the pen by the spacing.
  font.Spacing = 4;
  Device().ClearRecords();
  font.DrawText(0, 0, 0, 1, 1, 0xFFFFFFFF, Cp("0b0"), 0);
  const auto& draws = Device().Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, font.GeneratedTexture.get());
  EXPECT_FLOAT_EQ(draws[1].vertices[0].x, font.GlyphSize['0'].Width + 4 + 4);
}

TEST_F(BitmapFontTest, GeneratedRowsWrapAndItalicBoxesGrow) {
  font.GenerateFont("Arial", Cp("W!"), engine::gfItalic, 20);
  const int w = font.GlyphSize['W'].Width;
  auto italic = platform::Font::Open("Arial", -27, platform::FontStyle::FromBits(2));
  EXPECT_EQ(w, italic->Advance('W') + 1);
  EXPECT_EQ(font.GlyphSize['W'].Height, italic->Height() + 2);
  EXPECT_FLOAT_EQ(font.GlyphUV['W'].U2, (w - 1) / 256.f);
  // Wrapping: with wide glyphs the row breaks before a glyph would pass the texture edge.
  std::string wide;
  for (int code = 0xC0; code < 0xE0; ++code) wide += static_cast<char>(code);
  font.GenerateFont("Impact", wide, 0, 20);
  float lastV = 0;
  bool wrapped = false;
  for (const char c : wide) {
    const auto code = static_cast<std::uint8_t>(c);
    EXPECT_LE(font.GlyphUV[code].U1 * 256 + font.GlyphSize[code].Width + 2, 256);
    if (font.GlyphUV[code].V1 > lastV) {
      wrapped = true;
      EXPECT_FLOAT_EQ(font.GlyphUV[code].U1, 0);
      EXPECT_FLOAT_EQ(font.GlyphUV[code].V1, lastV + (font.GlyphSize[code].Height + 2) / 256.f);
    }
    lastV = font.GlyphUV[code].V1;
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(BitmapFontTest, DeviceReadyReturnsToImageModeOrTheArialDefault) {
  // No image list: the default face.
  EXPECT_TRUE(font.Generated);
  EXPECT_EQ(font.FontName(), "Arial");
  EXPECT_EQ(font.Characters(), TVornelBitmapFont::DefaultCharacters());
  EXPECT_EQ(font.TexWidth, 256);
  EXPECT_GT(font.TextWidth(Cp("Имя")), 10);

  AddFontImage();
  font.GenerateFont("DS Crystal", "", 0, 20);
  ASSERT_TRUE(font.Generated);
  EXPECT_EQ(screen->Reset(), 0);
  EXPECT_FALSE(font.Generated);
  EXPECT_EQ(font.FontName(), "font");
  EXPECT_FALSE(font.GeneratedTexture);
  EXPECT_EQ(font.Device, screen->Device());
  EXPECT_EQ(DrawAndRecord("!").size(), 1u);

  // Without a device the font forgets it, and drawing does nothing.
  screen->Finalize();
  EXPECT_EQ(font.Device, nullptr);
  font.DrawText(0, 0, 0, 1, 1, 0xFFFFFFFF, "!", 0);
}

}  // namespace
