// Enemy formations: the pattern bands, the shapes, the rows and the series controller.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/Enemies.h"
#include "game/Formations.h"
#include "game/PlayFixture.h"
#include "game/SpawnEvents.h"

namespace {

// These tests follow a formation from the random roll to its last ship. PatternForRoll turns a
// roll into a movement pattern, FormationShapes says where the members start, FillRows draws their
// movement values, and TEnemySeries puts these together in Move. The series starts a formation
// when its LiveCount is no longer above 0 and the level still has distance left, then reports it
// to the Spawn observer. The pure functions are checked with plain tables, the rest with a player
// and a series in place.
TEST(PatternRoll, BandEdgesOfTheOpeningSplit) {
  struct Case {
    std::int32_t roll, pattern;
  };
  // A = 600, B = 960: g = 120, h = 72, l = 13.
  const Case cases[] = {{0, 0},    {120, 0},  {121, 1},  {240, 1},  {241, 2},  {480, 3},  {481, 4},
                        {600, 4},  {601, 5},  {672, 5},  {673, 6},  {888, 8},  {889, 9},  {960, 9},
                        {961, 10}, {973, 10}, {974, 11}, {986, 11}, {987, 12}, {1000, 12}};
  // The first split gives patterns 0 to 4 a width of 600 / 5 = 120, the second gives 5 to 9 (960 -
  // 600) / 5 = 72, and 10 to 12 get 40 / 3 = 13 in whole numbers. The roll left over by that
  // division goes to pattern 12, which therefore reaches 1000.
  for (const Case& c : cases) {
    EXPECT_EQ(PatternForRoll(c.roll, 600, 960), c.pattern) << c.roll;
  }
}

// Small splits such as 3 and 3 leave bands with a width of 0 in whole numbers, where a careless
// division could fail or give a pattern outside 0 to 12. All 1001 rolls are tried for each split.
TEST(PatternRoll, EveryRollHasAPatternForAnySplit) {
  struct Split {
    std::int32_t a, b;
  };
  // The last two are out of order or out of range and are clamped.
  for (const Split& s : {Split{0, 0}, Split{3, 3}, Split{0, 1000}, Split{1000, 1000}, Split{7, 11},
                         Split{700, 500}, Split{-20, 2000}}) {
    for (std::int32_t m = 0; m <= 1000; ++m) {
      const std::int32_t pattern = PatternForRoll(m, s.a, s.b);
      ASSERT_GE(pattern, 0) << s.a << " " << s.b << " " << m;
      ASSERT_LE(pattern, 12) << s.a << " " << s.b << " " << m;
    }
  }
  // With both split points at 0 every roll but 0 goes to the dodging patterns.
  EXPECT_EQ(PatternForRoll(0, 0, 0), 0);
  EXPECT_EQ(PatternForRoll(1, 0, 0), 10);
}

TEST(FormationShapes, MemberCountsAndLeads) {
  // The shapes are ordered by size, and shape 0 is a single ship. That is why a FormationCount of
  // 1 gives one-ship formations in the tests below.
  const std::int32_t members[20] = {1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5};
  for (std::size_t f = 0; f < 20; ++f) {
    EXPECT_EQ(FormationShapes[f].Members, members[f]) << f;
  }
  EXPECT_EQ(FormationShapes[5].Member[0].Lead, 90);
  EXPECT_EQ(FormationShapes[15].Member[3].Dx, 55);
  EXPECT_EQ(FormationShapes[19].Member[4].Y, -270);
}

// Sets the player's level values so that all 20 shapes, four ship types and five grades can come
// up, and keeps a copy of each spawn report in events_ for comparison with the ships.
class FormationTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer();
    player_->LevelLength = 50;
    player_->Distance = 1;
    player_->FormationCount = 20;
    player_->ShipTypeCount = 4;
    player_->GradeCount = 5;
    series_ = new TEnemySeries(&Engine());
    Play.EnemySeries = series_;
    Play.Observers.Spawn = [this](const TSpawnEvent& e) { events_.push_back(e); };
  }

  TPlayer* player_ = nullptr;
  TEnemySeries* series_ = nullptr;
  std::vector<TSpawnEvent> events_;
};

