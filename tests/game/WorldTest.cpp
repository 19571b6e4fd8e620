// The world of play: sea layers that wrap, planets with parallax that hand over once, the wall.
#include <gtest/gtest.h>

#include <cmath>

#include "game/PlayFixture.h"
#include "game/World.h"

namespace {

// Moves sea tiles, planets and the last wall one step at a time and compares their places with
// numbers worked out by hand. The player made in SetUp drives the scrolling, so a test sets its
// Speed and WorldShiftX before calling Move. Objects are not deleted here and can still count in
// later checks of the same test.
class WorldTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer();
  }
  TPlayer* player_ = nullptr;
};

TEST_F(WorldTest, SeaLayersScrollShiftAndWrap) {
  struct Case {
    std::int32_t layer;
    float dx, dy;
  };
  player_->Speed = 1;
  player_->WorldShiftX = 2;
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1.2f, 1}, Case{2, 2, 2.5f}}) {
    SCOPED_TRACE(c.layer);
    auto* tile = new TMore(&Engine(), 10, 100, c.layer);
    tile->Move(1);
    EXPECT_FLOAT_EQ(tile->X, 10 + c.dx);
    EXPECT_DOUBLE_EQ(tile->ExactY, 100 + c.dy);
    EXPECT_EQ(tile->Y, std::floor(100 + c.dy));
  }
  player_->Speed = 0;
  auto* low = new TMore(&Engine(), -209, 600.5, 0);
  low->Move(1);
  // 600.5 wraps up by three tiles of 599: 600.5 - 1797 = -1196.5. Flooring shows it at -1197,
  // where cutting off the fraction would give -1196.
  EXPECT_EQ(low->ExactY, -1196.5);
  EXPECT_EQ(low->Y, -1197.0f) << "tiles are shown at whole pixels";

  // Neighbours a tile apart stay a tile apart on screen where drawing would round them apart.
  auto* upper = new TMore(&Engine(), -209, -299.0, 0);
  auto* lower = new TMore(&Engine(), -209, 300.0, 0);
  player_->Speed = 0.5;
  upper->Move(1);
  lower->Move(1);
  EXPECT_EQ(engine::EngineRound(lower->Y) - engine::EngineRound(upper->Y), 599);
  EXPECT_EQ(low->Z, 0);

  CreateSeaLayers(&Engine());
  // The first six are the tiles made above: three in the loop, then low, upper and lower.
  EXPECT_EQ(CountNamed("more"), 6 + 6);
}

TEST_F(WorldTest, PlanetsShiftByTheirDepth) {
  player_->Speed = 0;
  player_->WorldShiftX = 10;
  auto* planet = new TPlanet(&Engine(), 100, 100);
  for (const auto& [z, dx] : {std::pair{7, 7.0f}, std::pair{4, 10.0f}, std::pair{5, 5.0f}}) {
    planet->SetZ(z);
    // One planet serves all three depths and its X adds up (100, 107, 117, 122), so each shift is
    // measured from the place before the move.
    const float x = planet->X;
    planet->Move(1);
    EXPECT_FLOAT_EQ(planet->X - x, dx) << z;
  }
}

TEST_F(WorldTest, PlanetHandsOverToOneSuccessor) {
  player_->Speed = 1;
  player_->WorldShiftX = 0;
  auto* planet = new TPlanet(&Engine(), 100, 600);
  planet->Move(1);
  EXPECT_TRUE(planet->Dead);
  ASSERT_EQ(Count<TPlanet>(), 1);
  TPlanet* next = All<TPlanet>()[0];
  EXPECT_LT(next->Y, 600 - 1000 + 2);
  EXPECT_GT(next->Y, 600 - 1600);
  // A dead planet that is moved again must not bring in a second successor.
  planet->Move(1);
  EXPECT_EQ(Count<TPlanet>(), 1);

  CreateLevelPlanets(&Engine());
  EXPECT_EQ(Count<TPlanet>(), 3);
}

TEST_F(WorldTest, LastWallStaysPutAndUnseen) {
  auto* wall = new TLastWall(&Engine(), 850);
  EXPECT_EQ(wall->X, -300);
  EXPECT_EQ(wall->Y, 850);
  EXPECT_FALSE(wall->Visible);
  EXPECT_TRUE(wall->Collide);
  wall->Move(1);
  EXPECT_EQ(wall->Y, 850);
}

}  // namespace
