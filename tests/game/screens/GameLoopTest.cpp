// The in-game states on the real form and data: what the intro builds, the ship's keys in play,
// the frozen level under the quit panel, game over entered once, the outro into the next level,
// and a later first level with the difficulty the levels before it would have left.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/VornelImageList.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/Stations.h"
#include "game/World.h"
#include "game/screens/InGameFixture.h"
#include "platform/RunMode.h"
#include "shell/MenuSprites.h"

namespace {

// Drives the real form tick by tick through intro, play, quit panel, game over and outro, and
// checks the shared `Space` and `Play` state after each step. The tests begin in the main menu;
// those about play use `StartPlaying`, whose fixed 750 ticks rely on the intro length that the
// first test pins down. Calls such as `Hold` and `Esc` only prepare input, and the following
// `Ticks` makes the game act on it, so their order matters.
class GameLoopTest : public InGameFixture {
 protected:
  // Goes straight to the form's handler, not through the window's message queue, so `pollWindow_`
  // can stay false. The key counts as held over later ticks until `Release`.
  void Hold(std::uint16_t key) { form_->FormKeyDown(key); }
  void Release(std::uint16_t key) { form_->FormKeyUp(key); }
};

TEST_F(GameLoopTest, IntroBuildsTheLevelStartAndHandsOverToPlay) {
  StartNewGame();
  ASSERT_EQ(Space.ScreenState, stLevelIntro);
  TPlayer* player = Space.Player;
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(CountNamed("more"), 6);
  EXPECT_EQ(CountNamed("planet"), 2);
  EXPECT_EQ(player->X, 350);
  EXPECT_EQ(player->Y, 600);
  EXPECT_EQ(player->Alpha, 0);
  EXPECT_EQ(player->Gun->Alpha, 0);
  EXPECT_EQ(player->Trail->Alpha, 0);
  ASSERT_NE(Space.HealthBar, nullptr);
  EXPECT_FALSE(Space.HealthBar->Visible);
  EXPECT_FALSE(Space.HealthBar->Back->Visible);
  EXPECT_EQ(FindImage("blood")->TileWidth, 103);
  ASSERT_NE(form_->Hyper, nullptr);
  // Compares centres, not left edges, because the two sprites may differ in width; the ship's left
  // edge is at 350.
  EXPECT_FLOAT_EQ(form_->Hyper->X + form_->Hyper->Width / 2.0f, 350 + player->Width / 2.0f);
  EXPECT_EQ(Space.ShotTimer, 300);
  EXPECT_EQ(Play.LastWall, nullptr);

  // Stops one tick short of the end, so the next single tick proves the intro lasts exactly 750.
  // Frames 151 to 404 are 254 frames at one alpha step each, hence 254 below.
  Ticks(749);
  EXPECT_EQ(Space.ScreenState, stLevelIntro);
  EXPECT_EQ(player->Alpha, 254) << "rises and fades in on frames 151..404";
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stPlaying);
  EXPECT_EQ(form_->Hyper, nullptr);
  EXPECT_TRUE(Space.HealthBar->Visible);
  EXPECT_NE(Play.LastWall, nullptr);
  EXPECT_NE(Play.EnemySeries, nullptr);
  EXPECT_EQ(player->LevelLength, 50.0);
  EXPECT_EQ(CountNamed("lastwall"), 1);
}

TEST_F(GameLoopTest, ShipKeysInPlay) {
  TPlayer& player = StartPlaying();
  player.Collide = false;  // nothing may knock the ship about here
  // Opposite keys both apply: right, then left, leaving the ship where it was.
  Hold(platform::VK_RIGHT);
  Hold(65);  // A
  Ticks(1);
  // A side key moves the ship 2 per tick, so +2 and -2 cancel here. `WorldShiftX` keeps just the
  // last move, which shows the order in which the keys were applied.
  EXPECT_EQ(player.LevelX, 0);
  EXPECT_EQ(player.WorldShiftX, 2) << "the left move came last";
  Release(platform::VK_RIGHT);
  Release(65);
  Ticks(1);
  EXPECT_EQ(player.WorldShiftX, 0) << "a released side key stops the drift";

  Hold(87);  // W
  Ticks(700);
  EXPECT_GT(player.Y, -1);
  EXPECT_LE(player.Y, 0.07f + 1e-4f) << "the way up ends at the top";
  Release(87);
  Hold(platform::VK_DOWN);
  Ticks(700);
  EXPECT_GE(player.Y + player.Height, 569);
  EXPECT_LE(player.Y + player.Height, 571) << "the way down ends at 570";
  Release(platform::VK_DOWN);

  // Puts back the value a new level starts with, so the shot on the next tick does not depend on
  // what the timer did during the 1400 ticks of movement.
  Space.ShotTimer = 300;
  Hold(78);  // N
  Ticks(1);
  // Failed once in the sanitized run under load (passed on the rerun): say what the game was in.
  EXPECT_GE(CountNamed("playerpula"), 1)
      << "state " << int(Space.ScreenState) << ", power " << Play.PowerLevel << ", shot timer "
      << Space.ShotTimer << ", N held " << Space.KeyHeld[78];
}