TEST_F(FormationTest, SpawnedShipsMatchTheShapeAndTheReport) {
  for (int round = 0; round < 30; ++round) {
    for (TEnemyShip* old : All<TEnemyShip>()) old->Kill();
    // Set by hand so that the next Move starts a formation, whatever the kills above did to the
    // count.
    series_->LiveCount = 0;
    series_->Move(1);
    ASSERT_EQ(events_.size(), static_cast<std::size_t>(round + 1));
    const TSpawnEvent& event = events_.back();
    const TFormationShape& shape = FormationShapes[static_cast<std::size_t>(series_->Formation)];
    EXPECT_EQ(event.Kind, "formation");
    EXPECT_EQ(event.Shape, series_->Formation);
    EXPECT_EQ(series_->LiveCount, shape.Members);
    const std::vector<TEnemyShip*> ships = All<TEnemyShip>();
    ASSERT_EQ(ships.size(), static_cast<std::size_t>(shape.Members));
    ASSERT_EQ(event.Members.size(), ships.size());
    for (TEnemyShip* ship : ships) {
      EXPECT_EQ(ship->Pattern, event.Pattern);
      bool placed = false;
      for (std::int32_t i = 0; i < shape.Members; ++i) {
        const TShapeMember& m = shape.Member[static_cast<std::size_t>(i)];
        // The ships may come in any order, so each is matched against all members. Dx is relative
        // to the formation's X, but the member's Y is used as it is; both describe the ship's
        // centre.
        placed =
            placed || (std::abs(ship->X + ship->Width / 2.0 - (event.X + m.Dx)) < 0.5 &&
                       std::abs(ship->Y + ship->Height / 2.0 - m.Y) < 0.5 && ship->Lead == m.Lead);
      }
      EXPECT_TRUE(placed);
    }
  }
}

TEST_F(FormationTest, LowLevelCountsGiveSingleTypeZeroShips) {
  // Random(0) for the ship type gives type 0 as well.
  for (const std::int32_t typeCount : {1, 0}) {
    player_->FormationCount = 1;
    player_->ShipTypeCount = typeCount;
    player_->GradeCount = 1;
    for (int round = 0; round < 10; ++round) {
      for (TEnemyShip* old : All<TEnemyShip>()) old->Kill();
      series_->LiveCount = 0;
      series_->Move(1);
      const std::vector<TEnemyShip*> ships = All<TEnemyShip>();
      ASSERT_EQ(ships.size(), 1u);
      EXPECT_EQ(series_->Formation, 0);
      EXPECT_EQ(ships[0]->ShipType, 0);
      EXPECT_EQ(ships[0]->PatternIndex, 0);
    }
  }
}

TEST_F(FormationTest, RowsBeyondTheMembersKeepOlderValues) {
  // Fills the rows with 9 as a marker, so that a row FillRows did not touch can be told apart. For
  // two members that means rows 0 and 1 change and row 2 onwards keep it.
  for (TFormationRow& row : Play.FormationRows) row = {9, 9, 9, 9, 9, true};
  TPatternList patterns{};
  FillRows(kPatternHoverSweep, 300, 2, patterns);
  EXPECT_EQ(patterns[0], kPatternHoverSweep);
  EXPECT_EQ(patterns[1], kPatternHoverSweep);
  EXPECT_EQ(patterns[2], 0);
  EXPECT_NE(Play.FormationRows[1].Vx, 9);
  EXPECT_FALSE(Play.FormationRows[1].Dir);  // X0 <= 400
  EXPECT_EQ(Play.FormationRows[2].Vx, 9);
  EXPECT_EQ(Play.FormationRows[10].TurnY, 9);
}

