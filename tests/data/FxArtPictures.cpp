// The scenery and effect pictures: the names and pattern counts the game objects use, the seams
// of the layers that scroll or turn, the trails' fit to their meteorites, and animations that
// change from one pattern to the next.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "Art.h"
#include "DrawnTile.h"

namespace {

using art::Archive;

const art::Picture* Find(Archive archive, const std::string& name) {
  return art::FindPicture(archive, name);
}

using Tile = testart::DrawnTile;

Tile Draw(const art::Picture& p, int pattern) {
  return testart::DrawTile(p, pattern);
}

struct Expected {
  Archive archive;
  const char* name;
  int patterns;
};

const Expected kPictures[] = {
    {Archive::Play, "more", 1},           {Archive::Play, "more1", 1},
    {Archive::Play, "more2", 1},          {Archive::Menu, "more", 1},
    {Archive::Menu, "more1", 1},          {Archive::Play, "planets1", 4},
    {Archive::Play, "planets2", 8},       {Archive::Menu, "planets2", 8},
    {Archive::Play, "hyper", 1},          {Archive::Play, "meteorit", 10},
    {Archive::Play, "firemeteorit", 10},  {Archive::Play, "icemeteorit", 10},
    {Archive::Play, "fireshleif", 16},    {Archive::Play, "iceshleif", 16},
    {Archive::Play, "exploid", 10},       {Archive::Play, "exploidsmall", 10},
    {Archive::Play, "exploidsmall2", 10}, {Archive::Play, "exploidsmall3", 10},
    {Archive::Play, "exp1", 10},          {Archive::Play, "exp2", 10},
    {Archive::Play, "exp3", 10},          {Archive::Play, "megaexplose1", 9},
    {Archive::Play, "priz1", 9},          {Archive::Play, "priz2", 9},
    {Archive::Play, "priz3", 9},          {Archive::Play, "prizshield", 9},
    {Archive::Play, "heart", 9},          {Archive::Play, "prizlife", 9},
    {Archive::Play, "money1", 7},         {Archive::Play, "money2", 7},
    {Archive::Play, "money3", 7},         {Archive::Menu, "priz1", 9},
    {Archive::Menu, "priz2", 9},          {Archive::Menu, "priz3", 9},
    {Archive::Menu, "priz4", 9},          {Archive::Menu, "priz5", 9},
    {Archive::Menu, "priz6", 9},          {Archive::Menu, "priz7", 6},
};

TEST(FxArtPictures, EveryPictureIsRegisteredWithItsPatternCount) {
  for (const Expected& e : kPictures) {
    const art::Picture* p = Find(e.archive, e.name);
    ASSERT_NE(p, nullptr) << e.name;
    EXPECT_EQ(p->patterns, e.patterns) << e.name;
  }
}

// Every pattern shows something, and each differs clearly from the one before it (the last
// leads back into the first for the looping ones), so the animation reads as movement.
TEST(FxArtPictures, AnimationsChangeFromPatternToPattern) {
  for (const Expected& e : kPictures) {
    if (e.patterns < 2) continue;
    const art::Picture& p = *Find(e.archive, e.name);
    Tile previous = Draw(p, p.patterns - 1);
    for (int i = 0; i < p.patterns; ++i) {
      Tile current = Draw(p, i);
      long change = 0, shown = 0;
      for (int y = 0; y < current.height; ++y) {
        for (int x = 0; x < current.width; ++x) {
          change += Tile::Distance(current.Texel(x, y), previous.Texel(x, y));
          shown += current.Alpha(x, y) > 0;
        }
      }
      EXPECT_GT(shown, 0) << e.name << " pattern " << i << " is empty";
      // At least the equivalent of one channel step of 2 on every texel.
      EXPECT_GT(change, 2L * current.width * current.height) << e.name << " pattern " << i;
      previous = std::move(current);
    }
  }
}

// Three copies of a sea tile are stacked into one vertical loop: the bottom row must run on
// into the top row no more abruptly than neighbouring rows differ elsewhere.
TEST(FxArtPictures, SeaAndCloudLayersLoopWithoutASeam) {
  for (const char* name : {"more", "more1"}) {
    const art::Picture& p = *Find(Archive::Play, name);
    EXPECT_EQ(p.tileHeight, 599) << name;
    Tile t = Draw(p, 0);
    double inner = 0, wrap = 0;
    for (int x = 0; x < t.width; ++x) {
      wrap += Tile::Distance(t.Texel(x, t.height - 1), t.Texel(x, 0));
      for (int y = 1; y < t.height; ++y) inner += Tile::Distance(t.Texel(x, y), t.Texel(x, y - 1));
    }
    inner /= t.height - 1;
    EXPECT_LE(wrap, inner * 2 + t.width) << name;
  }
}

// The layers start at X -209 (sea, clouds) and -309/-239 (mist) and drift with the world by at
// most about 194 px each way (the mist fully, the sea and clouds at 0.5 and 0.6 of it): no side
// edge may enter the field.
TEST(FxArtPictures, ScrollingLayersAreWideEnoughForTheWorldShift) {
  const double maxShift = 194;
  const art::Picture& sea = *Find(Archive::Play, "more");
  EXPECT_GE(sea.tileWidth - 209 - maxShift * 0.6, 800);
  EXPECT_LE(-209 + maxShift * 0.6, 0);
  // The mist strips sit 70 px apart sideways, so their top and bottom rows must be clear, and
  // their sides fade out so an edge never shows even at the widest shift.
  const art::Picture& mist = *Find(Archive::Play, "more2");
  EXPECT_EQ(mist.tileHeight, 599);
  Tile t = Draw(mist, 0);
  for (int x = 0; x < t.width; ++x) {
    ASSERT_EQ(t.Alpha(x, 0), 0u) << x;
    ASSERT_EQ(t.Alpha(x, t.height - 1), 0u) << x;
  }
  for (int y = 0; y < t.height; ++y) {
    ASSERT_EQ(t.Alpha(0, y), 0u) << y;
    ASSERT_EQ(t.Alpha(t.width - 1, y), 0u) << y;
  }
}

// The menu lays the far star layer out at X -209, Y 0 / -599 / -1198, each copy drawn over a
// 1536-px square (the picture enlarged to it) and turned about its centre; the middle copy alone
// lies under the whole field at every angle, and wherever the field looks a patch of it shows
// stars: the sky is sparse but never empty. The picture's corners are clear so the overlapping
// copies never sweep a straight edge across.
TEST(FxArtPictures, MenuStarFieldCoversTheFieldAtEveryAngle) {
  const art::Picture& p = *Find(Archive::Menu, "more");
  Tile t = Draw(p, 0);
  constexpr double kStripSide = 1536;
  const double scale = kStripSide / p.tileWidth;
  const double cx = -209 + kStripSide / 2, cy = -599 + kStripSide / 2;
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const double a = degrees * M_PI / 180;
    for (int by = 0; by < 600; by += 150) {
      for (int bx = 0; bx < 800; bx += 160) {
        bool star = false;
        for (int sy = by; sy < by + 150 && !star; sy += 2) {
          for (int sx = bx; sx < bx + 160 && !star; sx += 2) {
            // The screen point seen in the turned tile.
            const double dx = sx - cx, dy = sy - cy;
            const int tx =
                static_cast<int>(p.tileWidth / 2.0 + (dx * std::cos(a) + dy * std::sin(a)) / scale);
            const int ty = static_cast<int>(p.tileHeight / 2.0 +
                                            (-dx * std::sin(a) + dy * std::cos(a)) / scale);
            ASSERT_TRUE(tx >= 0 && ty >= 0 && tx < t.width && ty < t.height) << sx << "," << sy;
            star = t.Alpha(tx, ty) > 0;
          }
        }
        EXPECT_TRUE(star) << degrees << "° block " << bx << "," << by;
      }
    }
  }
  EXPECT_EQ(t.Alpha(0, 0), 0u);
  EXPECT_EQ(t.Alpha(t.width - 1, t.height - 1), 0u);
}

