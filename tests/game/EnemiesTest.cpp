// Enemy ships: one step of every movement pattern, salvos and aim, damage, death and the count
// of the formation's live members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/Enemies.h"
#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/Formations.h"
#include "game/PlayFixture.h"

namespace {

// Drives enemy ships directly, without running the game loop: a test builds a ship, sets its
// state, calls StepPattern, Move, Fire or OnCollision, and reads back its fields, the score, the
// sounds and the objects created. The formation reaches a ship through Play: its movement row
// comes from Play.FormationRows when it is constructed, and its death is counted in
// Play.EnemySeries. The fixture therefore installs a fresh series and a player who is still inside
// the level, since ships stop following their pattern once the level is flown.
class EnemyShipTest : public PlayFixture {
 protected:
  // The base fixture is set up first, because the player and the series are created on top of it.
  // Distance 1 of 50 keeps the level unfinished.
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer(350, 380);
    player_->LevelLength = 50;
    player_->Distance = 1;
    series_ = new TEnemySeries(&Engine());
    Play.EnemySeries = series_;
  }

  // Makes member 0 of a formation. The row has to be stored before the constructor runs, which
  // copies its speeds and turning line into the ship. The position passed is the ship's centre, so
  // tests that need an exact top-left set X and Y afterwards.
  TEnemyShip* MakeShip(std::int32_t type, std::int32_t pattern, const TFormationRow& row = {},
                       double lead = 0) {
    Play.FormationRows[0] = row;
    return new TEnemyShip(&Engine(), 400, 200, type, 0, pattern, 0, lead);
  }

  // Tests kill old bullets and count again at once, without RemoveDead(), so this list must leave
  // out bullets that are already killed.
  std::vector<TFortPula*> Bullets() { return All<TFortPula>(); }

  TPlayer* player_ = nullptr;
  TEnemySeries* series_ = nullptr;
};

// One StepPattern call with its expected result. Patrol shows how the lead works: the line is
// TurnY + Lead, so with a lead of 30 it lies at 80 and a ship at Y 100 already flies sideways,
// while with 60 it lies at 110 and the ship still descends.
struct PatternCase {
  const char* name;
  std::int32_t pattern;
  TFormationRow row;  // Vx, Vy, Range, TurnY, Amp, Dir
  double lead;
  float x, y;  // top-left before the step
  // For the weave this is an angle in degrees, advanced before use: 89 becomes 90, whose sine is
  // 1, so an Amp of 2 and the world shift of 1 move X from 100 to 103.
  std::int32_t patternCounter;
  std::int32_t subDir;
  // 1 makes the ship dodge to the right and -1 to the left. Scan patrol adds Vx 1, the shift 1 and
  // a first dodge step of 1.8, so X goes from 100 to 103.8.
  std::int32_t alert;  // what the scan area saw
  // X includes the world shift: the dive ends at 100 + 0.5 + 1 = 101.5. The unknown pattern is the
  // exception and gets not even the shift.
  float wantX, wantY;
};

