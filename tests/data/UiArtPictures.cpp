// The interface pictures: registration in both archives, the glyph sheet, and the places where
// the program draws text or widgets over a picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Art.h"
#include "DrawnTile.h"

namespace {

using art::Archive;

const art::Picture* Find(Archive archive, const std::string& name) {
  return art::FindPicture(archive, name);
}

using Surface = testart::DrawnTile;

Surface Draw(const art::Picture& p, int pattern) {
  return testart::DrawTile(p, pattern);
}

TEST(UiArtPictures, EveryInterfacePictureIsInItsArchivesWithItsPatterns) {
  struct Entry {
    const char* name;
    int patterns;
    bool menu, play;
  };
  const Entry entries[] = {
      {"logo", 1, true, false},
      {"name", 1, true, false},
      {"mainback", 1, true, false},
      {"before", 1, true, false},
      {"loading", 1, true, true},
      {"b_stgame", 2, true, false},
      {"b_opt", 2, true, false},
      {"b_hiscr", 2, true, false},
      {"b_help", 2, true, false},
      {"b_visit", 2, true, false},
      {"b_exit", 2, true, false},
      {"b_logo", 2, true, false},
      {"scr_help", 1, true, false},
      {"scr_help2", 1, true, false},
      {"scr_help3", 1, true, false},
      {"scr_help4", 1, true, false},
      {"b_back", 2, true, false},
      {"b_next", 2, true, false},
      {"b_prev", 2, true, false},
      {"scr_opt", 1, true, false},
      {"b_apply", 2, true, false},
      {"b_cancel", 2, true, false},
      {"b_controls", 2, true, false},
      {"scr_controls", 1, true, false},
      {"b_defaults", 2, true, false},
      {"b_knob", 2, true, false},
      {"b_scrmode", 2, true, false},
      {"b_on", 2, true, false},
      {"Edit", 1, true, false},
      {"scr_hiscr", 1, true, false},
      {"b_clrhiscr", 2, true, false},
      {"b_viewwhiscr", 2, true, false},
      {"b_back1", 2, true, false},
      {"scr_clearhiscr", 1, true, false},
      {"scr_ExitTheGame", 1, true, false},
      {"b_yes", 2, true, true},
      {"b_no", 2, true, true},
      {"cursor", 5, true, true},
      {"light1", 1, true, true},
      {"light2", 1, true, true},
      {"light3", 1, true, true},
      {"light4", 1, true, true},
      {"light5", 1, true, true},
      {"scr_exitgame", 1, false, true},
      {"scr_gameover", 1, false, true},
      {"scr_youlose", 1, false, true},
      {"scr_send", 1, false, true},
      {"scr_levcompl", 1, false, true},
      {"editname", 1, false, true},
      {"focus", 9, true, true},
  };
  for (const Entry& e : entries) {
    for (const auto& [archive, wanted] :
         {std::pair{Archive::Menu, e.menu}, std::pair{Archive::Play, e.play}}) {
      const art::Picture* p = Find(archive, e.name);
      if (!wanted) continue;
      ASSERT_NE(p, nullptr) << e.name;
      EXPECT_GE(p->patterns, e.patterns) << e.name;
    }
  }
}

// The bitmap font takes its character width from the tile: every glyph must lie inside its
// tile with a free column on both sides, or letters run into each other, and accents (Й, Ё)
// and descenders (у, д, щ) must not be cut.
TEST(UiArtPictures, GlyphSheetHasTheDefaultSetWithGlyphsInsideTheirTiles) {
  for (Archive archive : {Archive::Menu, Archive::Play}) {
    const art::Picture* sheet = nullptr;
    for (const art::Picture& p : art::Book()) {
      if (p.archive == archive && p.glyphSheet) {
        ASSERT_EQ(sheet, nullptr) << "two glyph sheets in one archive";
        sheet = &p;
      }
    }
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->patterns, 109);
    for (int i = 0; i < sheet->patterns; ++i) {
      const Surface s = Draw(*sheet, i);
      int ink = 0;
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          if (s.Alpha(x, y) == 0) continue;
          ++ink;
          EXPECT_TRUE(x > 0 && x < s.width - 1) << "glyph " << i << " touches its tile's side";
          EXPECT_TRUE(y > 0 && y < s.height - 1) << "glyph " << i << " is cut at the top or bottom";
          EXPECT_LT(s.Luminance(x, y), 1.01);
          EXPECT_GT(s.Luminance(x, y), 0.99) << "glyph " << i << " is not white";
        }
      }
      if (i == 0) {
        EXPECT_EQ(ink, 0) << "the space must be empty";
      } else {
        EXPECT_GT(ink, 4) << "glyph " << i << " is empty";
      }
    }
  }
}

