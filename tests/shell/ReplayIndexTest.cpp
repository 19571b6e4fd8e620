// The link between the high-score table and its replay files: which rows have one, what goes
// when entries leave the table, and a damaged index or stray files losing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/MessageBox.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/ReplayIndex.h"
#include "shell/Unit_space.h"
#include "support/InstalledFolders.h"
#include "support/TempDir.h"
#include "text/TextCodec.h"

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
    PruneUnsavedReplays();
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

TEST_F(ReplayIndexTest, ReplaysFollowTheSavedTable) {
  Place("C", 150);  // row 10
  ASSERT_TRUE(SaveConfig());
  Place("A", 2000);  // row 1; C leaves the table, but Config.cfg still holds it
  Place("B", 650);   // row 6
  EXPECT_EQ(MarkedRows(), "1 6 ");
  EXPECT_EQ(ReplayFiles(), 3u);
  const std::string fileOfB = TableReplays()[6];
  EXPECT_NE(Read(fileOfB).find("seed 650"), std::string::npos);

  // Saved without C: its replay goes, the others stay.
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(ReplayFiles(), 2u);
  EXPECT_EQ(MarkedRows(), "1 6 ");

  // A cleared table keeps the replays of the saved rows until it is saved itself; a file the
  // game did not make is never removed.
  std::ofstream(fs::path(ReplayFolder()) / "notes.txt") << "mine";
  ResetHiScores();
  PruneUnsavedReplays();
  EXPECT_EQ(MarkedRows(), "");
  EXPECT_EQ(ReplayFiles(), 2u);
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(ReplayFiles(), 0u);
  EXPECT_TRUE(fs::exists(fs::path(ReplayFolder()) / "notes.txt"));
}

// No folder for the player's files: replays are off, and what lies in the working directory
// (the installed data folder) is neither read nor changed.
TEST_F(ReplayIndexTest, WithNoHomeTheDataFolderIsNoReplayFolder) {
  const std::string linked = "replay-20200101-000000-1.txt";
  const std::string stray = "replay-20200101-000000-2.txt";
  const std::string index = std::string("zvezdolom-replays 1\n") + linked + " 1000 " +
                            EncodeText(PadText(Space.HiScores[1].Name)) + "\n";
  std::ofstream("index.txt") << index;
  std::ofstream(linked) << "zvezdolom-replay 1\nseed 1\nend 5\n";
  std::ofstream(stray) << "zvezdolom-replay 1\nseed 2\nend 5\n";
  const auto listing = [] {
    std::string files;
    for (const auto& entry : fs::directory_iterator(".")) {
      files += entry.path().filename().string() + "=" + Read(entry.path()) + ";";
    }
    return files;
  };
  const std::string before = listing();

  testsupport::InstalledFolders installed(dir_.Path(), "");
  platform::ClearShownMessages();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(PrepareConfigFolder());
  EXPECT_EQ(MarkedRows(), "");
  ASSERT_TRUE(OfferScore(5000, "A"));
  EXPECT_FALSE(StoreTableReplay("A", "5000", "zvezdolom-replay 1\nseed 3\nend 5\n"));
  PruneUnsavedReplays();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::ShownMessages().size(), 1u) << "the box that names the missing home";
  const std::string line = "zvezdolom: no home folder: replays are off for this run\n";
  EXPECT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find(line), err.rfind(line)) << err;
  EXPECT_EQ(err.find("replay index"), std::string::npos) << err;
  EXPECT_EQ(listing(), before);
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
    EXPECT_EQ(MarkedRows(), "1 6 ");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged replay index"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    // Pruning after a damaged index keeps every replay of the table.
    testing::internal::CaptureStderr();
    PruneUnsavedReplays();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReplayFiles(), 2u);
    EXPECT_EQ(MarkedRows(), "1 6 ");
  }
  EXPECT_EQ(Read("Config.cfg"), config);
}

// The table given to keep is the one pruning reads: its rows keep their replays beside the
// table's own, whatever Config.cfg holds.
TEST_F(ReplayIndexTest, PruningKeepsTheRowsOfTheTableItIsGiven) {
  Place("A", 2000);
  Place("B", 650);
  const std::array<THiScoreEntry, 11> withAB = Space.HiScores;
  ResetHiScores();  // Config.cfg was never written
  PruneReplays(withAB);
  EXPECT_EQ(ReplayFiles(), 2u);
  PruneReplays(Space.HiScores);
  EXPECT_EQ(ReplayFiles(), 0u);
}

