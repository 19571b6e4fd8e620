// What the panels after a level and after a game write beside their pictures: the level's
// figures under the level-complete panel, the score under the game-over panel and the send
// question (the name entry writes it on its own panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "game/GameState.h"
#include "game/screens/InGameFixture.h"
#include "text/Texts.h"

namespace {

class AfterGameTextTest : public InGameFixture {
 protected:
  void SetUp() override {
    InGameFixture::SetUp();
    engine::Engine().Observers.Text = [this](int, int, const std::string& text) {
      written_.push_back(text);
    };
  }
  // Whether the `count` ticks to come write `text`.
  bool Writes(const std::string& text, int count = 1) {
    written_.clear();
    Ticks(count);
    return std::find(written_.begin(), written_.end(), text) != written_.end();
  }
  std::vector<std::string> written_;
};

TEST_F(AfterGameTextTest, LevelCompleteWritesTheLevelsFigures) {
  StartPlaying();
  // What the level counted, as its objects count it.
  Space.Score = 2500;
  Play.LevelFigures = {700, 12, 4};
  EnterScreen(stLevelComplete);
  using text::TText;
  for (const std::string& line :
       {text::TextWith(TText::LevelScore, "1800"), text::TextWith(TText::LevelEnemies, "12"),
        text::TextWith(TText::LevelPrizes, "4")}) {
    EXPECT_TRUE(Writes(line, 20)) << line;
  }
  // The next level counts from its own start.
  Ticks(1000);
  ASSERT_EQ(Space.ScreenState, stLevelIntro);
  EXPECT_EQ(Play.LevelFigures.StartScore, 2500);
  EXPECT_EQ(Play.LevelFigures.EnemiesDown, 0);
  EXPECT_EQ(Play.LevelFigures.PrizesTaken, 0);
}

TEST_F(AfterGameTextTest, TheScoreStandsUnderTheGameOverPanelAndTheSendQuestion) {
  StartPlaying();
  Space.Score = 4321;
  Space.NameEntryActive = true;
  Space.ScreenFrame = 0;
  EnterScreen(stGameOver);
  const std::string score = text::TextWith(text::TText::GameOverScore, "4321");
  EXPECT_TRUE(Writes(score, 100)) << "while the panel slides in";
  Ticks(200);
  ASSERT_TRUE(Space.NameEntryActive);
  EXPECT_FALSE(Writes(score)) << "the name entry has it on its panel";
  EXPECT_TRUE(Writes("4321"));
  form_->EditBox->Text = "Abc";
  PressKey(platform::VK_RETURN);
  Ticks(1);
  ASSERT_FALSE(Space.NameEntryActive);
  EXPECT_TRUE(Writes(score)) << "under the send question";
}

}  // namespace
