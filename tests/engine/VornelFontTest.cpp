// TVornelFont on the headless device: colour bytes, measuring without a device, one quad per
// inked letter at the right place with its own blend states, glyph textures shared and kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VornelScreenFixture.h"
#include "engine/VornelFont.h"
#include "platform/Encoding.h"
#include "support/Cp1251.h"

namespace {

class VornelFontTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    font.SetVornelScreen(screen.get());
    form.AddComponent(&font);
  }
  void TearDown() override {
    form.RemoveComponent(&font);
    DrawingFixture::TearDown();
  }

  // Sum of the alpha of the texels a quad samples.
  static long InkUnder(const platform::RecordedDraw& draw) {
    const platform::Texture& t = *draw.texture;
    const int u1 = static_cast<int>(std::lround(draw.vertices[0].u * t.Width()));
    const int v1 = static_cast<int>(std::lround(draw.vertices[0].v * t.Height()));
    const int u2 = static_cast<int>(std::lround(draw.vertices[2].u * t.Width()));
    const int v2 = static_cast<int>(std::lround(draw.vertices[2].v * t.Height()));
    long ink = 0;
    for (int y = v1; y < v2; ++y) {
      for (int x = u1; x < u2; ++x) {
        ink += platform::TexelToArgb(t.Format(), t.Bits() + y * t.Pitch() + x * 4) >> 24;
      }
    }
    return ink;
  }

  engine::TVornelFont font;
};

TEST(VornelFontColor, SetColorSplitsTheBytesAndSetFontMakesOpaqueWhite) {
  engine::TVornelFont font;
  font.SetColor(0x80102030);
  EXPECT_EQ(font.Color, 0x80102030u);
  EXPECT_EQ(font.Alpha, 0x80);
  EXPECT_EQ(font.Red, 0x10);
  EXPECT_EQ(font.Green, 0x20);
  EXPECT_EQ(font.Blue, 0x30);
  EXPECT_TRUE(font.SetFont("Verdana", 10, engine::fsBold));
  EXPECT_EQ(font.Color, 0xFFFFFFFFu);
  EXPECT_EQ(font.FontName, "Verdana");
  EXPECT_EQ(font.Size, 10);
  EXPECT_EQ(font.Style, engine::fsBold);
}

TEST(VornelFontMeasure, MeasuresWithoutAScreenAndDrawsNothing) {
  engine::TVornelFont font;
  EXPECT_EQ(font.TextWidth("abc"), 0);  // no font made yet
  font.SetFont("DS Crystal", 16);
  EXPECT_FALSE(font.HasDrawingFont());
  ASSERT_NE(font.MeasureFont(), nullptr);
  // 16 points at 96 DPI is a 21-pixel character height.
  EXPECT_EQ(font.MeasureFont()->PixelSize(), 21);
  const std::string score = Cp("Очки: 1250");
  EXPECT_EQ(font.TextWidth(score), font.MeasureFont()->TextWidth(score));
  EXPECT_GT(font.TextWidth(score), font.TextWidth(Cp("Очки: 1")));
  EXPECT_EQ(font.TextHeight(score), font.MeasureFont()->Height());
  EXPECT_EQ(font.TextHeight(""), font.TextHeight("x"));
  font.TextOut(0, 0, score);  // no screen: nothing happens
}

TEST_F(VornelFontTest, DrawsOneQuadPerInkedLetterInsideItsBox) {
  font.SetFont("DS Crystal", 16);
  ASSERT_TRUE(font.HasDrawingFont());
  font.Red = 200;
  font.Green = 150;
  font.Blue = 100;
  Device().ClearRecords();
  const std::string text = Cp("Жизни: 3");
  font.TextOut(10, 5, text);
  const auto& draws = Device().Draws();
  ASSERT_EQ(draws.size(), 7u);  // eight characters, one of them a space
  const float right = 10 + font.TextWidth(text), bottom = 5 + font.TextHeight(text);
  float previousLeft = -100;
  for (const auto& draw : draws) {
    ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_EQ(draw.texture, font.GlyphTexture());
    EXPECT_EQ(draw.srcBlend, platform::BLEND_SRCALPHA);
    EXPECT_EQ(draw.destBlend, platform::BLEND_INVSRCALPHA);
    EXPECT_FALSE(draw.linearFilter);
    for (const auto& v : draw.vertices) {
      EXPECT_EQ(v.color, 0xFFC89664u);
      EXPECT_GE(v.x, 10 - 1.5f);
      EXPECT_LE(v.x, right + 1);
      EXPECT_GE(v.y, 5 - 0.5f);
      EXPECT_LE(v.y, bottom);
    }
    // A texel per pixel: the quad is as large as the texture area it samples.
    const platform::Texture& t = *draw.texture;
    EXPECT_NEAR((draw.vertices[2].x - draw.vertices[0].x) / t.Width(),
                draw.vertices[2].u - draw.vertices[0].u, 1e-6);
    EXPECT_GT(InkUnder(draw), 0);
    EXPECT_GT(draw.vertices[0].x, previousLeft);
    previousLeft = draw.vertices[0].x;
  }
  // The glyph of the first letter holds exactly its rasterised coverage.
  const auto& zhe = font.MeasureFont()->Glyph(static_cast<std::uint8_t>(text[0]));
  long coverage = 0;
  for (auto c : zhe.coverage) coverage += c;
  EXPECT_EQ(InkUnder(draws[0]), coverage);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 10 + zhe.left - 0.5f);
  EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 5 + zhe.top - 0.5f);
}