// The index lost, or behind the files it should name (the game ended between renaming a replay
// into place and writing the index): every replay whose row the table holds stays and is marked.
TEST_F(ReplayIndexTest, ReplaysTheIndexDoesNotKnowAreTakenInNeverRemoved) {
  Place("A", 2000);
  Place("B", 650);
  ASSERT_TRUE(SaveConfig());
  const fs::path index = fs::path(ReplayFolder()) / "index.txt";
  const std::string onlyA = [&] {
    const std::string text = Read(index);
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(" 650 ") == std::string::npos) kept += line + "\n";
    }
    return kept;
  }();
  for (const bool lost : {true, false}) {
    SCOPED_TRACE(lost ? "index removed" : "index without B");
    if (lost) {
      fs::remove(index);
    } else {
      std::ofstream(index, std::ios::binary) << onlyA;
    }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(SaveConfig());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReplayFiles(), 2u) << err;
    EXPECT_EQ(MarkedRows(), "1 6 ");
    EXPECT_NE(Read(index).find(" 650 "), std::string::npos) << "B is in the index again";
  }
}

// A "replays" that is a symbolic link leads elsewhere: nothing there is removed or written, and
// replays are off for the run.
TEST_F(ReplayIndexTest, ASymlinkedReplayFolderIsNeverWrittenThrough) {
  const fs::path outside = dir_.Path() / "elsewhere";
  fs::create_directory(outside);
  const std::string stray = "replay-20200101-000000-1.txt";
  std::ofstream(outside / stray) << "someone else's";
  fs::create_directory_symlink(outside, ReplayFolder());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(OfferScore(5000, "A"));
  EXPECT_FALSE(StoreTableReplay("A", "5000", "zvezdolom-replay 1\nseed 3\nend 5\n"));
  ASSERT_TRUE(SaveConfig());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
  EXPECT_EQ(Read(outside / stray), "someone else's");
  EXPECT_FALSE(fs::exists(outside / "index.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

// A program that is not the player's game (the replay runner) reads the player's folder but
// writes nothing there: neither Config.cfg, the other files nor replays.
TEST_F(ReplayIndexTest, ARunnerKeepingThePlayersFilesUntouchedWritesNothing) {
  Place("A", 2000);
  ASSERT_TRUE(SaveConfig());
  const auto listing = [] {
    std::string files;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      files +=
          entry.path().string() + "=" + (entry.is_regular_file() ? Read(entry.path()) : "") + ";";
    }
    return files;
  };
  const std::string before = listing();
  KeepPlayerFilesUntouched(true);
  struct Restore {
    ~Restore() { KeepPlayerFilesUntouched(false); }
  } restore;
  Space.MusicOn = false;
  ResetHiScores();
  EXPECT_FALSE(SaveConfig());
  EXPECT_FALSE(SaveUserFile("controls.ini", "Fire=K\n"));
  EXPECT_FALSE(StoreTableReplay("B", "900", "zvezdolom-replay 1\nseed 1\nend 5\n"));
  PruneUnsavedReplays();
  EXPECT_EQ(listing(), before);
  EXPECT_TRUE(PlayerFilesUntouched());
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

namespace {

// Rows 1..10 whose result went to the world table.
std::string SentRows() {
  std::string rows;
  const auto replays = TableRowReplays();
  for (int i = 1; i <= 10; ++i) {
    if (replays[i].Sent) rows += std::to_string(i) + " ";
  }
  return rows;
}

// A row's sent mark is kept by the index and by the replay file itself: it outlives pruning, a
// lost index and a damaged one, and an index written before rows were marked still loads.
TEST_F(ReplayIndexTest, ASentMarkOutlivesPruningAndALostIndex) {
  Place("A", 2000);  // row 1
  Place("B", 650);   // row 6
  ASSERT_TRUE(SaveConfig());
  const fs::path index = fs::path(ReplayFolder()) / "index.txt";
  const std::string unmarked = Read(index);
  const TRowReplay b = TableRowReplays()[6];
  ASSERT_FALSE(b.File.empty());
  EXPECT_EQ(SentRows(), "");

  ASSERT_TRUE(MarkReplaySent(b.File));
  EXPECT_EQ(SentRows(), "6 ");
  EXPECT_NE(Read(index).find(b.File + " 650 " + EncodeText(PadText("B")) + " sent\n"),
            std::string::npos);
  std::string replay;
  ASSERT_TRUE(ReadStoredReplay(b.Path, replay));
  EXPECT_EQ(replay, "zvezdolom-replay 1\nseed 650\nend 5\n") << "the entry lines left off";
  EXPECT_FALSE(MarkReplaySent("replay-20200101-000000-9.txt")) << "no link names it";

  // Pruning and another result keep the mark; so does an index rebuilt from the files.
  Place("C", 5000);
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(SentRows(), "7 ");
  fs::remove(index);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SentRows(), "7 ");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("rebuilt"), std::string::npos);

  // The index as it was before the mark: three words a line, every row unsent.
  std::ofstream(index, std::ios::binary) << unmarked;
  EXPECT_EQ(SentRows(), "");
  EXPECT_EQ(MarkedRows(), "2 7 ");
  // A fourth word other than the mark makes the index damaged, and the files are read.
  std::string odd = unmarked;
  odd.insert(odd.find('\n', odd.find('\n') + 1), " maybe");
  std::ofstream(index, std::ios::binary) << odd;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SentRows(), "7 ");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
}

}  // namespace
