// The player's ship: steering and the world shift, weapons, damage and lives, the timed bonuses,
// and the distance schedule of stations and the level's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/Level.h"
#include "game/PlayFixture.h"
#include "game/Prizes.h"
#include "game/Stations.h"

namespace {

using PlayerTest = PlayFixture;

// One expected bullet: its kind and its start as an offset from the ship. With the ship at X 300,
// a DX of 10 means a bullet at X 310.
struct TShot {
  std::int32_t Kind;
  double DX, DY;
};
struct TFlash {
  bool Side;
};
// One row of the weapon table: the state before the shot, what the shot must produce and the gun
// side it leaves behind. Shots and Flashes are listed in the order in which the sprites are
// created.
struct TWeaponCase {
  std::int32_t PowerLevel;
  bool GunSide;
  // The lowest ShotTimer at which the weapon fires: 20 for power levels -1 and 0, 12 for levels 1
  // and 2.
  std::int32_t Threshold;
  const char* Sound;
  // Level 0 fires from both guns in one call and plays its sound once for each bullet, hence 2
  // there and 1 in the other rows.
  int SoundCount;
  std::vector<TShot> Shots;
  std::vector<TFlash> Flashes;
  // A single shot hands over to the other gun, so GunSide comes out inverted. The pair fired at
  // level 0 leaves it as it was.
  bool GunSideAfter;
};

// Runs each row on both sides of its threshold: one tick early nothing may happen, and exactly on
// the threshold the whole table entry must appear. One ship serves all rows, so the state a shot
// depends on is set again at the start of each row.
TEST_F(PlayerTest, EachWeaponFiresItsTableOnceReady) {
  const TWeaponCase cases[] = {
      {-1, true, 20, "shot", 1, {{1, 10, 20}}, {{true}}, false},
      {-1, false, 20, "shot", 1, {{1, 100, 20}}, {{false}}, true},
      {0, true, 20, "shot", 2, {{1, 100, 20}, {1, 10, 20}}, {{true}, {false}}, true},
      {0, false, 20, "shot", 2, {{1, 100, 20}, {1, 10, 20}}, {{true}, {false}}, false},
      {1, true, 12, "shot2", 1, {{3, 47, 50}}, {}, false},
      {2, true, 12, "shot3", 1, {{2, 40, -10}}, {}, false},
      {2, false, 12, "shot3", 1, {{2, 76, -10}}, {}, true},
  };
  TPlayer* player = MakePlayer(300, 400);
  for (const TWeaponCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "PowerLevel " << c.PowerLevel << " GunSide " << c.GunSide);
    // Bullets and flashes of the previous row would be counted again in this one, so they are
    // killed and then taken out of the engine.
    for (auto* sprite : All<TPlayerPula>()) sprite->Kill();
    for (auto* sprite : All<TShootFire>()) sprite->Kill();
    Engine().RemoveDead();
    ClearSounds();
    Play.PowerLevel = c.PowerLevel;
    Space.GunSide = c.GunSide;

    Space.ShotTimer = c.Threshold - 1;
    player->Fire();
    EXPECT_EQ(Count<TPlayerPula>(), 0) << "not ready one tick early";
    // A refused shot must leave the timer alone. If it were reset here, a held fire key would keep
    // pushing the next shot away.
    EXPECT_EQ(Space.ShotTimer, c.Threshold - 1);

    Space.ShotTimer = c.Threshold;
    player->Fire();
    EXPECT_EQ(Space.ShotTimer, 0);
    EXPECT_EQ(Space.GunSide, c.GunSideAfter);
    EXPECT_EQ(Played(c.Sound), c.SoundCount);
    auto shots = All<TPlayerPula>();
    // Must be an assertion that stops the test, because the loop below uses the index of a found
    // bullet to read c.Shots.
    ASSERT_EQ(shots.size(), c.Shots.size());
    // Sprites of one Z sit newest first.
    std::reverse(shots.begin(), shots.end());
    for (std::size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i]->Kind, c.Shots[i].Kind);
      EXPECT_FLOAT_EQ(shots[i]->X, static_cast<float>(300 + c.Shots[i].DX));
      EXPECT_FLOAT_EQ(shots[i]->Y, static_cast<float>(400 + c.Shots[i].DY));
      EXPECT_EQ(shots[i]->Course, 0);
    }
    auto flashes = All<TShootFire>();
    // The flashes come back newest first as well, so they are turned round to match the order of
    // the table.
    std::reverse(flashes.begin(), flashes.end());
    ASSERT_EQ(flashes.size(), c.Flashes.size());
    for (std::size_t i = 0; i < flashes.size(); ++i) {
      EXPECT_EQ(flashes[i]->Side, c.Flashes[i].Side);
    }
  }
}

