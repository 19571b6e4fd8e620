// The link between the high-score table and its replay files: which rows have one, what goes
// when entries leave the table, and a damaged index or stray files losing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/ReplayIndex.h"
#include "shell/Unit_space.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t ReplayFiles() {
  std::size_t count = 0;
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(ReplayFolder(), code)) {
    count += entry.path().filename().string().starts_with("replay-");
  }
  return count;
}

class ReplayIndexTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    ResetHiScores();
  }
  void TearDown() override { ResetSharedState(); }
  // A result placed as the game places it, with its replay.
  void Place(const std::string& name, int score) {
    ASSERT_TRUE(OfferScore(score, name));
    ASSERT_TRUE(
        StoreTableReplay(name, std::to_string(score),
                         "zvezdolom-replay 1\nseed " + std::to_string(score) + "\nend 5\n"));
  }
  // Rows 1..10 that have a replay.
  static std::string MarkedRows() {
    std::string rows;
    const auto replays = TableReplays();
    for (int i = 1; i <= 10; ++i) {
      if (!replays[i].empty()) rows += std::to_string(i) + " ";
    }
    return rows;
  }

  testsupport::TempDir dir_;
};

TEST_F(ReplayIndexTest, EntriesPushedOutOrClearedLoseTheirReplays) {
  Place("A", 2000);  // row 1
  Place("B", 650);   // row 5 (600 and below)
  Place("C", 120);   // row 10
  EXPECT_EQ(MarkedRows(), "1 5 10 ");
  EXPECT_EQ(ReplayFiles(), 3u);
  const std::string fileOfB = TableReplays()[5];
  EXPECT_NE(Read(fileOfB).find("seed 650"), std::string::npos);

  // A better result overwrites row 5: B's replay goes, the others stay.
  Place("D", 660);
  EXPECT_EQ(MarkedRows(), "1 5 10 ");
  EXPECT_FALSE(fs::exists(fileOfB));
  EXPECT_NE(Read(TableReplays()[5]).find("seed 660"), std::string::npos);
  EXPECT_EQ(ReplayFiles(), 3u);

  // A file the game did not make is never removed.
  std::ofstream(fs::path(ReplayFolder()) / "notes.txt") << "mine";
  ResetHiScores();
  PruneReplays();
  EXPECT_EQ(MarkedRows(), "");
  EXPECT_EQ(ReplayFiles(), 0u);
  EXPECT_TRUE(fs::exists(fs::path(ReplayFolder()) / "notes.txt"));
}

TEST_F(ReplayIndexTest, ADamagedIndexIsRebuiltFromTheFilesAndConfigStaysAsItWas) {
  Place("A", 2000);
  Place("B", 650);
  ASSERT_TRUE(SaveConfig());
  const std::string config = Read("Config.cfg");
  const fs::path index = fs::path(ReplayFolder()) / "index.txt";
  for (const char* damage : {"\x01\x02garbage", "zvezdolom-replays 1\n../../etc/passwd 5 AAAA\n",
                             "zvezdolom-replays 1\nreplay-1.txt 12 A B C\n", ""}) {
    SCOPED_TRACE(testing::PrintToString(std::string(damage)));
    std::ofstream(index, std::ios::binary) << damage;
    testing::internal::CaptureStderr();
    EXPECT_EQ(MarkedRows(), "1 5 ");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged replay index"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    // Pruning after a damaged index keeps every replay of the table.
    testing::internal::CaptureStderr();
    PruneReplays();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReplayFiles(), 2u);
    EXPECT_EQ(MarkedRows(), "1 5 ");
  }
  EXPECT_EQ(Read("Config.cfg"), config);
}

TEST_F(ReplayIndexTest, AReplayThatCannotBeSavedLeavesTheTableAlone) {
  // The folder's place is taken by a file.
  std::ofstream(ReplayFolder()) << "in the way";
  testing::internal::CaptureStderr();
  ASSERT_TRUE(OfferScore(900, "A"));
  EXPECT_FALSE(StoreTableReplay("A", "900", "zvezdolom-replay 1\nseed 1\nend 5\n"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot save the replay"), std::string::npos) << err;
  EXPECT_EQ(Space.HiScores[2].Name, "A");
  EXPECT_EQ(MarkedRows(), "");
}

TEST_F(ReplayIndexTest, TheEntryLineNamesAnyNameAndReadsBack) {
  for (const std::string& name :
       {std::string("\xcf\xc8\xcb\xce\xd2 5"), std::string("a b\tc"), std::string("x%")}) {
    std::string readName, readPoints;
    const std::string text = "zvezdolom-replay 1\nend 0\n" + ReplayEntryLine(name, "1234");
    ASSERT_TRUE(ReadReplayEntry(text, readName, readPoints)) << text;
    EXPECT_EQ(readPoints, "1234");
    // Padding is stripped as Config.cfg strips it.
    EXPECT_EQ(readName, name == "x%" ? "x" : name);
  }
  std::string name, points;
  EXPECT_FALSE(ReadReplayEntry("zvezdolom-replay 1\nend 0\n", name, points));
  EXPECT_FALSE(ReadReplayEntry("# entry 12x AAAAAAAA\n", name, points));
}

}  // namespace