TEST_F(GameLoopTest, QuitPanelFreezesTheLevelAndResumesItAsItWas) {
  TPlayer& player = StartPlaying(400);
  engine::TVornelSprite& sprites = *form_->VornelSprite1;
  // A sprite killed this frame must stay where it died.
  for (int i = 0; i < sprites.SpriteCount(); ++i) {
    if (sprites.GetSprite(i)->Name == "more") {
      sprites.GetSprite(i)->Kill();
      break;
    }
  }
  // On the edge of the level's end: one more step of the ship would complete it.
  player.Distance = player.LevelLength + 10 - player.Speed / 200;
  // On level 1 `LevelLength` is 50, so the ship now stands one step of `Speed / 200` short of 60,
  // where the level completes.
  const double distance = player.Distance;
  std::map<engine::TSprite*, std::pair<float, float>> before;
  for (int i = 0; i < sprites.SpriteCount(); ++i) {
    engine::TSprite* sprite = sprites.GetSprite(i);
    before[sprite] = {sprite->X, sprite->Y};
  }

  Esc();
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stInGameMenu);
  Ticks(60);
  EXPECT_EQ(Space.ScreenState, stInGameMenu);
  EXPECT_EQ(player.Distance, distance);
  // The map holds raw pointers that are read after 61 ticks, so this also relies on no sprite, the
  // killed one included, being deleted while the panel is open.
  for (const auto& [sprite, place] : before) {
    EXPECT_EQ(sprite->X, place.first) << sprite->Name;
    EXPECT_EQ(sprite->Y, place.second) << sprite->Name;
  }

  Esc();
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stPlaying);
  EXPECT_EQ(form_->MenuScreen, nullptr);
  EXPECT_EQ(player.Distance, distance) << "the tick that leaves the panel moves nothing";
  // The first tick of resumed play takes the one step that was held back.
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stLevelComplete) << "the level ends from play";
}

TEST_F(GameLoopTest, GameOverIsEnteredOnceAndTakesTheShipOutOfPlay) {
  TPlayer& player = StartPlaying(10);
  int entries = 0;
  Space.Observers.ScreenEntry = [&entries](std::uint8_t state) { entries += state == stGameOver; };
  Space.Lives = 1;
  // With one life left the first hit ends the game. The second lands before any tick has run, so
  // game over has to be entered inside `TakeDamage` and must not be entered again.
  player.TakeDamage(500);
  player.TakeDamage(500);
  EXPECT_EQ(entries, 1);
  ASSERT_EQ(Space.ScreenState, stGameOver);
  EXPECT_FALSE(player.Visible);
  EXPECT_FALSE(player.Collide);
  EXPECT_FALSE(player.Gun->Visible);
  EXPECT_FALSE(player.Trail->Visible);
  EXPECT_FALSE(player.Shield->Visible);
  EXPECT_FALSE(player.Shield->Collide);
  EXPECT_FALSE(Space.HealthBar->Visible);
  Ticks(10);
  EXPECT_EQ(entries, 1);

  // Back to the menus: the level and every reference to it are gone.
  GameOverNoSend();
  // The ship went with the level, so the local `player` reference must not be used from here on.
  EXPECT_EQ(Space.Player, nullptr);
  EXPECT_EQ(Space.HealthBar, nullptr);
  EXPECT_EQ(Play.LastWall, nullptr);
  EXPECT_EQ(Play.EnemySeries, nullptr);
  EXPECT_EQ(Play.CurrentStation, nullptr);
  EXPECT_FALSE(Play.Island.Active);
  EXPECT_TRUE(Play.BonusIndicators.empty());
  EXPECT_EQ(CountNamed("more"), 0);
}