// The timer starts at 300, far above the threshold, so tick 0 fires at once and sets it to 0. It
// then grows by one after each call and reaches 20 on tick 20, which gives shots at 0, 20, 40 and
// 60. The fixture starts with GunSide true, so the first bullet leaves at 300 + 10 and the next at
// 300 + 100.
TEST_F(PlayerTest, HeldFireShootsEveryTwentyTicksAlternatingGuns) {
  TPlayer* player = MakePlayer(300, 400);
  Space.ShotTimer = 300;
  std::vector<int> shotTicks;
  std::vector<float> shotX;
  for (int tick = 0; tick < 61; ++tick) {
    const int before = Count<TPlayerPula>();
    player->Fire();
    if (Count<TPlayerPula>() > before) {
      shotTicks.push_back(tick);
      // The front of the list is the newest bullet. Nothing moves the bullets in this test, so its
      // X is still the place it was fired from.
      shotX.push_back(All<TPlayerPula>().front()->X);
    }
    // The test advances the timer itself, because Fire only compares and resets it.
    ++Space.ShotTimer;
  }
  EXPECT_EQ(shotTicks, (std::vector<int>{0, 20, 40, 60}));
  EXPECT_EQ(shotX, (std::vector<float>{310, 400, 310, 400}));
}

// One move lifts kind 1 by 10, kind 2 by 15 and kind 3 by 7, and adds the ship's WorldShiftX of -2
// to X. The plain bullet goes from Y 5 to -5, which is still alive, and then to -15, which is past
// the limit.
TEST_F(PlayerTest, BulletsFlyUpWithTheWorldShiftAndDieAboveTheField) {
  TPlayer* player = MakePlayer();
  player->WorldShiftX = -2;
  auto* plain = new TPlayerPula(&Engine(), 100, 5, 1, 0);
  auto* fast = new TPlayerPula(&Engine(), 200, 100, 2, 0);
  auto* slow = new TPlayerPula(&Engine(), 300, 100, 3, 0);
  plain->Move(1);
  fast->Move(1);
  slow->Move(1);
  EXPECT_FLOAT_EQ(plain->Y, -5);
  EXPECT_FLOAT_EQ(plain->X, 98);
  EXPECT_FALSE(plain->Dead);
  plain->Move(1);
  EXPECT_TRUE(plain->Dead) << "killed below Y -10";
  EXPECT_FLOAT_EQ(fast->Y, 85);
  EXPECT_FLOAT_EQ(slow->Y, 93);
  EXPECT_EQ(slow->PatternIndex, 1);
  for (int i = 0; i < 10; ++i) slow->Move(1);
  EXPECT_EQ(slow->PatternIndex, 0) << "kind 3 alternates every 10 ticks";
}

// The flash is created at 0, 0 but takes its place from the ship when it moves: 300 + 92 and 400 +
// 5 for the side given by false. It lives through 19 moves and dies on the next.
TEST_F(PlayerTest, FlashFollowsItsGunAndDiesOnTheTwentiethTick) {
  TPlayer* player = MakePlayer(300, 400);
  auto* flash = new TShootFire(&Engine(), 0, 0, false);
  for (int tick = 1; tick < 20; ++tick) {
    flash->Move(1);
    ASSERT_FALSE(flash->Dead) << tick;
  }
  EXPECT_EQ(flash->PatternIndex, 3);
  EXPECT_FLOAT_EQ(flash->X, 392);
  EXPECT_FLOAT_EQ(flash->Y, 405);
  flash->Move(1);
  EXPECT_TRUE(flash->Dead);
  (void)player;
}

// One steering step: LevelX before it, the direction, and then either a world shift or a ship
// movement. In each row one of ShiftAfter and DX is 0 and the other is 2 in size.
struct TSteerCase {
  double LevelX;
  bool Right;
  double ShiftAfter;
  double DX;
  double LevelXAfter;
};

