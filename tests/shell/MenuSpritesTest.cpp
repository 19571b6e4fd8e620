// Scenery sprites of the menus: lights, the drifting planet, the star field.
#include <gtest/gtest.h>

#include "engine/VornelSprite.h"
#include "shell/MenuSprites.h"
#include "shell/Unit_space.h"

namespace {

// Counts live sprites only: a dead one stays in the engine's list until it is removed, and would
// otherwise be counted beside its successor.
int CountNamed(engine::TVornelSprite& engine, const std::string& name) {
  int count = 0;
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    if (engine.GetSprite(i)->Name == name && !engine.GetSprite(i)->Dead) ++count;
  }
  return count;
}

TEST(MenuPlanetTest, LeavingTheFieldHandsOverToExactlyOneSuccessor) {
  engine::TVornelSprite engine;
  // A fixed seed makes the run repeatable.
  RandSeed(7);
  auto* planet = new TMenuPlanet(&engine, 100, 599.5);
  // The menus free the dead only when they change screens: many ticks pass in between.
  for (int tick = 0; tick < 50; ++tick) engine.MoveAll(0.00001f);
  EXPECT_TRUE(planet->Dead);
  EXPECT_EQ(CountNamed(engine, "planet"), 1);
  // The dead planet, still listed, and its successor make two. A dead planet that kept handing
  // over would raise this with further ticks.
  EXPECT_EQ(engine.SpriteCount(), 2);
}

TEST(LightTest, FlashesOnItsMoveAndGoesDarkWhenTheFlashEnds) {
  engine::TVornelSprite engine;
  auto* light = new TLight(&engine, 0, 0, 1);
  light->NextFlash = 37;
  // Moves 1 to 36 stay dark; the 37th, made after the loop, lights it.
  for (int move = 1; move < 37; ++move) {
    light->Move(0);
    ASSERT_FALSE(light->Visible) << "move " << move;
  }
  light->Move(0);
  EXPECT_TRUE(light->Visible);
  // Starts at 1 for the move that lit it, and the move that darkens it is counted too. The cap of
  // 100 ends a flash that never stops.
  int moves = 1;
  while (light->Visible && moves < 100) {
    light->Move(0);
    ++moves;
  }
  EXPECT_FALSE(light->Flashing);
  EXPECT_EQ(light->Counter, 0);
  EXPECT_GE(moves, 5);
}

TEST(LightTest, AWaitOfZeroFlashesOnTheFirstMove) {
  engine::TVornelSprite engine;
  auto* light = new TLight(&engine, 0, 0, 1);
  light->NextFlash = 0;
  light->Move(0);
  EXPECT_TRUE(light->Visible);
  EXPECT_TRUE(light->Flashing);
  // The flash still ends: a running flash is not started again.
  for (int move = 0; move < 60 && light->Flashing; ++move) light->Move(0);
  EXPECT_FALSE(light->Flashing);
  EXPECT_FALSE(light->Visible);
}

TEST(TitleSpaceTest, LayersTurnAtTheirOwnRates) {
  engine::TVornelSprite engine;
  auto* slow = new TTitleSpace(&engine, -209, 0, 0);
  auto* fast = new TTitleSpace(&engine, -209, 0, 1);
  for (int i = 0; i < 100; ++i) engine.MoveAll(0.00001f);
  // A hundred moves give 12 degrees at 0.12 a move and 24 at 0.24; the tolerance absorbs float
  // rounding.
  EXPECT_NEAR(slow->Angle, 12.0, 1e-3);
  EXPECT_NEAR(fast->Angle, 24.0, 1e-3);
  EXPECT_EQ(slow->Z, 0);
  EXPECT_EQ(fast->Z, 10);
}

}  // namespace