TEST_F(GameLoopTest, LevelCompleteFliesIntoTheNextLevelsIntro) {
  TPlayer& player = StartPlaying(10);
  // This value is followed through `CarriedHealth` to the ship of level 2, which is read from
  // `Space.Player` again because the old level's sprites are gone by then.
  player.Health = 64;
  player.Distance = player.LevelLength + 10;
  Hold(platform::VK_SPACE);
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stLevelComplete);
  // The key was never released: completing the level clears it, so it does not carry on as held.
  EXPECT_FALSE(Space.KeyHeld[platform::VK_SPACE]);
  EXPECT_EQ(form_->CarriedHealth, 64);
  EXPECT_FALSE(Space.HealthBar->Visible);
  ASSERT_NE(form_->Hyper, nullptr);
  EXPECT_EQ(player.Trail->Image, FindImage("shleifnitro"));
  EXPECT_EQ(player.Speed, 1.0);

  int ticks = 0;
  // The limit of 2000 ends the loop if the outro never finishes, and the state check after it then
  // fails instead of the test hanging.
  while (Space.ScreenState == stLevelComplete && ticks < 2000) {
    Ticks(1);
    ++ticks;
  }
  ASSERT_EQ(Space.ScreenState, stLevelIntro);
  EXPECT_GT(ticks, 300) << "the panel's time is served first";
  EXPECT_EQ(Space.Level, 2);
  EXPECT_EQ(form_->MenuScreen, nullptr);
  EXPECT_EQ(Play.LastWall, nullptr);
  ASSERT_NE(Space.Player, nullptr);
  EXPECT_EQ(Space.Player->Health, 64) << "the health is carried";
  EXPECT_EQ(CountNamed("more"), 6) << "the old level's sprites are gone";
  Ticks(750);
  EXPECT_EQ(Space.ScreenState, stPlaying);
  EXPECT_EQ(Space.Player->LevelLength, 80.0);
}

// The level's end lets go of every key; fire still held in the window (a pad's button, which
// never repeats) fires again from the next level's first tick of play, and one let go does not.
TEST_F(GameLoopTest, AKeyStillHeldThroughTheLevelsEndIsHeldAgainInPlay) {
  TPlayer& player = StartPlaying(10);
  for (const std::uint16_t key : {platform::VK_SPACE, platform::VK_LEFT}) {
    platform::QueueKeyDown(key);
  }
  platform::Application::Instance().ProcessMessages();
  player.Distance = player.LevelLength + 10;
  Ticks(1);
  ASSERT_EQ(Space.ScreenState, stLevelComplete);
  EXPECT_FALSE(Space.KeyHeld[platform::VK_SPACE]);
  platform::QueueKeyUp(platform::VK_LEFT);
  platform::Application::Instance().ProcessMessages();
  int ticks = 0;
  while (Space.ScreenState != stPlaying && ticks < 3000) {
    Ticks(1);
    ++ticks;
  }
  ASSERT_EQ(Space.ScreenState, stPlaying);
  EXPECT_FALSE(Space.KeyHeld[platform::VK_SPACE]) << "not before play resumes";
  Ticks(1);
  EXPECT_TRUE(Space.KeyHeld[platform::VK_SPACE]);
  EXPECT_FALSE(Space.KeyHeld[platform::VK_LEFT]);
}

TEST_F(GameLoopTest, ALaterFirstLevelTakesThePatternRollOfTheLevelsBefore) {
  // From level 1 to 5 only the first roll falls, 600 to 350. By level 11 both are lower, and from
  // 11 to 12 each drops by 20.
  const struct {
    int level, rollA, rollB;
  } cases[] = {{1, 600, 960}, {5, 350, 960}, {11, 125, 585}, {12, 105, 565}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The first case finds the main menu already up. Later ones begin in play, where the previous
    // case ended, so the level is left and the menu rebuilt by hand before a new game can start
    // from it.
    if (Space.ScreenState != stMainMenu) {
      LeaveScreen(stLevelIntro);
      LeaveScreen(stPlaying);
      form_->LoadArchive("Data\\data.oil");
      form_->SwitchToMenuTimer();
      BuildMenuBackground();
      EnterScreen(stMainMenu);
    }
    StartNewGameAt(c.level);
    EXPECT_EQ(Space.Level, c.level);
    EXPECT_EQ(Space.Lives, 3);
    Ticks(750);
    ASSERT_EQ(Space.ScreenState, stPlaying);
    EXPECT_EQ(Play.PatternRollA, c.rollA);
    EXPECT_EQ(Play.PatternRollB, c.rollB);
  }
}

}  // namespace