// Inside the band the ship stays put and the world shifts the opposite way; outside it the ship
// itself moves. LevelX changes by 2 in both cases. The edge depends on the direction: at 190 a
// step right still shifts the world, while a step left moves the ship.
TEST_F(PlayerTest, SteeringShiftsTheWorldInsideTheBand) {
  const TSteerCase cases[] = {
      {190, true, -2, 0, 192},   {192, true, 0, 2, 194},    {-190, true, 0, 2, -188},
      {-188, true, -2, 0, -186}, {-190, false, 2, 0, -192}, {-192, false, 0, -2, -194},
      {190, false, 0, -2, 188},  {188, false, 2, 0, 186},   {0, true, -2, 0, 2},
  };
  TPlayer* player = MakePlayer(300, 400);
  for (const TSteerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "LevelX " << c.LevelX << (c.Right ? " right" : " left"));
    player->SetX(300);
    player->LevelX = c.LevelX;
    // A value no step produces, so the rows that expect 0 prove that steering writes the shift
    // even when the world stands still.
    player->WorldShiftX = 99;
    c.Right ? player->MoveRight() : player->MoveLeft();
    EXPECT_EQ(player->WorldShiftX, c.ShiftAfter);
    EXPECT_FLOAT_EQ(player->X, static_cast<float>(300 + c.DX));
    EXPECT_EQ(player->LevelX, c.LevelXAfter);
  }
}

// Takes the parts of one move in turn: the sink of 0.07, the distance of 0.01, the gun carried 2
// pixels left of the ship, and then the two speed changes.
TEST_F(PlayerTest, MoveSinksCountsDistanceAndCarriesTheCompanions) {
  TPlayer* player = MakePlayer(300, 400);
  player->Move(1);
  EXPECT_FLOAT_EQ(player->Y, 400.07f);
  EXPECT_DOUBLE_EQ(player->Distance, 0.01);
  EXPECT_FLOAT_EQ(player->Gun->X, 298);
  EXPECT_FLOAT_EQ(player->Gun->Y, player->Y);
  // The lowest place for the ship is where its bottom edge touches 570, so its height has to be
  // taken off.
  player->SetY(570 - player->Height);
  player->Move(1);
  EXPECT_FLOAT_EQ(player->Y, static_cast<float>(570 - player->Height)) << "no sink at the bottom";

  player->SlowingDown = true;
  player->Move(1);
  EXPECT_DOUBLE_EQ(player->Speed, 0.999);
  player->Speed = 0.5;
  player->Move(1);
  EXPECT_DOUBLE_EQ(player->Speed, 0.5) << "slows to 0.5 only";
  player->SlowingDown = false;
  player->SpeedingUp = true;
  // Starts just under full speed. The first move still leaves the flag set, and the move after it
  // clears the flag.
  player->Speed = 0.9995;
  player->Move(1);
  EXPECT_TRUE(player->SpeedingUp);
  player->Move(1);
  EXPECT_FALSE(player->SpeedingUp);
}

// The counter starts at 1, which is why the blink takes 299 moves and not 300. The gun must hide
// and show together with the ship, and the ship must be visible when the blink is over.
TEST_F(PlayerTest, BlinkLastsTwoHundredNinetyNineTicks) {
  TPlayer* player = MakePlayer();
  Play.Invulnerable = true;
  player->BlinkCounter = 1;
  int hiddenTicks = 0;
  int ticks = 0;
  // The limit of 1000 turns a blink that does not end into a failed count instead of an endless
  // loop.
  while (Play.Invulnerable && ticks < 1000) {
    player->Move(1);
    ++ticks;
    if (!player->Visible) ++hiddenTicks;
    EXPECT_EQ(player->Gun->Visible, player->Visible);
  }
  EXPECT_EQ(ticks, 299);
  EXPECT_TRUE(player->Visible);
  EXPECT_GT(hiddenTicks, 100);
}

// One hit: the health before it, the damage, and the health, ship picture and lost lives after it.
struct TDamageCase {
  std::int32_t Health;
  std::int32_t Amount;
  std::int32_t HealthAfter;
  std::int32_t Pattern;
  std::int32_t LivesLost;
};