// A trail hangs with its bottom centre on the meteorite's centre: the fire trail is placed at
// the meteorite's corner 120 px up, the ice trail 12 px in and 80 px up.
TEST(FxArtPictures, TrailsEndAtTheMeteoriteCentre) {
  const art::Picture& rock = *Find(Archive::Play, "firemeteorit");
  const art::Picture& fire = *Find(Archive::Play, "fireshleif");
  const art::Picture& ice = *Find(Archive::Play, "iceshleif");
  EXPECT_EQ(fire.tileWidth / 2.0, rock.tileWidth / 2.0);
  EXPECT_EQ(-120 + fire.tileHeight, rock.tileHeight / 2);
  EXPECT_EQ(12 + ice.tileWidth / 2.0, rock.tileWidth / 2.0);
  EXPECT_EQ(-80 + ice.tileHeight, rock.tileHeight / 2);
}

// The game centres every explosion tile on the blast: the burst must grow from the centre.
TEST(FxArtPictures, ExplosionsAreCentredInTheirTiles) {
  for (const char* name : {"exploid", "exploidsmall", "exploidsmall2", "exploidsmall3", "exp1",
                           "exp2", "exp3", "megaexplose1"}) {
    const art::Picture& p = *Find(Archive::Play, name);
    Tile t = Draw(p, 2);
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        const double a = t.Alpha(x, y);
        sum += a;
        sx += a * x;
        sy += a * y;
      }
    }
    ASSERT_GT(sum, 0) << name;
    EXPECT_NEAR(sx / sum, t.width / 2.0, t.width * 0.06) << name;
    EXPECT_NEAR(sy / sum, t.height / 2.0, t.height * 0.06) << name;
  }
}

}  // namespace
