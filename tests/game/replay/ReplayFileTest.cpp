// Replay files: what is read, and the clear refusal of damaged ones.
#include <gtest/gtest.h>

#include "game/replay/ReplayFile.h"

namespace {

// Feeds short replay texts to ParseReplay, which gives a replay or else nothing and a reason in
// error, and turns good ones back into text with FormatReplay. Reading and writing must agree, so
// results are also compared as text after a round trip. Refused texts are told apart by a piece of
// their message.
TEST(ReplayFileTest, ReadsSeedLevelEventsAndEnd) {
  std::string error;
  // The text mixes what the reader must put up with: a comment before the header, one CRLF line
  // end, an empty line and a comment behind an event. The seed is the largest that fits 32 bits.
  const auto replay = ParseReplay(
      "# a run\nzvezdolom-replay 1\r\nseed 4294967295\nlevel 3\n\n0 down 32  # fire\n"
      "0 down 39\n120 up 32\nend 500\n",
      error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->Seed, 4294967295u);
  EXPECT_EQ(replay->StartLevel, 3);
  ASSERT_EQ(replay->Events.size(), 3u);
  // Two events share tick 0 and must keep the order of the file.
  EXPECT_EQ(replay->Events[1].Key, 39);
  EXPECT_FALSE(replay->Events[2].Down);
  EXPECT_EQ(replay->Events[2].Tick, 120);
  EXPECT_EQ(replay->EndTick, 500);

  const auto again = ParseReplay(FormatReplay(*replay), error);
  ASSERT_TRUE(again) << error;
  // The input's comments and empty line are not part of a replay, so the round trip is checked
  // between two formatted texts and not against the input.
  EXPECT_EQ(FormatReplay(*again), FormatReplay(*replay));
}

TEST(ReplayFileTest, RulesVersionIsReadAndWrittenBackWhenStated) {
  std::string error;
  const auto ruled = ParseReplay("zvezdolom-replay 1\nrules 7\nseed 3\nend 9\n", error);
  ASSERT_TRUE(ruled) << error;
  EXPECT_EQ(ruled->Rules, 7);
  EXPECT_EQ(FormatReplay(*ruled), "zvezdolom-replay 1\nrules 7\nseed 3\nend 9\n");
  // Files from before the rules line play as they always did.
  const auto old = ParseReplay("zvezdolom-replay 1\nseed 3\nend 9\n", error);
  ASSERT_TRUE(old) << error;
  // 0 stands for a file without the line. A file cannot state it itself, since "rules 0" is
  // refused below.
  EXPECT_EQ(old->Rules, 0);
  EXPECT_EQ(FormatReplay(*old), "zvezdolom-replay 1\nseed 3\nend 9\n");
}

TEST(ReplayFileTest, RefusesDamagedFilesWithOneClearLine) {
  // Each text breaks one rule, some just past the limit: seed 4294967296 is one too many for 32
  // bits, and "end 4" comes one tick before the event at 5. The expected text is only a part of
  // the message.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", "empty"},
      {"zvezdolom-replay 2\nseed 1\nend 1\n", "version"},
      {"replay 1\nseed 1\nend 1\n", "line 1: expected the header"},
      {"zvezdolom-replay 1\nend 1\n", "line 2"},
      {"zvezdolom-replay 1\nseed 1\n", "no \"end\""},
      {"zvezdolom-replay 1\nseed -1\nend 1\n", "seed"},
      {"zvezdolom-replay 1\nseed 4294967296\nend 1\n", "seed"},
      {"zvezdolom-replay 1\nseed 1\nlevel 0\nend 1\n", "level"},
      {"zvezdolom-replay 1\nseed 1\njump 3\nend 1\n", "line 3: unknown word \"jump\""},
      {"zvezdolom-replay 1\nseed 1\n5 press 32\nend 9\n", "unknown word \"press\""},
      {"zvezdolom-replay 1\nseed 1\n5 down 32\n4 up 32\nend 9\n", "line 4: tick 4 is out of order"},
      {"zvezdolom-replay 1\nseed 1\n5 down 256\nend 9\n", "key code"},
      {"zvezdolom-replay 1\nseed 1\n100000001 down 32\nend 9\n", "tick out of range"},
      {"zvezdolom-replay 1\nseed 1\n5 down 32\nend 4\n", "before the last event"},
      {"zvezdolom-replay 1\nseed 1\nend 4\n5 down 32\n", "nothing may follow"},
      {"zvezdolom-replay 1\nseed 1\nend 4\x01\x7f\n", "binary"},
      {"\x89PNG\r\n\x1a\n", "binary"},
      {"zvezdolom-replay 1\nseed 1\nrules 2\nend 1\n", "line 3: \"rules\" belongs"},
      {"zvezdolom-replay 1\nrules 1\nrules 1\nseed 1\nend 1\n", "line 3: \"rules\" belongs"},
      {"zvezdolom-replay 1\nrules 0\nseed 1\nend 1\n", "\"rules\" needs a number"},
      {"zvezdolom-replay 1\nrules x\nseed 1\nend 1\n", "\"rules\" needs a number"},
  };
  for (const auto& c : cases) {
    // A new string for each case, so that a message left by the case before cannot match.
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