// The picture changes just below 80, 60, 40 and 20, so 80 still shows 0 and 79 shows 1. A hit that
// uses up the health costs one life and refills it to 100, and damage beyond zero is not carried
// over: 10 - 12 ends like 10 - 10. The last row also shows that TakeDamage does not check
// Invulnerable, which the life lost in the row before has switched on.
TEST_F(PlayerTest, DamageShowsOnShipAndBarAndCostsALifeAtZero) {
  const TDamageCase cases[] = {
      {100, 1, 99, 0, 0}, {100, 20, 80, 0, 0}, {100, 21, 79, 1, 0},
      {60, 1, 59, 2, 0},  {40, 1, 39, 3, 0},   {20, 1, 19, 4, 0},
      {2, 1, 1, 4, 0},    {10, 10, 100, 0, 1}, {10, 12, 100, 0, 1},
  };
  TPlayer* player = MakePlayer(300, 400);
  for (const TDamageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Health << " - " << c.Amount);
    Space.Lives = 3;
    player->Health = c.Health;
    player->TakeDamage(c.Amount);
    EXPECT_EQ(player->Health, c.HealthAfter);
    EXPECT_EQ(player->PatternIndex, c.Pattern);
    EXPECT_EQ(Space.Lives, 3 - c.LivesLost);
    // The bar is 1.03 pixels wide per point of health, so 99 gives 101.97, rounded to 102, and 100
    // gives 103.
    EXPECT_EQ(Image("blood")->TileWidth, RoundHalfEven(c.HealthAfter * 1.03));
  }
}

// The ship jumps from X 420 back to 350, which is 70 to the left, and LevelX drops by the same 70,
// from 100 to 30. Without that the ship's place in the level would no longer match the picture.
TEST_F(PlayerTest, LostLifeRespawnsBlinkingAndKeepsTheWorldInPlace) {
  TPlayer* player = MakePlayer(420, 200);
  player->LevelX = 100;
  player->Health = 5;
  Play.PowerLevel = 1;
  player->Speed = 0.7;
  std::vector<std::int32_t> livesSeen;
  Play.Observers.Lives = [&](std::int32_t lives) { livesSeen.push_back(lives); };
  player->TakeDamage(5);
  EXPECT_FLOAT_EQ(player->X, 350);
  EXPECT_FLOAT_EQ(player->Y, 380);
  EXPECT_EQ(player->LevelX, 30);
  EXPECT_TRUE(Play.Invulnerable);
  EXPECT_EQ(player->BlinkCounter, 1);
  EXPECT_EQ(Image("blood")->TileWidth, 103);
  EXPECT_EQ(Play.PowerLevel, 1) << "bonuses stay";
  EXPECT_DOUBLE_EQ(player->Speed, 0.7);
  EXPECT_EQ(livesSeen, std::vector<std::int32_t>{2});
  EXPECT_EQ(Space.ScreenState, stPlaying);
}

// The respawn happens even when no life is left, so the health is back at 100 when the game ends.
// A further hit of 7 then finds a full bar and does not use up another life.
TEST_F(PlayerTest, LastLifeRespawnsThenEndsTheGameOnce) {
  TPlayer* player = MakePlayer(420, 200);
  Space.Lives = 1;
  player->Health = 3;
  player->TakeDamage(7);
  EXPECT_EQ(Space.Lives, 0);
  EXPECT_EQ(player->Health, 100);
  EXPECT_FLOAT_EQ(player->X, 350);
  EXPECT_EQ(Space.ScreenState, stGameOver);
  EXPECT_TRUE(Space.NameEntryActive);
  EXPECT_EQ(Space.ScreenFrame, 0);
  // A marker: entering game over leaves the frame count at 0, so a 5 that survives the second hit
  // proves the state was not entered again.
  Space.ScreenFrame = 5;
  player->TakeDamage(7);
  EXPECT_EQ(Space.ScreenFrame, 5) << "a second hit in the same pass does not enter game over again";
}