// The world shifts by +1 in every case, so a missing or doubled shift shows.
const PatternCase kPatternCases[] = {
    {"dive", kPatternDive, {0.5, 1, 0, 0, 0, false}, 0, 100, 100, 0, 0, 0, 101.5f, 101},
    {"weave above the field keeps its counter",
     kPatternWeave,
     {0, 1, 0, 0, 2, true},
     0,
     100,
     -100,
     0,
     0,
     0,
     101,
     -99},
    {"weave at 90 degrees", kPatternWeave, {0, 1, 0, 0, 2, true}, 0, 100, 10, 89, 0, 0, 103, 11},
    {"swerve past its line",
     kPatternSwerve,
     {0, 1, 0, 50, std::numbers::pi, false},
     0,
     100,
     100,
     0,
     0,
     0,
     static_cast<float>(101 - 1 / 1.0001),
     101},
    {"swoop engages",
     kPatternSwoop,
     {0, 1, 0, 50, 1, true},
     0,
     100,
     100,
     0,
     0,
     0,
     101.2f,
     static_cast<float>(101 - 4.01 / 3)},
    {"hover-sweep at its line",
     kPatternHoverSweep,
     {2, 1, 400, 50, 0, true},
     0,
     100,
     100,
     0,
     0,
     0,
     103,
     100},
    {"hover-sweep with no side speed hovers",
     kPatternHoverSweep,
     {0, 1, 400, 50, 0, true},
     0,
     100,
     100,
     0,
     0,
     0,
     101,
     100},
    {"patrol below line plus lead",
     kPatternPatrol,
     {1.5, 1, 0, 50, 0, true},
     30,
     100,
     100,
     0,
     0,
     0,
     102.5f,
     100},
    {"patrol above line plus lead",
     kPatternPatrol,
     {1.5, 1, 0, 50, 0, true},
     60,
     100,
     100,
     0,
     0,
     0,
     101,
     101},
    {"wander stops at its line",
     kPatternWander,
     {0.3, 1, 0, 50, 0.5, true},
     0,
     100,
     100,
     5,
     0,
     0,
     101.8f,
     101},
    {"track follows the ship",
     kPatternTrack,
     {2, 1, 0, 50, 0, true},
     0,
     100,
     100,
     0,
     0,
     0,
     103,
     100},
    {"band wander down",
     kPatternBandWander,
     {0, 1, 100, 50, 0.5, true},
     0,
     100,
     100,
     5,
     2,
     0,
     101,
     100.5f},
    {"band wander climbs back",
     kPatternBandWander,
     {0, 1, 100, 50, 0.5, true},
     0,
     100,
     200,
     5,
     2,
     0,
     101,
     199},
    {"scan patrol dodges right",
     kPatternScanPatrol,
     {1, 1, 0, 50, 0, true},
     0,
     100,
     100,
     0,
     0,
     1,
     103.8f,
     100},
    {"scan bob turns over",
     kPatternScanBob,
     {0, 1, 100, 50, 99.5, true},
     0,
     100,
     100,
     0,
     0,
     0,
     101,
     101},
    {"scan band dodges left",
     kPatternScanBand,
     {0, 1, 100, 50, 0.5, true},
     0,
     100,
     10,
     5,
     0,
     -1,
     98.8f,
     11},
    {"unknown pattern stays", kPatternCount, {1, 1, 0, 0, 0, true}, 0, 100, 100, 0, 0, 0, 100, 100},
};

TEST_F(EnemyShipTest, EachPatternTakesItsFirstStep) {
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(c.name);
    player_->WorldShiftX = 1;
    TEnemyShip* ship = MakeShip(0, c.pattern, c.row, c.lead);
    // The constructor centres the ship on the given point and picks a random PatternCounter, so
    // position and counter are overwritten to make the step repeatable.
    ship->SetX(c.x);
    ship->SetY(c.y);
    ship->PatternCounter = c.patternCounter;
    ship->SubDir = c.subDir;
    if (ship->ScanArea) ship->ScanArea->Alert = c.alert;
    // The ship's centre is left of the player's for the tracking case.
    player_->SetX(500);
    ship->StepPattern();
    EXPECT_NEAR(ship->X, c.wantX, 1e-3);
    EXPECT_NEAR(ship->Y, c.wantY, 1e-3);
    // A step uses up the alert. If it stayed set, a single sighting would kick the ship sideways
    // again on the next step.
    if (ship->ScanArea) {
      EXPECT_EQ(ship->ScanArea->Alert, 0);
    }
    ship->Kill();
  }
}

