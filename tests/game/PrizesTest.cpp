// Prizes: the roll, the falling prize, every effect on pick-up, and the weapon-bonus indicator.
#include <gtest/gtest.h>

#include "game/Islands.h"
#include "game/PlayFixture.h"
#include "game/Prizes.h"

namespace {

// Adds a ship at 300, 300 and a way to hand it a prize directly, without running the collision
// pass. The prizes appear at 100, 100.
class PrizesTest : public PlayFixture {
 protected:
  // The base set-up has to come first, because the ship needs the engine and the fresh play state
  // it creates.
  void SetUp() override {
    PlayFixture::SetUp();
    player_ = MakePlayer(300, 300);
  }
  // Creates a prize and reports the touch itself, with the ship as the default toucher. The
  // returned prize may already be killed, but it can be read until the next RemoveDead.
  TPriz* Pick(std::int32_t kind, engine::TSprite* by = nullptr) {
    auto* prize = new TPriz(&Engine(), 100, 100, kind);
    prize->OnCollision(by ? by : player_, 0, 0);
    return prize;
  }
  TPlayer* player_ = nullptr;
};

// Both ends of each range: 0 to 50 give kind 1, and the next four kinds take 50 values each, up to
// 250. Kind 6 has the single value 251. From 252 on the second roll chooses between the kinds 7, 8
// and 9.
TEST_F(PrizesTest, RollEdgesPickTheKinds) {
  const std::int32_t cases[][3] = {
      {0, 0, 1},   {50, 0, 1},  {51, 0, 2},  {100, 0, 2}, {101, 0, 3}, {150, 0, 3}, {151, 0, 4},
      {200, 0, 4}, {201, 0, 5}, {250, 0, 5}, {251, 0, 6}, {252, 0, 7}, {252, 1, 8}, {799, 2, 9},
  };
  for (const auto& c : cases) EXPECT_EQ(PrizeKindOfRoll(c[0], c[1]), c[2]) << c[0];
}

// Replays DropPrize's draws from the same seed. The second draw is made only when the first is 252
// or more; an extra or missing draw would shift each later random number of the game.
TEST_F(PrizesTest, DropDrawsTheMoneyRollOnlyAboveTheTable) {
  const struct {
    std::int32_t Kind;
    const char* Name;
    std::int32_t FrameDelay;
    std::int32_t LastPattern;
  } looks[] = {{1, "priz1", 12, 8}, {2, "priz2", 12, 8}, {3, "prizshield", 12, 8},
               {4, "priz3", 12, 8}, {5, "heart", 12, 8}, {6, "prizlife", 12, 8},
               {7, "money", 14, 6}, {8, "money", 14, 6}, {9, "money", 14, 6}};
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    RandSeed(seed);
    const std::int32_t roll = Random(800);
    const std::int32_t money = roll >= 252 ? Random(3) : 0;
    // A probe: if DropPrize has used the same count of numbers, the next draw after it gives this
    // value again.
    const std::int32_t after = Random(1000);
    RandSeed(seed);
    DropPrize(120, 80);
    EXPECT_EQ(Random(1000), after) << "draws in step, seed " << seed;
    auto prizes = All<TPriz>();
    ASSERT_EQ(prizes.size(), 1u);
    // Kinds start at 1 and the table at 0, hence the - 1.
    const auto& look = looks[PrizeKindOfRoll(roll, money) - 1];
    EXPECT_EQ(prizes.front()->Name, look.Name);
    EXPECT_EQ(prizes.front()->FrameDelay, look.FrameDelay);
    EXPECT_EQ(prizes.front()->LastPattern, look.LastPattern);
    EXPECT_FLOAT_EQ(prizes.front()->X, 120);
    prizes.front()->Kill();
    Engine().RemoveDead();
  }
}