TEST_F(FormationTest, RowsDrawTheirValuesInOrder) {
  struct Expect {
    TFormationRow first, second;
  };
  // Each case replays the draws in the documented order from the same seed.
  const auto expectFor = [](std::int32_t pattern, double x0) {
    Expect e{};
    const double vy = (Random(10) + 5) / 10.0;
    e.first.Vy = e.second.Vy = vy;
    switch (pattern) {
      case 2: {
        // The second draw happens only if the first is above 5, so the number of draws varies.
        // With x0 620 and a draw of 40, Vx is (40 + 400 - 620) / 600 = -0.3, which carries the
        // ship back towards the middle.
        const double vx = Random(20) > 5 ? (Random(100) + 400 - x0) / 600.0 : 0.0;
        const double amp = Random(30) / 10.0;
        for (TFormationRow* row : {&e.first, &e.second}) {
          row->Vx = vx;
          row->Range = 400;
          row->Amp = amp;
          row->TurnY = Random(300);
          row->Dir = Random(20) > 10;
        }
        break;
      }
      case 5: {
        const double vx = (Random(15) + 5) / 10.0;
        const double turnY = Random(200);
        // Vx and TurnY are drawn once for the whole formation, Range again for each row. Dir needs
        // no draw, as it depends on the side of X 400 the formation starts on.
        for (TFormationRow* row : {&e.first, &e.second}) {
          row->Vx = vx;
          row->TurnY = turnY;
          row->Range = Random(200) + 200;
          row->Dir = x0 > 400;
        }
        break;
      }
      case 12: {
        const double vx = (Random(15) + 5) / 10.0;
        for (TFormationRow* row : {&e.first, &e.second}) {
          row->Vx = vx;
          row->TurnY = Random(100);
          row->Amp = Random(10) / 10.0 + 0.5;
          row->Range = Random(200) + 100;
          row->Dir = x0 > 400;
        }
        break;
      }
      default:
        break;
    }
    return e;
  };
  for (const std::int32_t pattern : {2, 5, 12}) {
    SCOPED_TRACE(pattern);
    // Cleared so that fields a pattern leaves alone compare equal to the zeros in Expect.
    for (TFormationRow& row : Play.FormationRows) row = {};
    RandSeed(77u);
    const Expect want = expectFor(pattern, 620);
    // The same seed again, so that FillRows starts from the same place in the sequence as
    // expectFor did.
    RandSeed(77u);
    TPatternList patterns{};
    FillRows(pattern, 620, 2, patterns);
    for (std::size_t i = 0; i < 2; ++i) {
      const TFormationRow& got = Play.FormationRows[i];
      const TFormationRow& w = i == 0 ? want.first : want.second;
      EXPECT_EQ(got.Vx, w.Vx);
      EXPECT_EQ(got.Vy, w.Vy);
      EXPECT_EQ(got.Range, w.Range);
      EXPECT_EQ(got.TurnY, w.TurnY);
      EXPECT_EQ(got.Amp, w.Amp);
      EXPECT_EQ(got.Dir, w.Dir);
    }
  }
}

TEST_F(FormationTest, NextFormationComesOnceTheLastMemberIsGone) {
  player_->FormationCount = 1;
  series_->Move(1);
  ASSERT_EQ(Count<TEnemyShip>(), 1);
  TEnemyShip* first = All<TEnemyShip>()[0];
  // Far more than the 60 hit points of the toughest ship, so it dies whatever its type.
  first->Damage(1000);
  EXPECT_EQ(series_->LiveCount, 0);
  Step();
  EXPECT_EQ(events_.size(), 2u);

  // A count that went wrong below zero does not stop the formations.
  for (TEnemyShip* old : All<TEnemyShip>()) old->Kill();
  series_->LiveCount = -1;
  series_->Move(1);
  // The new formation sets the count instead of adding to it; adding would give -1 + 1 = 0 and
  // bring another formation while this ship still flies.
  EXPECT_EQ(series_->LiveCount, 1);
  EXPECT_EQ(events_.size(), 3u);

  // None once the level's distance is flown.
  series_->LiveCount = 0;
  player_->Distance = player_->LevelLength;
  series_->Move(1);
  EXPECT_EQ(events_.size(), 3u);
}

}  // namespace