TEST_F(VornelFontTest, LineFeedStartsANewLineAndTextKeepsTheScreensBlendState) {
  font.SetFont("Arial", 12);
  screen->SetBlendMode(1);
  Device().SetTexture(nullptr);
  Device().ClearRecords();
  font.TextOut(100, 50, "I\nI");
  const auto& draws = Device().Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[1].vertices[0].x, draws[0].vertices[0].x);
  EXPECT_FLOAT_EQ(draws[1].vertices[0].y - draws[0].vertices[0].y,
                  static_cast<float>(font.TextHeight("I")));
  EXPECT_EQ(draws[0].srcBlend, platform::BLEND_SRCALPHA);
  // Additive mode is back in force for whatever is drawn next.
  EXPECT_EQ(screen->CurrentBlendMode(), 1);
  EXPECT_EQ(Device().GetRenderState(platform::RenderState::SrcBlend), platform::BLEND_ONE);
  EXPECT_EQ(Device().GetRenderState(platform::RenderState::DestBlend), platform::BLEND_ONE);
  EXPECT_EQ(Device().CurrentTexture(), nullptr);
}

TEST_F(VornelFontTest, UnderlineAndStrikeOutAreStrokesUnderEveryCharacter) {
  font.SetFont("Arial", 12, engine::fsUnderline | engine::fsStrikeOut);
  Device().ClearRecords();
  font.TextOut(0, 0, "a b");
  // Two letters and three characters with two strokes each.
  EXPECT_EQ(Device().Draws().size(), 2u + 3u * 2u);
}

TEST_F(VornelFontTest, SettingTheSameFontEveryFrameReusesItsGlyphTexture) {
  font.SetFont("DS Crystal", 16);
  font.TextOut(0, 0, "0123456789");
  platform::Texture* texture = font.GlyphTexture();
  const auto version = texture->Version();
  engine::TVornelFont other;
  other.SetVornelScreen(screen.get());
  for (int frame = 0; frame < 3; ++frame) {
    font.SetFont("DS Crystal", 16);
    other.SetFont("DS Crystal", 16);
    font.TextOut(0, 0, "9876543210");
    other.TextOut(0, 30, "31415");
  }
  EXPECT_EQ(font.GlyphTexture(), texture);
  EXPECT_EQ(other.GlyphTexture(), texture);
  EXPECT_EQ(texture->Version(), version);  // nothing rasterised or uploaded again
}

TEST_F(VornelFontTest, FollowsTheDeviceLifeCycle) {
  font.SetFont("Impact", 45);
  ASSERT_TRUE(font.HasDrawingFont());
  EXPECT_EQ(screen->Reset(), 0);
  EXPECT_TRUE(font.HasDrawingFont());
  Device().ClearRecords();
  font.TextOut(0, 0, "A");
  EXPECT_EQ(Device().Draws().size(), 1u);
  screen->Finalize();
  EXPECT_FALSE(font.HasDrawingFont());
  font.TextOut(0, 0, "A");  // no device: nothing, no crash
}

TEST_F(VornelFontTest, AFullGlyphTextureGrowsThenStartsAgainWithTheLettersInUse) {
  Device().SetMaxTextureSize(256);
  font.SetFont("Verdana", 50);  // a size no other test uses: its own glyph texture
  std::string all;
  for (int code = 33; code < 256; ++code) all += static_cast<char>(code);
  Device().ClearRecords();
  font.TextOut(0, 0, all);
  // Not every letter fits at 256x256; those drawn show their own ink.
  const auto& draws = Device().Draws();
  EXPECT_GT(draws.size(), 5u);
  EXPECT_LT(draws.size(), all.size());
  for (const auto& draw : draws) {
    EXPECT_LE(draw.vertices[2].u, 1.0f);
    EXPECT_LE(draw.vertices[2].v, 1.0f);
    EXPECT_GT(InkUnder(draw), 0);
  }
  EXPECT_EQ(font.GlyphTexture()->Width(), 256);
  // A short text afterwards is drawn whole, every letter with its own glyph.
  Device().ClearRecords();
  const std::string digits = "0123456789";
  font.TextOut(0, 0, digits);
  ASSERT_EQ(Device().Draws().size(), digits.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto& glyph = font.MeasureFont()->Glyph(static_cast<std::uint8_t>(digits[i]));
    long coverage = 0;
    for (auto c : glyph.coverage) coverage += c;
    EXPECT_EQ(InkUnder(Device().Draws()[i]), coverage) << digits[i];
  }
}

}  // namespace