TEST_F(EnemyShipTest, PatternsKeepTheirStateAcrossSteps) {
  player_->WorldShiftX = 0;
  // Hover-sweep without side speed never accumulates distance and hovers for ever.
  TEnemyShip* hover = MakeShip(0, kPatternHoverSweep, {0, 1, 10, 50, 0, true});
  hover->SetY(100);
  for (int i = 0; i < 100; ++i) hover->StepPattern();
  // This pattern uses Amp as the distance swept so far, so at side speed 0 it can never reach
  // Range 10 and end the hover.
  EXPECT_EQ(hover->Amp, 0);
  EXPECT_NEAR(hover->Y, 100, 1e-4);

  // Patrol keeps Vy at 0 once engaged.
  TEnemyShip* patrol = MakeShip(0, kPatternPatrol, {1, 1, 0, 50, 0, true});
  patrol->SetY(100);
  for (int i = 0; i < 300; ++i) patrol->StepPattern();
  EXPECT_EQ(patrol->Vy, 0);
  EXPECT_NEAR(patrol->Y, 100, 1e-4);
  EXPECT_GE(patrol->X, 49);
  EXPECT_LE(patrol->X, 702);

  // Scan bob stays in a band Range high below its line.
  TEnemyShip* bob = MakeShip(0, kPatternScanBob, {0, 1, 40, 50, 0, true});
  bob->SetY(60);
  // Y grows downwards, so the smallest value is the highest point on the screen. Both start
  // outside the expected range, so the first step replaces them.
  float lowest = 1000, highest = -1000;
  for (int i = 0; i < 200; ++i) {
    bob->StepPattern();
    lowest = std::min(lowest, bob->Y);
    highest = std::max(highest, bob->Y);
  }
  EXPECT_LE(highest - lowest, 43);
  EXPECT_GE(lowest, 55);

  // The switcher becomes one of the first five patterns with a fitting amplitude.
  TEnemyShip* switcher = MakeShip(0, kPatternSwitcher, {0, 1, 0, 50, 0, true});
  switcher->SetY(100);
  switcher->StepPattern();
  // The test does not fix which pattern is picked, so it accepts the whole range. The limits on
  // Amp depend on the pick, because patterns use that field for different things.
  ASSERT_GE(switcher->Pattern, kPatternWeave);
  ASSERT_LE(switcher->Pattern, kPatternPatrol);
  if (switcher->Pattern <= kPatternSwoop) {
    EXPECT_LT(switcher->Amp, 2);
  } else {
    EXPECT_GE(switcher->Amp, 200);
  }
}

// Rows as real formations fill them; a ship that lands exactly on an edge of its band (Vy 1.0
// onto an integer TurnY) must not stand there for good.
TEST_F(EnemyShipTest, BandShipsKeepWanderingLongAfterReachingTheirBand) {
  player_->WorldShiftX = 0;
  for (const std::int32_t pattern : {kPatternBandWander, kPatternScanBand}) {
    SCOPED_TRACE(pattern);
    // A fixed seed for each pattern makes the random rows and wandering repeat exactly, so a ship
    // that gets stuck can be reproduced.
    RandSeed(20240601u + static_cast<std::uint32_t>(pattern));
    std::vector<TEnemyShip*> ships;
    TPatternList patterns{};
    for (int i = 0; i < 300; ++i) {
      const int member = i % 11;
      const double x0 = 100 + (i / 11 * 97) % 600;
      // The rows are refilled at the first member, before any ship of that formation is
      // constructed. Ship 11 starts the second formation at x0 = 100 + 97 = 197; the last
      // formation has three ships, as 300 = 27 * 11 + 3.
      if (member == 0) FillRows(pattern, x0, 11, patterns);
      ships.push_back(
          new TEnemyShip(&Engine(), x0 + member * 20, -40 - member * 25, 0, 0, pattern, member, 0));
    }
    std::vector<int> framesMoved(ships.size(), 0);
    for (int frame = 1; frame <= 5000; ++frame) {
      for (std::size_t i = 0; i < ships.size(); ++i) {
        const float x = ships[i]->X, y = ships[i]->Y;
        ships[i]->StepPattern();
        // The first 4000 frames give the ships time to reach their band. After that one changed
        // coordinate in 1000 frames is enough, so a count of 0 means the ship never moved at all.
        if (frame > 4000 && (ships[i]->X != x || ships[i]->Y != y)) ++framesMoved[i];
      }
    }
    const auto still = std::count(framesMoved.begin(), framesMoved.end(), 0);
    EXPECT_EQ(still, 0) << "ships that stood still over frames 4000..5000";
    for (TEnemyShip* ship : ships) ship->Kill();
    // Clears the killed ships out of the engine before the next pattern adds its own 300.
    Engine().RemoveDead();
  }
}

