// Replays on the real form and data: a scripted player flies level 1 into level 2, another sits
// still at a high level until every life is gone; their traces must tell a consistent story.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/replay/ReplayRunner.h"
#include "game/replay/ReplayTrace.h"
#include "platform/RunMode.h"
#include "support/FormFixture.h"

namespace {

// A replay file is played on the fixture's form while its trace goes into a string; the string is
// then cut into these lines, each with its event and tick already picked out and the whole text
// kept for further look-ups. The shared invariants are checked first, then each test compares
// chosen lines with the run's result or with figures sampled during play.
struct TTraceLine {
  std::string Text;
  std::string Event;
  long long Tick = 0;
  // The value of an integer field, or nothing.
  std::optional<long long> Field(const std::string& name) const {
    // The digits must run up to a comma or a closing brace, so a quoted or fractional value gives
    // nothing: 12 is read, 1.5 is not. Comparing nothing with a number fails the expectation, but
    // a caller that dereferences the result needs an event that carries the field.
    std::smatch match;
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)[,}]");
    if (!std::regex_search(Text, match, pattern)) return std::nullopt;
    return std::stoll(match[1]);
  }
};

std::vector<TTraceLine> ParseTrace(const std::string& text) {
  std::vector<TTraceLine> lines;
  std::istringstream in(text);
  std::string line;
  // The raw string has its own delimiter because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain raw literal.
  const std::regex shape(R"re(^\{"tick":([0-9]+),"event":"([a-z]+)".*\}$)re");
  while (std::getline(in, line)) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, shape)) << line;
    // EXPECT_TRUE does not stop the loop, and std::stoll would throw on the empty groups of a
    // failed match.
    if (match.empty()) continue;
    // The groups point into `line`, so their text is copied out here, before the next getline
    // overwrites it.
    lines.push_back({line, match[2], std::stoll(match[1])});
  }
  return lines;
}

class ReplayTest : public testsupport::FormFixture {
 protected:
  // Plays a replay file of tests/replays and returns its trace.
  std::string Run(const std::string& file, TReplayRunResult& result,
                  const std::function<void()>& afterTick = {}) {
    std::string error;
    const auto replay =
        LoadReplayFile(std::string(ZV_SOURCE_DIR) + "/tests/replays/" + file, error);
    EXPECT_TRUE(replay) << error;
    // ASSERT macros cannot be used in a function that returns a value. The empty trace returned
    // here yields no lines, and CheckInvariants stops on that.
    if (!replay) return {};
    std::ostringstream out;
    TReplayTrace trace(out);
    TReplayRunOptions options;
    options.Trace = &trace;
    // Holding `afterTick` by reference is enough, since the options are used only by the
    // PlayReplay call below.
    options.AfterTick = [&afterTick](std::int32_t) {
      platform::ForgetRecordedDrawing();
      if (afterTick) afterTick();
    };
    result = PlayReplay(*form_, *replay, options);
    return out.str();
  }

  // What must hold in every trace: ticks never go back, the end line comes last and agrees with
  // the score changes and the lives events, every set-up follows the entry of play.
  void CheckInvariants(const std::vector<TTraceLine>& lines) {
    ASSERT_FALSE(lines.empty());
    // Lives of -1 mean that no life event has come yet. The first one sets the count and later
    // ones must move it by exactly one; a state line ahead of the first life event would be
    // compared with -1.
    long long score = 0, lives = -1, lastTick = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TTraceLine& line = lines[i];
      // Several events may share a tick, so equal ticks are accepted.
      EXPECT_GE(line.Tick, lastTick) << line.Text;
      lastTick = line.Tick;
      if (line.Event == "score") score += *line.Field("delta");
      if (line.Event == "life") {
        const long long now = *line.Field("lives");
        if (lives >= 0) {
          EXPECT_EQ(std::abs(now - lives), 1) << line.Text;
        }
        lives = now;
      }
      if (line.Event == "state") {
        EXPECT_EQ(*line.Field("score"), score) << line.Text;
        EXPECT_EQ(*line.Field("lives"), lives) << line.Text;
      }
      if (line.Event == "setup") {
        // Guards the look at the previous line: a set-up can't open the trace.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(lines[i - 1].Event, "state");
        EXPECT_EQ(lines[i - 1].Field("state"), stPlaying);
        EXPECT_EQ(lines[i - 1].Field("level"), line.Field("level"));
      }
      // Comparing the two conditions checks both directions: the last line is an end, and no
      // earlier line is.
      EXPECT_EQ(line.Event == "end", i + 1 == lines.size()) << line.Text;
    }
    EXPECT_EQ(lines.back().Field("score"), score);
    EXPECT_EQ(lines.back().Field("lives"), lives);
  }

  // The pointers lead into `lines`, which must outlive them and not be resized.
  static std::vector<const TTraceLine*> States(const std::vector<TTraceLine>& lines) {
    std::vector<const TTraceLine*> states;
    for (const TTraceLine& line : lines) {
      if (line.Event == "state") states.push_back(&line);
    }
    return states;
  }
};