// Text boxes hold 12 characters and the caret after a 3-pixel margin.
TEST(UiArtPictures, TextBoxesHoldTwelveGlyphsAndTheCaret) {
  const art::Picture* sheet = nullptr;
  for (const art::Picture& p : art::Book()) {
    if (p.archive == Archive::Menu && p.glyphSheet) sheet = &p;
  }
  ASSERT_NE(sheet, nullptr);
  for (const auto& [archive, name] :
       {std::pair{Archive::Menu, "Edit"}, std::pair{Archive::Play, "editname"}}) {
    const art::Picture* box = Find(archive, name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_GE(box->tileWidth, 3 + 13 * sheet->tileWidth) << name;
    EXPECT_GE(box->tileHeight, sheet->tileHeight) << name;
  }
}

// The program writes white text in the options box and black text in the name box, and the
// score in dark figures on the name-entry panel: each must land on a field that shows it.
TEST(UiArtPictures, FieldsUnderProgramTextContrastWithTheText) {
  const art::Picture* edit = Find(Archive::Menu, "Edit");
  const art::Picture* name = Find(Archive::Play, "editname");
  const art::Picture* panel = Find(Archive::Play, "scr_youlose");
  ASSERT_TRUE(edit && name && panel);
  const Surface e = Draw(*edit, 0), n = Draw(*name, 0), p = Draw(*panel, 0);
  EXPECT_LT(e.Luminance(e.width / 2, e.height / 2), 0.3);
  EXPECT_GT(n.Luminance(n.width / 2, n.height / 2), 0.7);
  // Score: centred on screen X 385, top at Y 225; the panel stands at (120, 140).
  for (int dx : {-40, 0, 40}) {
    EXPECT_GT(p.Luminance(385 - 120 + dx, 225 - 140 + 18), 0.7) << dx;
  }
}

// A panel laid once with doubled glass covers what two layers of the plain glass covered, in
// the same colour: a over (a over B) = a' over B with a' = 1 - (1 - a)^2.
TEST(UiArtPictures, DoubleGlazedPanelsCoverLikeTwoLayersOfGlass) {
  struct Case {
    double alpha;
    unsigned expected;  // 255 * (1 - (1 - alpha)^2), rounded
  };
  const Case cases[] = {{0.0, 0}, {0.2, 92}, {0.5, 191}, {247 / 255.0, 255}, {1.0, 255}};
  for (const Case& c : cases) {
    const art::Picture glass{Archive::Menu,
                             "glass",
                             4,
                             1,
                             1,
                             art::DoubleGlazed([&](cairo_t* cr, int, int, int w, int h) {
                               cairo_set_source_rgba(cr, 0.2, 0.6, 1.0, c.alpha);
                               cairo_rectangle(cr, 0, 0, w, h);
                               cairo_fill(cr);
                             })};
    const Surface s = Draw(glass, 0);
    EXPECT_NEAR(s.Alpha(1, 0), c.expected, 1) << c.alpha;
    if (c.alpha > 0) {
      const std::uint32_t t = s.Texel(1, 0);
      const double a = (t >> 24) / 255.0;
      EXPECT_NEAR(((t >> 16) & 0xFF) / 255.0 / a, 0.2, 0.02) << c.alpha;
      EXPECT_NEAR(((t >> 8) & 0xFF) / 255.0 / a, 0.6, 0.02) << c.alpha;
      EXPECT_NEAR((t & 0xFF) / 255.0 / a, 1.0, 0.02) << c.alpha;
    }
  }
}

// The confirmation panels and the high-score table are drawn under the menu frame: its middle
// must be clear over the dialogs and at most a faint glow over the table's edges.
TEST(UiArtPictures, MenuFrameIsOpenInTheMiddle) {
  const art::Picture* frame = Find(Archive::Menu, "mainback");
  ASSERT_NE(frame, nullptr);
  const Surface s = Draw(*frame, 0);
  for (int y = 140; y < 510; y += 3) {
    for (int x = 120; x < 680; x += 3) {
      ASSERT_EQ(s.Alpha(x, y), 0u) << x << "," << y;
    }
  }
  // The table's corners are cut by 18 px.
  for (int y = 62; y < 462; y += 3) {
    for (int x = 93; x < 707; x += 3) {
      ASSERT_LT(s.Alpha(x, y), 40u) << x << "," << y;
    }
  }
  EXPECT_EQ(s.Alpha(2, 2), 255u);
  EXPECT_EQ(s.Alpha(797, 597), 255u);
}

// Free-standing pictures fade out before their edges; anything solid there was cut off. (The
// cursor is left out: its tip is the pointer's hot spot in the top-left corner.)
TEST(UiArtPictures, FreeStandingPicturesAreNotCutAtTheirEdges) {
  for (const char* name :
       {"logo", "name", "before", "light1", "light2", "light3", "light4", "light5"}) {
    const art::Picture* p = Find(Archive::Menu, name);
    ASSERT_NE(p, nullptr) << name;
    for (int pattern = 0; pattern < p->patterns; ++pattern) {
      const Surface s = Draw(*p, pattern);
      unsigned edge = 0;
      for (int x = 0; x < s.width; ++x)
        edge = std::max({edge, s.Alpha(x, 0), s.Alpha(x, s.height - 1)});
      for (int y = 0; y < s.height; ++y)
        edge = std::max({edge, s.Alpha(0, y), s.Alpha(s.width - 1, y)});
      EXPECT_LT(edge, 24u) << name << " pattern " << pattern;
    }
  }
}

// The focus frame is stretched around widgets of any size: its edge tiles must be the same all
// along the way they are stretched, and its middle empty, or the frame shows seams and smears.
TEST(UiArtPictures, FocusFrameStretchesWithoutSeams) {
  const art::Picture* p = Find(Archive::Menu, "focus");
  ASSERT_NE(p, nullptr);
  const Surface top = Draw(*p, 1), left = Draw(*p, 3), middle = Draw(*p, 4);
  const Surface right = Draw(*p, 5), bottom = Draw(*p, 7);
  unsigned lit = 0;
  for (int a = 0; a < top.width; ++a) {
    for (int b = 0; b < top.height; ++b) {
      EXPECT_EQ(top.Alpha(a, b), top.Alpha(0, b)) << "top edge at " << a << "," << b;
      EXPECT_EQ(bottom.Alpha(a, b), bottom.Alpha(0, b)) << "bottom edge at " << a << "," << b;
      EXPECT_EQ(left.Alpha(b, a), left.Alpha(b, 0)) << "left edge at " << b << "," << a;
      EXPECT_EQ(right.Alpha(b, a), right.Alpha(b, 0)) << "right edge at " << b << "," << a;
      EXPECT_EQ(middle.Alpha(a, b), 0u) << "middle at " << a << "," << b;
      lit = std::max(lit, top.Alpha(a, b));
    }
  }
  EXPECT_GT(lit, 200u) << "the frame is seen";
}

TEST(UiArtPictures, ButtonsLookDifferentWhenTheMouseIsOver) {
  for (const art::Picture& p : art::Book()) {
    if (p.name.rfind("b_", 0) != 0 || p.name == "b_scrmode" || p.name == "b_on") continue;
    const Surface normal = Draw(p, 0), hover = Draw(p, 1);
    int differing = 0;
    for (int y = 0; y < normal.height; ++y) {
      for (int x = 0; x < normal.width; ++x) differing += normal.Texel(x, y) != hover.Texel(x, y);
    }
    EXPECT_GT(differing, normal.width * normal.height / 10) << p.name;
  }
}

}  // namespace