TEST_F(PlayerTest, HealCapsAtFullHealth) {
  const std::int32_t cases[][3] = {{80, 30, 100}, {50, 30, 80}, {90, 30, 100}, {10, 30, 40}};
  TPlayer* player = MakePlayer();
  for (const auto& c : cases) {
    player->Health = c[0];
    player->Heal(c[1]);
    EXPECT_EQ(player->Health, c[2]);
    // The same steps as for damage. The cap at 99 keeps full health in the top step, because 100 /
    // 20 is 5 and would give picture -1.
    EXPECT_EQ(player->PatternIndex, 4 - std::min(c[2], 99) / 20);
    EXPECT_EQ(Image("blood")->TileWidth, RoundHalfEven(c[2] * 1.03));
  }
}

// 100 counted down by 0.1 in doubles is still a hair above 0 after 1000 ticks, so the shield
// goes on the 1001st, as a weapon bonus goes on its 701st.
TEST_F(PlayerTest, ShieldLastsAThousandTicksAndBlinksInTwentyTickPhasesAtTheEnd) {
  TPlayer* player = MakePlayer();
  // The distance grows on each of the thousand moves too.
  player->LevelLength = 1e9;  // the level must not end meanwhile
  Play.ShieldOn = true;
  Play.ShieldTime = 100;
  player->Shield->Visible = true;
  player->Shield->Collide = true;
  // Sets by hand what picking up the shield does: the ship stops colliding and the shield collides
  // in its place.
  player->Collide = false;
  std::vector<std::pair<int, bool>> changes;
  bool visible = true;
  int tick = 0;
  while (Play.ShieldOn && tick < 2000) {
    player->Move(1);
    ++tick;
    if (player->Shield->Visible != visible) {
      visible = player->Shield->Visible;
      changes.push_back({tick, visible});
    }
  }
  EXPECT_EQ(tick, 1001);
  EXPECT_TRUE(player->Collide);
  EXPECT_FALSE(player->Shield->Collide);
  ASSERT_EQ(changes.size(), 5u);
  EXPECT_FALSE(changes[0].second);
  // Checks the gaps between the first four changes. The gap before the last change is not checked.
  for (std::size_t i = 1; i + 1 < changes.size(); ++i) {
    EXPECT_EQ(changes[i].first - changes[i - 1].first, 20) << i;
  }
  EXPECT_FALSE(changes.back().second);
}

// The bonus does not run down to zero: at 0.1 a tick, 701 ticks take 80 to 9.9. That is why the
// number beside the icon goes from 8 to 1 and 0 is not seen.
TEST_F(PlayerTest, WeaponBonusEndsOnTick701WithItsIcon) {
  TPlayer* player = MakePlayer();
  Play.PowerLevel = 1;
  player->Gun->SetPatternIndex(2);
  player->PowerTime = 80;
  AddBonusIndicator(1, 2);
  std::vector<std::int32_t> numbers;
  int tick = 0;
  while (Play.PowerLevel != -1 && tick < 1000) {
    // The number is read before the move, because the move that ends the bonus also removes the
    // indicator.
    if (numbers.empty() || numbers.back() != BonusIndicatorNumber()) {
      numbers.push_back(BonusIndicatorNumber());
    }
    player->Move(1);
    ++tick;
  }
  EXPECT_EQ(tick, 701);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(player->Gun->PatternIndex, 0);
  EXPECT_TRUE(Play.BonusIndicators.empty());
}

// One move takes the distance from 29.995 over the mark at 30. The spawn sets the next mark to 60
// and starts the slow-down. No station core moves in this test, so the slow-down is still on at
// 60, and that mark is lost for good: NextStationAt stays at 60 even after the flag is cleared.
TEST_F(PlayerTest, StationWindowSpawnsOnceAndIsNotRetriedWhileSlowing) {
  TPlayer* player = MakePlayer();
  Space.Level = 3;
  SetupLevel();
  ASSERT_EQ(player->MaxStations, 3);
  player->Distance = 29.995;
  player->Move(1);
  EXPECT_EQ(player->StationsSpawned, 1);
  EXPECT_EQ(player->NextStationAt, 60);
  EXPECT_TRUE(player->SlowingDown);
  EXPECT_EQ(Count<TStation>(), 1);
  EXPECT_EQ(Play.CurrentStation, All<TStation>().front());

  // The next window passes while the slow-down still runs: no station and no retry later.
  while (player->Distance < 61) player->Move(1);
  player->SlowingDown = false;
  for (int i = 0; i < 2000; ++i) player->Move(1);
  EXPECT_EQ(player->StationsSpawned, 1);
  EXPECT_EQ(player->NextStationAt, 60);
}