TEST_F(ReplayTest, AScriptedPlayerFliesLevelOneIntoLevelTwo) {
  TReplayRunResult result;
  const std::vector<TTraceLine> lines = ParseTrace(Run("level1_complete.txt", result));
  CheckInvariants(lines);
  EXPECT_FALSE(result.GameOver);
  EXPECT_EQ(result.Ticks, 12000);
  EXPECT_EQ(lines.back().Tick, 12000);

  const auto states = States(lines);
  ASSERT_GE(states.size(), 5u);
  const long long expected[] = {stLevelIntro, stPlaying, stLevelComplete, stLevelIntro, stPlaying};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(*states[i]->Field("state"), expected[i]) << i;
  EXPECT_EQ(*states[3]->Field("level"), 2);
  // The first intro begins before the first tick; a later one on the tick after the outro.
  EXPECT_EQ(states[1]->Tick - states[0]->Tick, 749);
  EXPECT_EQ(states[4]->Tick - states[3]->Tick, 750);

  int setups = 0, formations = 0, stations = 0;
  for (const TTraceLine& line : lines) {
    // The count rises on every set-up line, also when the comparison fails and the branch below
    // takes the line, so it ends as the total.
    if (line.Event == "setup" && setups++ == 0) {
      EXPECT_NE(line.Text.find("\"LevelLength\":50,"), std::string::npos) << line.Text;
      EXPECT_EQ(line.Field("PatternRollA"), 600);
    } else if (line.Event == "setup") {
      EXPECT_NE(line.Text.find("\"LevelLength\":80,"), std::string::npos) << line.Text;
      EXPECT_EQ(line.Field("PatternRollA"), 575);
    }
    // The kind is a string, which Field can't read, so the text is searched; each matching line
    // adds one.
    formations += line.Text.find("\"kind\":\"formation\"") != std::string::npos;
    stations += line.Text.find("\"kind\":\"station\"") != std::string::npos;
  }
  EXPECT_EQ(setups, 2);
  EXPECT_GE(formations, 3);
  EXPECT_GE(stations, 1);
  EXPECT_GT(*lines.back().Field("score"), 0) << "the fire hit something";
}

TEST_F(ReplayTest, SittingStillAtAHighLevelLosesEveryLife) {
  TReplayRunResult result;
  const std::vector<TTraceLine> lines = ParseTrace(Run("lose_all_lives.txt", result));
  CheckInvariants(lines);
  EXPECT_TRUE(result.GameOver);
  EXPECT_LT(result.Ticks, 40000) << "stops when game over is entered";
  const auto states = States(lines);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(*states.front()->Field("level"), 12);
  EXPECT_EQ(*states.back()->Field("state"), stGameOver);
  EXPECT_EQ(lines.back().Field("lives"), 0);
  // The end line carries the number of ticks run, as the 12000 of the level 1 test shows, while
  // the state line carries the tick it happened on.
  EXPECT_EQ(lines.back().Tick, states.back()->Tick + 1) << "the game-over tick is the last";
  int entries = 0;
  for (const TTraceLine* state : states) entries += *state->Field("state") == stGameOver;
  EXPECT_EQ(entries, 1);
}

// The level-complete panel's figures agree with what the trace says of the level: the score it
// gained, every enemy ship, station and cannon brought down, and at least the money prizes; a
// new level counts from nothing again.
TEST_F(ReplayTest, TheLevelsFiguresAgreeWithItsTrace) {
  std::optional<TPlayState::TLevelFigures> atComplete, atNextIntro;
  std::int32_t scoreAtComplete = 0, scoreAtNextIntro = 0;
  TReplayRunResult result;
  // Called after every tick. Each sample is taken once, at the first tick that shows its state,
  // and copied, because the next level resets the live figures.
  const std::vector<TTraceLine> lines = ParseTrace(Run("level1_complete.txt", result, [&] {
    if (Space.ScreenState == stLevelComplete && !atComplete) {
      atComplete = Play.LevelFigures;
      scoreAtComplete = Space.Score;
    }
    // Level 1 has an intro of its own; waiting for `atComplete` makes this the intro of level 2.
    if (Space.ScreenState == stLevelIntro && atComplete && !atNextIntro) {
      atNextIntro = Play.LevelFigures;
      scoreAtNextIntro = Space.Score;
    }
  }));
  ASSERT_TRUE(atComplete && atNextIntro);
  long long gained = 0, downed = 0, money = 0, completeTick = 0;
  // A pass of its own, since the completion tick must be known before score lines can be cut off
  // at it. Zero afterwards means no such state was found.
  for (const TTraceLine& line : lines) {
    if (line.Event == "state" && line.Field("state") == stLevelComplete) completeTick = line.Tick;
  }
  ASSERT_GT(completeTick, 0);
  for (const TTraceLine& line : lines) {
    // Score lines on the completion tick itself still count, as the sample was taken after that
    // tick had finished.
    if (line.Event != "score" || line.Tick > completeTick) continue;
    gained += *line.Field("delta");
    for (const char* cause : {"enemy", "station", "megastation", "cannon"}) {
      // With the quotes on both sides the cause must match whole, so a "megastation" line is not
      // counted again as "station".
      downed += line.Text.find(std::string("\"cause\":\"") + cause + "\"") != std::string::npos;
    }
    money += line.Text.find("\"cause\":\"money\"") != std::string::npos;
  }
  EXPECT_EQ(scoreAtComplete - atComplete->StartScore, gained);
  EXPECT_EQ(atComplete->EnemiesDown, downed);
  EXPECT_GT(downed, 0);
  EXPECT_GE(atComplete->PrizesTaken, money);
  EXPECT_GT(money, 0);
  EXPECT_EQ(atNextIntro->StartScore, scoreAtNextIntro);
  EXPECT_EQ(atNextIntro->EnemiesDown, 0);
  EXPECT_EQ(atNextIntro->PrizesTaken, 0);
}

}  // namespace
