// The craft and structure pictures: names, tile sizes and pattern counts the game objects rely
// on; cannons, guns and shield placed by the game landing on what is drawn; and the invisible
// sensors being solid where they must collide.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Art.h"
#include "DrawnTile.h"

namespace {

using art::Archive;

const art::Picture* Find(const std::string& name) {
  return art::FindPicture(Archive::Play, name);
}

using Tile = testart::DrawnTile;

Tile Draw(const std::string& name, int pattern) {
  const art::Picture* p = Find(name);
  return p ? testart::DrawTile(*p, pattern) : Tile{};
}

TEST(ShipArtPictures, NamesSizesAndPatternCountsTheGameUses) {
  struct Expected {
    const char* name;
    int patterns;
    int width;   // 0: any
    int height;  // 0: any
  };
  const Expected expected[] = {
      {"player", 5, 120, 0},     {"playerguns", 3, 124, 0},  {"shield", 5, 128, 0},
      {"shleif", 16, 32, 0},     {"shleifnitro", 16, 32, 0}, {"shootfire", 4, 0, 0},
      {"playerpula", 1, 0, 0},   {"playerpula2", 1, 0, 0},   {"playerpula3", 2, 0, 0},
      {"enemyship1", 5, 0, 0},   {"enemyship2", 5, 0, 0},    {"enemyship3", 5, 0, 0},
      {"enemyship4", 5, 0, 0},   {"scanarea", 1, 0, 0},      {"enemyshot1", 1, 0, 0},
      {"enemyshot2", 1, 0, 0},   {"enemyshot3", 2, 0, 0},    {"blood", 1, 103, 0},
      {"bloodback", 1, 105, 0},  {"station1", 4, 0, 0},      {"station2", 4, 0, 0},
      {"station3", 4, 0, 0},     {"megastation1", 5, 0, 0},  {"megastation2", 5, 0, 0},
      {"megastation3", 5, 0, 0}, {"fortpushki", 4, 32, 32},  {"ostrovbok", 3, 0, 0},
      {"islandround", 1, 0, 0},  {"fish", 7, 0, 0},          {"kometa", 16, 0, 0},
      {"lastwall", 1, 1400, 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const art::Picture* p = Find(e.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->patterns, e.patterns);
    if (e.width) {
      EXPECT_EQ(p->tileWidth, e.width);
    }
    if (e.height) {
      EXPECT_EQ(p->tileHeight, e.height);
    }
  }
  // The shield is drawn 4 px left of and 15 px above the hull and must be centred on it.
  EXPECT_EQ(Find("shield")->tileWidth, Find("player")->tileWidth + 8);
  EXPECT_EQ(Find("shield")->tileHeight, Find("player")->tileHeight + 30);
  // Stations are about 250 x 200 and mega-stations about 300 x 280.
  EXPECT_NEAR(Find("station1")->tileWidth, 240, 30);
  EXPECT_NEAR(Find("megastation1")->tileWidth, 300, 30);
}

// Cannon tiles are 32 px and turn about their centre: the socket is 16 px right of and below
// the place the game puts the cannon's corner, and the structure must be solid there.
TEST(ShipArtPictures, CannonPlacesLieOnSolidStructure) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> places;
  };
  const std::vector<std::pair<double, double>> mega = {{130, 76},  {133, 123}, {180, 170},
                                                       {230, 140}, {235, 82},  {186, 100}};
  std::vector<std::pair<double, double>> megaLeft;
  for (auto [x, y] : mega) megaLeft.push_back({x - 50, y});
  const Case cases[] = {
      {"station1", {{137, 123}, {75, 5}, {161, 61}, {-3, 20}}},
      {"station2", {{137, 123}, {75, 5}, {161, 61}, {-3, 20}}},
      {"station3", {{137, 123}, {75, 5}, {161, 61}, {-3, 20}}},
      {"megastation1", mega},
      {"megastation2", mega},
      {"megastation3", megaLeft},
      {"ostrovbok", {{60, 75}, {32, 75}, {82, 75}, {60, 95}, {32, 50}, {82, 50}}},
  };
  for (const Case& c : cases) {
    for (int pattern = 0; pattern < Find(c.name)->patterns; ++pattern) {
      const Tile t = Draw(c.name, pattern);
      for (auto [x, y] : c.places) {
        SCOPED_TRACE(std::string(c.name) + " pattern " + std::to_string(pattern) + " at " +
                     std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(t.Alpha(static_cast<int>(x + 16), static_cast<int>(y + 16)), 255u);
      }
    }
  }
}

TEST(ShipArtPictures, GunsAndShieldSitWhereTheGameFiresAndProtects) {
  // The overlay is drawn 2 px left of the hull; bullets are centred on their guns.
  const double shift = 2;
  const double pula = Find("playerpula")->tileWidth / 2.0;
  const double laser = Find("playerpula2")->tileWidth / 2.0;
  const double plasma = Find("playerpula3")->tileWidth / 2.0;
  const Tile twin = Draw("playerguns", 0);
  EXPECT_GE(twin.MaxAlphaNear(10 + pula + shift, 16, 2), 250u);
  EXPECT_GE(twin.MaxAlphaNear(100 + pula + shift, 16, 2), 250u);
  const Tile lasers = Draw("playerguns", 1);
  EXPECT_GE(lasers.MaxAlphaNear(40 + laser + shift, 12, 2), 250u);
  EXPECT_GE(lasers.MaxAlphaNear(76 + laser + shift, 12, 2), 250u);
  const Tile plasmaGun = Draw("playerguns", 2);
  EXPECT_GE(plasmaGun.MaxAlphaNear(47 + plasma + shift, 50 + plasma, 2), 250u);
  // The bubble covers the hull from nose to nozzle and wingtip to wingtip.
  const Tile hull = Draw("player", 0);
  for (int pattern = 0; pattern < 5; ++pattern) {
    const Tile shield = Draw("shield", pattern);
    for (int y = 0; y < hull.height; y += 3) {
      for (int x = 0; x < hull.width; x += 3) {
        if (hull.Alpha(x, y) < 128) continue;
        ASSERT_GT(shield.Alpha(x + 4, y + 15), 0u)
            << "pattern " << pattern << " at " << x << "," << y;
      }
    }
  }
  // The trail hangs from the nozzle: it starts at its top centre.
  EXPECT_GE(Draw("shleif", 0).MaxAlphaNear(16, 2, 2), 128u);
  EXPECT_GE(Draw("shleifnitro", 0).MaxAlphaNear(16, 2, 2), 128u);
}

// Sensors and catchers are drawn with alpha 0; collisions read their texels, so every texel
// that must collide is non-zero, and the island's sea is clear.
TEST(ShipArtPictures, InvisibleSensorsAreSolidAndSeaIsClear) {
  for (const char* name : {"scanarea", "lastwall"}) {
    const Tile t = Draw(name, 0);
    int empty = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) empty += t.Texel(x, y) == 0 ? 1 : 0;
    }
    // Rounded corners of the sensor may stay empty; the catcher has none.
    EXPECT_LT(empty, t.width * t.height / 50) << name;
  }
  const Tile core = Draw("islandround", 0);
  // The island's heart, a station keep (core at +20, −10) and a citadel (core at +100, +50).
  EXPECT_NE(core.Texel(80, 80), 0u);
  EXPECT_NE(core.Texel(100 - 20, 92 + 10), 0u);
  EXPECT_NE(core.Texel(198 - 100, 138 - 50), 0u);
  for (int pattern = 0; pattern < 3; ++pattern) {
    const Tile island = Draw("ostrovbok", pattern);
    EXPECT_EQ(island.Texel(0, 0), 0u);
    EXPECT_EQ(island.Texel(island.width - 1, island.height - 1), 0u);
  }
}

TEST(ShipArtPictures, AnimationsChangeFromPatternToPattern) {
  for (const char* name :
       {"shield", "shleif", "shleifnitro", "shootfire", "playerpula3", "enemyshot3", "fish",
        "kometa", "player", "enemyship2", "station1", "megastation2", "fortpushki", "ostrovbok"}) {
    const art::Picture* p = Find(name);
    ASSERT_NE(p, nullptr) << name;
    for (int i = 0; i + 1 < p->patterns; ++i) {
      const Tile a = Draw(name, i), b = Draw(name, i + 1);
      int differing = 0;
      for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) differing += a.Texel(x, y) != b.Texel(x, y) ? 1 : 0;
      }
      EXPECT_GT(differing, 20) << name << " patterns " << i << " and " << i + 1;
    }
  }
}

}  // namespace
