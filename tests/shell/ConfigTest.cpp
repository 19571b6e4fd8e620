// Config.cfg codec, layout, reading of damaged files and the atomic write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/MessageBox.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/Unit_space.h"
#include "support/TempDir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

class ConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    Space.MusicOn = true;
    Space.SoundOn = true;
    ResetHiScores();
  }
  void TearDown() override { ResetSharedState(); }
  testsupport::TempDir dir_;
};

TEST(CodecTest, LengthsAndRoundTrips) {
  EXPECT_EQ(EncodeText("false").size(), 8u);
  EXPECT_EQ(EncodeText("true").size(), 7u);
  EXPECT_EQ(DecodeLine(EncodeText("true")), std::string("\0true", 5));
  EXPECT_EQ(DecodeLine(EncodeText("false")), "false");
  const std::string name12 = "\xc8\xe2\xe0\xed Petrov!";  // 12 bytes, Cyrillic and Latin
  ASSERT_EQ(name12.size(), 12u);
  const std::string padded = PadText(name12);
  EXPECT_EQ(padded.size(), 15u);
  EXPECT_EQ(EncodeText(padded).size(), 24u);
  EXPECT_EQ(DecodeLine(EncodeText(padded)), padded);
  EXPECT_EQ(DecodeLine(""), "");
  EXPECT_EQ(DecodeLine("!!!##---"), "") << "only characters outside the alphabet";
}

TEST(CodecTest, AlphabetIsSafeInAUrlQuery) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (const char c : EncodeText(all)) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  }
}

TEST_F(ConfigTest, SaveWritesTwentyFiveLinesAndEmptyTextsAsEmptyLines) {
  ASSERT_TRUE(SaveConfig());
  const std::string data = ReadAll("Config.cfg");
  int lines = 0;
  for (std::size_t at = 0; (at = data.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 25);
  EXPECT_NE(data.find("\r\n\r\n\r\n"), std::string::npos) << "lines 4 and 5 are empty";
}

TEST_F(ConfigTest, SettingsTextsAndTableSurviveARestart) {
  Space.FullScreen = false;
  Space.MusicOn = false;
  Space.AddInfo = "ABC";
  Space.PlayerName = "\xc2\xe0\xf1\xff";  // "Вася"
  OfferScore(950, Space.PlayerName);
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(Space.AddInfo, "ABC%%") << "the typed texts stay padded after a save";

  ResetSharedState();
  Space.MusicOn = true;
  Space.SoundOn = true;
  ResetHiScores();
  bool fullScreenApplied = false;
  LoadConfig([&] { fullScreenApplied = true; });
  EXPECT_FALSE(fullScreenApplied);
  EXPECT_FALSE(Space.MusicOn);
  EXPECT_TRUE(Space.SoundOn);
  EXPECT_EQ(Space.AddInfo, "ABC");
  EXPECT_EQ(Space.PlayerName, "\xc2\xe0\xf1\xff");
  EXPECT_EQ(Space.HiScores[2].Points, "950");
  EXPECT_EQ(Space.HiScores[2].Place, "2");
}

TEST_F(ConfigTest, DamagedOrShortFilesNeverStopTheStart) {
  struct Case {
    const char* what;
    std::string data;
    bool fullScreen;
    bool musicOn;
  };
  const Case cases[] = {
      {"garbage everywhere", "\x01\x02garbage\r\n\xff\xfe\r\n", true, true},
      {"empty file", "", true, true},
      {"first line says true", EncodeText("true") + "\r\n" + EncodeText("false") + "\r\n", true,
       false},
      {"no line ends at all", EncodeText("false"), false, true},
      {"binary noise", std::string(4096, '\0'), true, true},
  };
  for (const Case& c : cases) {
    ResetSharedState();
    Space.MusicOn = true;
    Space.SoundOn = true;
    ResetHiScores();
    WriteAll("Config.cfg", c.data);
    LoadConfig(nullptr);
    EXPECT_EQ(Space.FullScreen, c.fullScreen) << c.what;
    EXPECT_EQ(Space.MusicOn, c.musicOn) << c.what;
    EXPECT_EQ(Space.HiScores[1].Points, "1000") << c.what;
    EXPECT_EQ(Space.HiScores[1].Place, "1") << c.what;
  }
}

TEST_F(ConfigTest, FailingWriteLeavesThePreviousFileWhole) {
  ASSERT_TRUE(SaveConfig());
  const std::string before = ReadAll("Config.cfg");
  // A directory in the way of the temporary file makes the write fail.
  ASSERT_EQ(::mkdir("Config.cfg.new", 0755), 0);
  platform::ClearShownMessages();
  Space.MusicOn = false;
  EXPECT_FALSE(SaveConfig());
  EXPECT_EQ(ReadAll("Config.cfg"), before);
  EXPECT_EQ(platform::ShownMessages().size(), 1u) << "the failure is reported";
}

TEST_F(ConfigTest, UnreadableConfigKeepsDefaults) {
  ASSERT_EQ(::mkdir("Config.cfg", 0755), 0);  // exists but cannot be read as a file
  LoadConfig(nullptr);
  EXPECT_FALSE(Space.FullScreen);
  EXPECT_TRUE(Space.MusicOn);
  EXPECT_EQ(Space.HiScores[3].Points, "800");
}

TEST(HiScoresTest, OfferFollowsTheTableRules) {
  struct Case {
    int score;
    bool placed;
    int entry;  // entry that now holds the score
  };
  const Case cases[] = {
      {950, true, 2}, {100, true, 10}, {99, false, 0}, {5000, true, 1}, {900, true, 2}};
  for (const Case& c : cases) {
    ResetHiScores();
    EXPECT_EQ(OfferScore(c.score, "X"), c.placed) << c.score;
    if (c.placed) {
      EXPECT_EQ(Space.HiScores[c.entry].Points, std::to_string(c.score));
      EXPECT_EQ(Space.HiScores[c.entry].Name, "X");
    }
  }
  ResetHiScores();
  OfferScore(950, "X");
  EXPECT_EQ(Space.HiScores[1].Points, "1000");
  EXPECT_EQ(Space.HiScores[3].Points, "800") << "nothing moves down; 900 is gone";
}

TEST(HiScoresTest, NonNumericPointsDoNotStopTheOffer) {
  ResetHiScores();
  Space.HiScores[1].Points = "abc";
  Space.HiScores[2].Points = "";
  EXPECT_TRUE(OfferScore(850, "Y"));
  EXPECT_EQ(Space.HiScores[1].Points, "abc");
  EXPECT_EQ(Space.HiScores[3].Points, "850");
}

}  // namespace