// The ship counts the distance; what it brings comes from the schedule the level plugs in.
TEST_F(PlayerTest, StationsComeFromTheLevelsSchedule) {
  TPlayer* player = MakePlayer();
  Space.Level = 3;
  SetupLevel();
  ASSERT_NE(player->Schedule, nullptr);
  const TDistanceSchedule schedule = player->Schedule;
  // With no schedule the ship must still move and count its distance. The pointer is kept so that
  // the same schedule can be plugged in again.
  player->Schedule = nullptr;
  player->Distance = 29.995;
  player->Move(1);
  EXPECT_EQ(player->StationsSpawned, 0);
  EXPECT_EQ(Count<TStation>(), 0);
  player->Schedule = schedule;
  // The move without a schedule has already passed the mark, so the distance is set back to cross
  // it a second time.
  player->Distance = 29.995;
  player->Move(1);
  EXPECT_EQ(Count<TStation>(), 1);
}

// Crosses the same mark as the tests above, but during the level intro, where nothing may spawn.
TEST_F(PlayerTest, StationsComeOnlyWhilePlaying) {
  TPlayer* player = MakePlayer();
  SetupLevel();
  Space.ScreenState = stLevelIntro;
  player->Distance = 29.995;
  player->Move(1);
  EXPECT_EQ(player->StationsSpawned, 0);
}

// Unlike a station, the mega-station is not held back by a running slow-down. Moving the distance
// back under the mark and crossing it again must not bring a second one.
TEST_F(PlayerTest, MegaStationComesOncePerLevel) {
  TPlayer* player = MakePlayer();
  Space.Level = 3;
  SetupLevel();
  ASSERT_TRUE(player->MegaStationEnabled);
  ASSERT_EQ(player->MegaStationAt, 120);
  player->SlowingDown = true;  // keeps stations away
  player->Distance = 119.995;
  player->Move(1);
  EXPECT_EQ(Count<TMegaStation>(), 1);
  EXPECT_TRUE(player->SlowingDown);
  // A speed change can put a second tick inside the window.
  player->Distance = 119.999;
  player->Move(1);
  EXPECT_EQ(Count<TMegaStation>(), 1);
}

TEST_F(PlayerTest, LevelEndsOnlyFromPlayEvenWhenTheWindowIsSkipped) {
  TPlayer* player = MakePlayer();
  SetupLevel();
  // Keeps stations out of the way, so that the distance has only the end of the level to trigger.
  player->MaxStations = 0;
  for (std::uint8_t state : {stInGameMenu, stGameOver, stLevelIntro}) {
    Space.ScreenState = state;
    player->Distance = 60;
    player->Move(1);
    EXPECT_EQ(Space.ScreenState, state);
  }
  Space.ScreenState = stPlaying;
  player->Distance = 75;  // far past the narrow window
  player->Move(1);
  EXPECT_EQ(Space.ScreenState, stLevelComplete);
  // The state alone would not show a repeated entry that adds its panels twice, so they are
  // counted as well.
  const int panels = CountNamed("levelcompl");
  Space.ScreenState = stPlaying;
  player->Move(1);
  EXPECT_EQ(Space.ScreenState, stPlaying) << "entered once";
  EXPECT_EQ(CountNamed("levelcompl"), panels);
}

// Ship, gun, flash and shield hold each other across frames, and any of them may be freed first.
// The links must read null once RemoveDead has run, and the survivors must still be able to move.
TEST_F(PlayerTest, CompanionsForgetTheirShipWhenItsSpritesAreFreed) {
  TPlayer* player = MakePlayer();
  player->Gun->Kill();
  Engine().RemoveDead();
  EXPECT_EQ(player->Gun, nullptr);
  player->Move(1);  // no gun to carry
  auto* flash = new TShootFire(&Engine(), 1, 2, true);
  // Copied now, because the ship can no longer be asked for its shield after it has been freed.
  TPlayerShield* shield = player->Shield;
  player->Kill();
  Engine().RemoveDead();
  EXPECT_EQ(Space.Player, nullptr);
  flash->Move(1);
  shield->Move(1);
  EXPECT_FLOAT_EQ(flash->X, 1) << "no ship: stays, no world shift";
}

}  // namespace