// The bonus time is set to 80, not added to the 33 that were left. Taking another weapon replaces
// the icon, and the repeated last row shows that the same weapon twice still leaves one. The
// icon's Name stays priz1 whatever picture it shows, so the weapon can be told from Image but not
// from Name.
TEST_F(PrizesTest, WeaponPrizesSetTheBonusGunAndOneIcon) {
  const struct {
    std::int32_t Kind;
    std::int32_t PowerLevel;
    std::int32_t GunPattern;
    const char* Icon;
  } cases[] = {{1, 0, 0, "priz1"}, {2, 1, 2, "priz2"}, {4, 2, 1, "priz3"}, {4, 2, 1, "priz3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Icon);
    player_->PowerTime = 33;
    ClearSounds();
    TPriz* prize = Pick(c.Kind);
    EXPECT_TRUE(prize->Dead);
    EXPECT_EQ(Played("takeit"), 1);
    EXPECT_EQ(Play.PowerLevel, c.PowerLevel);
    EXPECT_EQ(player_->Gun->PatternIndex, c.GunPattern);
    EXPECT_EQ(player_->PowerTime, 80);
    Engine().RemoveDead();
    ASSERT_EQ(Play.BonusIndicators.size(), 1u);
    ASSERT_EQ(Count<TPlayerPriz>(), 1);
    TPlayerPriz* icon = Play.BonusIndicators.front().Icon;
    EXPECT_EQ(icon, All<TPlayerPriz>().front());
    EXPECT_EQ(icon->Image, Image(c.Icon));
    EXPECT_FLOAT_EQ(icon->X, 15);
    EXPECT_FLOAT_EQ(icon->Y, 515);
    EXPECT_EQ(icon->Name, "priz1");
  }
}

// The effects that are not weapons, one after the other on the same ship, so the order matters:
// the shield comes last because it switches off the ship's own collisions.
TEST_F(PrizesTest, HeartLifeMoneyAndShield) {
  player_->Health = 90;
  Pick(5);
  EXPECT_EQ(player_->Health, 100);

  Space.Lives = 2;
  Pick(6);
  EXPECT_EQ(Space.Lives, 3);

  std::vector<std::string> causes;
  Play.Observers.Score = [&](std::int32_t, const char* cause, std::int32_t) {
    causes.push_back(cause);
  };
  RandSeed(5);
  const std::int32_t points = Random(70);
  // Seeded again so that the pick draws the number just read. The money is worth 0 to 69 points.
  RandSeed(5);
  Space.Score = 1000;
  Pick(8);
  EXPECT_EQ(Space.Score, 1000 + points);
  EXPECT_EQ(causes, std::vector<std::string>{"money"});

  Pick(3);
  EXPECT_TRUE(Play.ShieldOn);
  EXPECT_EQ(Play.ShieldTime, 100);
  EXPECT_TRUE(player_->Shield->Visible);
  EXPECT_TRUE(player_->Shield->Collide);
  EXPECT_FALSE(player_->Collide);
  // While the shield runs it picks prizes up itself, and a second shield adds its time.
  TPriz* second = Pick(3, player_->Shield);
  EXPECT_TRUE(second->Dead);
  EXPECT_EQ(Play.ShieldTime, 200);
}

// Another prize leaves it alone without a sound. The outline of an island kills it, but the
// heart's healing is not given.
TEST_F(PrizesTest, OnlyTheShipShieldAndOutlinesTouchAPrize) {
  auto* prize = new TPriz(&Engine(), 100, 100, 5);
  prize->OnCollision(new TPriz(&Engine(), 0, 0, 1), 0, 0);
  EXPECT_FALSE(prize->Dead);
  EXPECT_TRUE(sounds_.empty());
  player_->Health = 50;
  prize->OnCollision(new TIslandRound(&Engine(), 0, 0), 0, 0);
  EXPECT_TRUE(prize->Dead);
  EXPECT_EQ(player_->Health, 50) << "an island outline takes it away";
}

// It sinks 0.4 a move and follows the world shift sideways. Six moves take it from 598 to 600.4,
// where it must be dead.
TEST_F(PrizesTest, PrizeSinksWithTheWorldAndGoesBelowTheField) {
  player_->WorldShiftX = 2;
  auto* prize = new TPriz(&Engine(), 100, 598, 7);
  prize->Move(1);
  EXPECT_FLOAT_EQ(prize->Y, 598.4f);
  EXPECT_FLOAT_EQ(prize->X, 102);
  EXPECT_EQ(prize->PatternIndex, 1);
  for (int i = 0; i < 5; ++i) prize->Move(1);
  EXPECT_TRUE(prize->Dead);
}

// Follows one list through adding, replacing, a failed search, removal and clearing. Its first
// argument is the group, which holds one entry when filled through AddBonusIndicator, and its
// second is the kind within it.
TEST_F(PrizesTest, IndicatorListReplacesItsGroupAndIgnoresAMissingEntry) {
  AddBonusIndicator(1, 1);
  TPlayerPriz* icon = Play.BonusIndicators.front().Icon;
  AddBonusIndicator(1, 1);
  EXPECT_EQ(Play.BonusIndicators.size(), 1u);
  EXPECT_EQ(Play.BonusIndicators.front().Icon, icon) << "the same kind keeps its icon";

  AddBonusIndicator(1, 2);
  Engine().RemoveDead();
  ASSERT_EQ(Play.BonusIndicators.size(), 1u);
  EXPECT_EQ(Play.BonusIndicators.front().IndicatorKind, 2);
  EXPECT_EQ(Play.BonusIndicators.front().Icon->Image, Image("priz2"));
  EXPECT_FLOAT_EQ(Play.BonusIndicators.front().Icon->Y, 515);

  // RemoveBonusIndicator takes no argument and works on the result of the last search, so the two
  // calls belong together. After -1 it must do nothing.
  EXPECT_EQ(FindBonusIndicator(1, 3), -1);
  RemoveBonusIndicator();
  EXPECT_EQ(Play.BonusIndicators.size(), 1u) << "nothing found, nothing removed";

  // Entries behind a removed one move up; the icons stay and take over the looks.
  Play.BonusIndicators.push_back({new TPlayerPriz(&Engine(), 15, 615, 1, 3), 1, 3});
  TPlayerPriz* first = Play.BonusIndicators[0].Icon;
  // The search comes first because it selects entry 0 for the removal that follows.
  EXPECT_EQ(FindBonusIndicator(1, 2), 0);
  RemoveBonusIndicator();
  ASSERT_EQ(Play.BonusIndicators.size(), 1u);
  EXPECT_EQ(Play.BonusIndicators[0].Icon, first);
  EXPECT_EQ(first->Image, Image("priz3"));
  EXPECT_EQ(Play.BonusIndicators[0].IndicatorKind, 3);
  Engine().RemoveDead();
  EXPECT_EQ(Count<TPlayerPriz>(), 1);

  HideBonusIndicators();
  EXPECT_FALSE(first->Visible);
  // Hiding only makes the icon invisible; clearing empties the list and kills the icon. The
  // pointer can still be read here because RemoveDead has not run since.
  ClearBonusIndicators();
  EXPECT_TRUE(Play.BonusIndicators.empty());
  EXPECT_TRUE(first->Dead);
}

}  // namespace
