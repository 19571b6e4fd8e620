// The HUD captions, the health bar and the number under the weapon icon.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "game/PlayFixture.h"
#include "game/Prizes.h"
#include "platform/headless/HeadlessGraphics.h"
#include "text/Texts.h"

namespace {

// Draws the HUD on a headless device and checks the recorded quads instead of pixels. The drawing
// tests set the game state, open a scene, clear the device's records, call the drawing function
// and then read what was recorded. The clearing has to come right before the draw call, so that
// the records hold that call's output alone. The health bar test looks at sprites instead: their
// order in the engine, and the pointers that are let go once a killed sprite is removed.
class HudTest : public PlayFixture {
 protected:
  platform::HeadlessGraphicsDevice& Device() {
    return *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
  }
  // The text quads drawn, as (left, top) of each glyph.
  std::vector<std::pair<float, float>> GlyphCorners() {
    // One draw is one glyph's quad. Taking the minimum over its vertices gives the top left corner
    // whatever order the vertices come in.
    std::vector<std::pair<float, float>> corners;
    for (const auto& draw : Device().Draws()) {
      float left = draw.vertices[0].x, top = draw.vertices[0].y;
      for (const auto& v : draw.vertices) {
        left = std::min(left, v.x);
        top = std::min(top, v.y);
      }
      corners.push_back({left, top});
    }
    return corners;
  }
};

TEST_F(HudTest, HealthBarSitsUnderItsFrameAndCountsCaptions) {
  MakePlayer();
  TBlood* bar = Space.HealthBar;
  ASSERT_NE(bar->Back, nullptr);
  EXPECT_FLOAT_EQ(bar->X, 682);
  EXPECT_FLOAT_EQ(bar->Back->X, 681);
  int barIndex = -1, backIndex = -1;
  for (int i = 0; i < Engine().SpriteCount(); ++i) {
    if (Engine().GetSprite(i) == bar) barIndex = i;
    if (Engine().GetSprite(i) == bar->Back) backIndex = i;
  }
  EXPECT_LT(barIndex, backIndex) << "the bar is drawn first, its frame over it";
  ShowHealthBar(false);
  EXPECT_FALSE(bar->Back->Visible);
  // Kill only marks the sprite; the pointer to it is expected to be null after RemoveDead. The
  // frame goes first, while the bar that holds its pointer still exists.
  bar->Back->Kill();
  Engine().RemoveDead();
  EXPECT_EQ(bar->Back, nullptr);
  bar->Kill();
  Engine().RemoveDead();
  EXPECT_EQ(Space.HealthBar, nullptr);
  ShowHealthBar(true);  // nothing left to show
}

// The level caption is centred on X 745 while it fits and keeps a margin of 10 from the right
// edge in either language, as the lives caption does from the left; every caption is drawn over
// a dark rim.
TEST_F(HudTest, LevelCaptionStaysInsideTheFieldAndCaptionsHaveADarkRim) {
  MakePlayer();
  engine::TVornelFont& font = *form_->VornelFont1;
  font.SetFont("DS Crystal", 16);
  for (const text::TLanguage language : {text::TLanguage::Russian, text::TLanguage::English}) {
    text::SetLanguage(language);
    // One to six digits, so that the caption runs from short to long.
    for (const std::int32_t level : {1, 9, 10, 12, 99, 123456}) {
      SCOPED_TRACE(testing::Message() << text::LanguageCode(language) << " " << level);
      Space.Level = level;
      form_->VornelScreen1->BeginScene();
      Device().ClearRecords();
      DrawHud();
      float right = 0, left = 800;
      int light = 0, dark = 0;
      for (const auto& draw : Device().Draws()) {
        // Masking off the alpha byte leaves the colour, and black counts as a rim glyph. The count
        // comes before the filter below, so it covers all the captions, while left and right
        // follow the level caption alone.
        const auto& v = draw.vertices;
        (v[0].color & 0xFFFFFF) == 0 ? ++dark : ++light;
        if (v[0].y > 30 || v[0].x < 500) continue;  // the level caption's glyphs only
        for (const auto& corner : v) {
          right = std::max(right, corner.x);
          left = std::min(left, corner.x);
        }
      }
      form_->VornelScreen1->EndScene();
      EXPECT_LE(right, 790 + 1) << "a margin from the right edge (and the rim's pixel)";
      EXPECT_EQ(dark, 4 * light) << "four rim glyphs under each glyph";
      const std::string caption = text::Text(text::TText::HudLevel) + std::to_string(level);
      const int width = font.TextWidth(caption);
      // The halves are whole numbers: a width of 90 or 91 gives 745 + 45 = 790 and still counts as
      // centred, while 92 gives 791 and has to be pushed left.
      if (745 + width / 2 <= 790) {
        EXPECT_NEAR(left, 745 - width / 2, 2) << "centred on 745 while it fits";
      } else {
        EXPECT_NEAR(right, 790, 3) << "pushed left against the margin";
      }
    }
  }
}

TEST_F(HudTest, CaptionsAndTheWeaponNumberGoWhereTheyBelong) {
  TPlayer* player = MakePlayer();
  form_->VornelFont1->SetFont("DS Crystal", 16);
  Space.Level = 12;
  Space.Score = 4500;
  Space.Lives = 3;
  form_->VornelScreen1->BeginScene();
  Device().ClearRecords();
  DrawHud();
  const auto corners = GlyphCorners();
  form_->VornelScreen1->EndScene();
  ASSERT_FALSE(corners.empty());
  // The window is wider to the right and below, because a glyph's quad may start a little inside
  // its text position: for (10, 5) a left of 9 to 16 and a top of 4 to 17 pass.
  auto drawnNear = [&](float x, float y) {
    for (const auto& c : corners) {
      if (c.first >= x - 1 && c.first <= x + 6 && c.second >= y - 1 && c.second <= y + 12) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(drawnNear(10, 5)) << "lives";
  // The health caption starts at 590 unless the face is too wide to end before the bar's frame.
  const std::string health = "\xc7\xe4\xee\xf0\xee\xe2\xfc\xe5: ";
  // The two limits meet at a width of 88. A caption 80 wide starts at 590, one 100 wide starts at
  // 578 and ends at 678, three pixels before the frame.
  const int healthLeft = std::min(590, 678 - form_->VornelFont1->TextWidth(health));
  EXPECT_TRUE(drawnNear(static_cast<float>(healthLeft), 568)) << "health caption";
  EXPECT_LE(healthLeft + form_->VornelFont1->TextWidth(health), 681) << "clear of the bar";

  player->PowerTime = 80;
  AddBonusIndicator(1, 1);
  TPlayerPriz* icon = Play.BonusIndicators.front().Icon;
  form_->VornelScreen1->BeginScene();
  Device().ClearRecords();
  DrawBonusIndicators();
  const auto number = GlyphCorners();
  form_->VornelScreen1->EndScene();
  // A single quad also means that this number has no rim, unlike the captions.
  ASSERT_EQ(number.size(), 1u) << "one digit";
  // The digit is centred under the icon: an icon at 100 that is 50 wide, with a digit 8 wide,
  // gives 100 + 25 - 4 = 121.
  const int left = RoundHalfEven(icon->X) + RoundHalfEven(icon->Width / 2.0) -
                   form_->VornelFont1->TextWidth("8") / 2;
  EXPECT_NEAR(number[0].first, left, 3);
  EXPECT_GE(number[0].second, 515 + 49);
  EXPECT_LT(number[0].second, 515 + 49 + form_->VornelFont1->TextHeight("8"));
}

}  // namespace