// One bullet seen: the sidestep fades out to exactly 0 and the ship then holds its X for good.
TEST_F(EnemyShipTest, SidestepEndsAtExactlyZero) {
  struct Case {
    std::int32_t pattern;
    std::int32_t alert;
    double distance;  // 1.8 + 1.6 + ... + 0.2 for a kick of 2.0; from 2.2 down for 2.4
  };
  player_->WorldShiftX = 0;
  for (const Case& c : {Case{10, 1, 9.0}, Case{11, -1, -9.0}, Case{12, 1, 13.2}}) {
    SCOPED_TRACE(c.pattern);
    // No sweep, bob or wander: only the sidestep moves the ship.
    TEnemyShip* ship = MakeShip(0, c.pattern, {0, 0, 400, 0, 0, true});
    ship->SetX(300);
    ship->SetY(100);
    ship->ScanArea->Alert = c.alert;
    // The step shrinks by 0.2 a frame, so even the kick of 2.4 is used up after 12 frames and 20
    // leave a margin. The alert is set once and cleared by the first step, so there is one kick.
    for (int i = 0; i < 20; ++i) ship->StepPattern();
    // Compared exactly on purpose: repeatedly subtracting 0.2 in floating point can leave a tiny
    // remainder, which would go on moving the ship in the 600 steps below.
    EXPECT_EQ(ship->Dodge, 0.0);
    EXPECT_NEAR(ship->X, 300 + c.distance, 1e-3);
    const float settled = ship->X;
    for (int i = 0; i < 600; ++i) ship->StepPattern();
    EXPECT_EQ(ship->X, settled) << "no creep";
    EXPECT_EQ(ship->Dodge, 0.0);
    ship->Kill();
  }
}

TEST_F(EnemyShipTest, CreationTakesTypeGradeAndRow) {
  struct Case {
    std::int32_t type;
    const char* name;
    std::int32_t hitPoints, scoreValue, aimSector;
  };
  for (const Case& c : {Case{0, "enemyship1", 10, 50, -1}, Case{1, "enemyship2", 30, 100, 1},
                        Case{2, "enemyship3", 45, 150, 0}, Case{3, "enemyship4", 60, 200, 0}}) {
    SCOPED_TRACE(c.type);
    // Row 3 is filled because the ship is created as member 3; the speeds, line and direction
    // checked below must come from that row.
    Play.FormationRows[3] = {0.5, 1.2, 300, 120, 1.5, true};
    auto* ship = new TEnemyShip(&Engine(), 400, -100, c.type, 4, 9, 3, 40);
    EXPECT_EQ(ship->Name, c.name);
    EXPECT_EQ(ship->HitPoints, c.hitPoints);
    EXPECT_EQ(ship->ScoreValue, c.scoreValue);
    // A sector of -1 in the table means that the type's starting sector is not checked.
    if (c.aimSector >= 0) {
      EXPECT_EQ(ship->AimSector, c.aimSector);
    }
    EXPECT_EQ(ship->PatternIndex, 4);
    // The interval and the counter are drawn at random, so the test checks their ranges instead of
    // exact values.
    EXPECT_GE(ship->FireInterval, 200);
    EXPECT_LT(ship->FireInterval, 270);
    EXPECT_GE(ship->PatternCounter, 1);
    EXPECT_LE(ship->PatternCounter, 200);
    EXPECT_EQ(ship->Vx, 0.5);
    EXPECT_EQ(ship->Vy, 1.2);
    EXPECT_EQ(ship->TurnY, 120);
    EXPECT_TRUE(ship->Dir);
    EXPECT_EQ(ship->Lead, 40);
    EXPECT_NEAR(ship->X + ship->Width / 2.0, 400, 0.5);
    EXPECT_NEAR(ship->Y + ship->Height / 2.0, -100, 0.5);
    EXPECT_EQ(ship->ScanArea, nullptr);
  }
  EXPECT_NE(MakeShip(0, kPatternScanBand)->ScanArea, nullptr);
}

TEST_F(EnemyShipTest, SalvoOfEachType) {
  struct Bullet {
    double dx, dy, course;
    std::int32_t kind;
  };
  struct Case {
    std::int32_t type;
    const char* sound;
    std::vector<Bullet> first, second;  // relative to the centre x and the bottom edge
  };
  // Types 0 and 3 alternate between two sides, so their second salvo mirrors the first around -90,
  // which is straight down: -85, then -95. Type 2 fires the same fan of three both times. Type 1
  // aims at the player and has its own test below.
  const Case cases[] = {
      {0, "enemyshot", {{10, -10, -85, 0}}, {{-20, -10, -95, 0}}},
      {2,
       "enemyshot",
       {{0, -25, -70, 1}, {0, -25, -90, 1}, {0, -25, -110, 1}},
       {{0, -25, -70, 1}, {0, -25, -90, 1}, {0, -25, -110, 1}}},
      {3, "shot2", {{50, -35, -87, 2}}, {{-30, -35, -93, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TEnemyShip* ship = MakeShip(c.type, 0);
    // Both salvos come from the same ship, because the side it fires from next is state kept
    // between calls to Fire.
    for (const auto* salvo : {&c.first, &c.second}) {
      ClearSounds();
      for (TFortPula* old : Bullets()) old->Kill();
      ship->Fire();
      EXPECT_EQ(Played(c.sound), 1);
      const std::vector<TFortPula*> bullets = Bullets();
      ASSERT_EQ(bullets.size(), salvo->size());
      // The bullets are matched by kind and course in any order; the size check above rules out
      // extra ones.
      for (const Bullet& want : *salvo) {
        bool found = false;
        for (TFortPula* b : bullets) {
          found = found || (b->Kind == want.kind && b->Course == want.course);
        }
        EXPECT_TRUE(found) << want.course;
      }
    }
    ship->Kill();
  }
}

TEST_F(EnemyShipTest, AimedShipPicksItsSector) {
  struct Case {
    double dx;  // ship's left edge minus the player's
    std::int32_t sector;
    double course;
    std::int32_t kind;
  };
  const Case cases[] = {
      {150, 3, -120, 1}, {100, 2, -105, 0}, {50, 2, -105, 0},
      {0, 2, -105, 0},  // keeps the previous sector
      {-50, 1, -75, 0},  {-100, 1, -75, 0}, {-150, 0, -60, 1},
  };
  // One ship serves all the cases, so their order matters. At dx 0 it keeps sector 2 from the case
  // before; run first, that case would find the type's starting sector 1 and a course of -75.
  TEnemyShip* ship = MakeShip(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    for (TFortPula* old : Bullets()) old->Kill();
    ship->SetX(static_cast<float>(player_->X + c.dx));
    ship->Fire();
    EXPECT_EQ(ship->AimSector, c.sector);
    const std::vector<TFortPula*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->Course, c.course);
    EXPECT_EQ(bullets[0]->Kind, c.kind);
  }
}

TEST_F(EnemyShipTest, BulletHitsToKillByTypeAndWeapon) {
  struct Case {
    std::int32_t type, powerLevel, hits;
  };
  // Hits are hit points divided by damage, rounded up. Type 3 has 60 hit points: six hits at power
  // level -1 mean a damage of at least 10 and less than 12, and four hits at level 1 mean at least
  // 15 and less than 20.
  const Case cases[] = {{0, -1, 1}, {1, -1, 3}, {1, 1, 2}, {2, 0, 5},
                        {2, 2, 3},  {3, -1, 6}, {3, 1, 4}, {3, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " power " << c.powerLevel);
    // Set before the bullet is created, so the level is the same at its creation and at the hits.
    Play.PowerLevel = c.powerLevel;
    Space.Score = 0;
    series_->LiveCount = 1;
    TEnemyShip* ship = MakeShip(c.type, 0);
    auto* bullet = new TPlayerPula(&Engine(), 0, 0, 1, 0);
    int hits = 0;
    // The limit of 10 ends the loop if the ship never dies, and the hit count below then fails.
    while (!ship->Dead && hits < 10) {
      ship->OnCollision(bullet, 0, 0);
      ++hits;
    }
    EXPECT_EQ(hits, c.hits);
    // Hits that do not kill must score nothing: after six hits on type 3 the score is 200, its
    // value counted once.
    EXPECT_EQ(Space.Score, ship->ScoreValue);
    EXPECT_EQ(series_->LiveCount, 0);
    bullet->Kill();
  }
}

TEST_F(EnemyShipTest, RammingAndShieldScore) {
  std::vector<const char*> causes;
  // Records the cause of each score event. The final comparison expects exactly two, which also
  // shows that the contact while blinking reported none.
  Play.Observers.Score = [&](std::int32_t, const char* cause, std::int32_t) {
    causes.push_back(cause);
  };
  series_->LiveCount = 3;

  // While the ship blinks a contact does nothing to either side.
  Play.Invulnerable = true;
  TEnemyShip* ship = MakeShip(3, 0);
  ship->OnCollision(player_, 5, 5);
  EXPECT_FALSE(ship->Dead);
  EXPECT_EQ(player_->Health, 100);

  Play.Invulnerable = false;
  const int explosions = Count<TExplosion>();
  ship->OnCollision(player_, 5, 5);
  // Ramming pays double, 2 * 200 for type 3. The shield kill further down pays the plain value of
  // type 1, so the total goes from 400 to 500.
  EXPECT_EQ(Space.Score, 400);
  EXPECT_EQ(player_->Health, 70);
  EXPECT_TRUE(ship->Dead);
  // The death and the contact point each explode.
  EXPECT_EQ(Count<TExplosion>(), explosions + 2);

  TEnemyShip* shielded = MakeShip(1, 0);
  shielded->OnCollision(player_->Shield, 0, 0);
  EXPECT_EQ(Space.Score, 500);
  EXPECT_TRUE(shielded->Dead);
  EXPECT_EQ(series_->LiveCount, 1);
  // The causes compared as text: equal literals need not share an address.
  EXPECT_EQ(std::vector<std::string>(causes.begin(), causes.end()),
            (std::vector<std::string>{"ram", "shield"}));
}

TEST_F(EnemyShipTest, DeadShipIsCountedOutOfItsFormationOnce) {
  series_->LiveCount = 2;
  TEnemyShip* ship = MakeShip(0, kPatternDive, {0, 1, 0, 0, 0, false});
  auto* bullet = new TPlayerPula(&Engine(), 0, 0, 1, 0);
  // Type 0 has 10 hit points, so this single bullet kills it and lowers the live count from 2 to
  // 1.
  ship->OnCollision(bullet, 0, 0);
  ASSERT_TRUE(ship->Dead);
  EXPECT_EQ(series_->LiveCount, 1);
  // Still in the list until the next frame: moved below the field and hit again.
  ship->SetY(650);
  // A dead ship must ignore all three calls. Any of them could otherwise count it out again and
  // make the formation look finished while a member is still alive.
  ship->Move(1);
  ship->Damage(200);
  ship->OnCollision(bullet, 0, 0);
  EXPECT_EQ(series_->LiveCount, 1);
  EXPECT_EQ(ship->Y, 650);

  // A live ship leaving below the field is counted out without explosion or sound.
  ClearSounds();
  const int explosions = Count<TExplosion>();
  TEnemyShip* low = MakeShip(0, kPatternDive, {0, 1, 0, 0, 0, false});
  // Y 600 is the lower edge of the field, so one more step down takes the ship out.
  low->SetY(600);
  low->Move(1);
  EXPECT_TRUE(low->Dead);
  EXPECT_EQ(series_->LiveCount, 0);
  EXPECT_EQ(Count<TExplosion>(), explosions);
  EXPECT_EQ(Played("enemydeath"), 0);
  EXPECT_EQ(Played("bombexp"), 0);
}

TEST_F(EnemyShipTest, ShipsDriftDownOnceTheLevelIsFlown) {
  player_->Distance = player_->LevelLength;
  player_->WorldShiftX = 2;
  // With its line at -1000 the patrol would engage at once and fly sideways at 3. Instead X
  // changes by the world shift of 2 alone and Y by 1, not by Vy 2, which shows that the pattern
  // was not run.
  TEnemyShip* ship = MakeShip(0, kPatternPatrol, {3, 2, 0, -1000, 0, true});
  const float x = ship->X, y = ship->Y;
  ship->Move(1);
  EXPECT_EQ(ship->X, x + 2);
  EXPECT_EQ(ship->Y, y + 1);
  EXPECT_FALSE(ship->Engaged);
}

TEST_F(EnemyShipTest, SalvoComesAfterTheIntervalByChance) {
  TEnemyShip* ship = MakeShip(2, 13);
  // The wait is skipped by starting with a full counter. From here a salvo depends on chance in
  // each frame, so the loop allows up to 200 frames.
  ship->FireCounter = ship->FireInterval;
  int frames = 0;
  while (Bullets().empty() && frames < 200) {
    ship->Move(1);
    ++frames;
  }
  // Three bullets are one salvo of type 2. The loop stops in the frame that fires, so the counter
  // must have been reset to 0 in that same frame.
  EXPECT_EQ(Bullets().size(), 3u);
  EXPECT_EQ(ship->FireCounter, 0);
}

}  // namespace
