// Where the game reads and writes: the choice between a run folder and an installed game, and
// the making of the user's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

using platform::FolderLayout;

// The facts are handed in as plain values, so the rows need neither a changed environment nor real
// folders.
TEST(FoldersTest, TheChoiceFollowsWhereTheDataIsAndTheXdgRules) {
  // An empty xdg or home stands for a variable that is not set. An empty user means that no folder
  // for the player's files could be chosen.
  struct Case {
    const char* what;
    bool installed;
    const char* xdg;
    const char* home;
    FolderLayout layout;
    const char* data;
    const char* user;
  };
  const Case cases[] = {
      // A run folder keeps everything beside it, whatever the environment says.
      {"run folder", false, "/x/data", "/home/a", FolderLayout::RunFolder, ".", "."},
      {"run folder, no home", false, "", "", FolderLayout::RunFolder, ".", "."},
      {"installed, XDG_DATA_HOME set", true, "/x/data", "/home/a", FolderLayout::Installed,
       "/opt/zv/share/zvezdolom", "/x/data/zvezdolom"},
      {"installed, XDG_DATA_HOME with a trailing slash", true, "/x/data/", "/home/a",
       FolderLayout::Installed, "/opt/zv/share/zvezdolom", "/x/data/zvezdolom"},
      {"installed, XDG_DATA_HOME unset", true, "", "/home/a", FolderLayout::Installed,
       "/opt/zv/share/zvezdolom", "/home/a/.local/share/zvezdolom"},
      {"installed, relative XDG_DATA_HOME is ignored", true, "rel/data", "/home/a",
       FolderLayout::Installed, "/opt/zv/share/zvezdolom", "/home/a/.local/share/zvezdolom"},
      {"installed, home is the root", true, "", "/", FolderLayout::Installed,
       "/opt/zv/share/zvezdolom", "/.local/share/zvezdolom"},
      {"installed, relative home and no XDG", true, "", "home/a", FolderLayout::Installed,
       "/opt/zv/share/zvezdolom", ""},
      {"installed, no home at all", true, "", "", FolderLayout::Installed,
       "/opt/zv/share/zvezdolom", ""},
  };
  for (const Case& c : cases) {
    platform::FolderFacts facts;
    // The installed data is expected in share/zvezdolom next to the program's bin folder, so this
    // value leads to /opt/zv/share/zvezdolom in the table.
    facts.programDirectory = "/opt/zv/bin";
    facts.installedDataPresent = c.installed;
    facts.xdgDataHome = c.xdg;
    facts.home = c.home;
    const platform::GameFolders folders = platform::DecideFolders(facts);
    EXPECT_EQ(folders.layout, c.layout) << c.what;
    EXPECT_EQ(folders.data, c.data) << c.what;
    EXPECT_EQ(folders.user, c.user) << c.what;
    // fonts.conf comes from beside the program, or from the installed data.
    EXPECT_EQ(folders.programFiles, c.installed ? c.data : "/opt/zv/bin") << c.what;
  }
}

// The facts of this very process: the test binary has no installed data beside it, so it runs
// as from a run folder and its files stay relative to the working directory.
TEST(FoldersTest, ThisProcessRunsFromItsFolder) {
  const platform::FolderFacts facts = platform::CurrentFolderFacts();
  EXPECT_EQ(facts.programDirectory, platform::ProgramDirectory());
  EXPECT_FALSE(facts.installedDataPresent);
  // The name comes back bare, without a leading "./", although the run folder's user folder is
  // ".".
  EXPECT_EQ(platform::UserDataPath("Config.cfg"), "Config.cfg");
}

class UserFolderTest : public testing::Test {
 protected:
  // Permission bits of a path, with the file type masked off. The struct starts zeroed, so a path
  // that cannot be read gives 0 and fails the comparisons instead of yielding a stray value.
  static mode_t Mode(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }
  testsupport::TempDir dir_;
};

TEST_F(UserFolderTest, MissingFoldersAreMadePrivateAndExistingOnesLeftAsTheyAre) {
  const std::filesystem::path root = dir_.Path();
  ::chmod(root.c_str(), 0755);
  // Four levels are missing below the root, and each one has to be created with mode 0700, not
  // just the last.
  const std::filesystem::path folder = root / "home/.local/share/zvezdolom";
  platform::FolderFailure failure;
  ASSERT_TRUE(platform::MakeUserFolder(folder.string(), failure)) << failure.path;
  for (const auto& made :
       {root / "home", root / "home/.local", root / "home/.local/share", folder}) {
    EXPECT_EQ(Mode(made), 0700u) << made;
  }
  EXPECT_EQ(Mode(root), 0755u) << "a folder that was there keeps its mode";
  ::chmod(folder.c_str(), 0750);
  // A second call on an existing folder succeeds, also with a trailing slash. Mode 0750 differs
  // from the 0700 given to new folders, so resetting it would be noticed.
  EXPECT_TRUE(platform::MakeUserFolder(folder.string() + "/", failure));
  EXPECT_EQ(Mode(folder), 0750u);
}

TEST_F(UserFolderTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
  const std::filesystem::path root = dir_.Path();
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // folder is attempted.
  std::ofstream(root / "file") << "the player's";
  struct Case {
    std::string folder;
    std::string failingPath;
    int error;
  };
  // The failure names the part of the path that stands in the way, not the folder asked for:
  // file/zvezdolom fails at file. An existing plain file is reported as ENOTDIR even when it is
  // the last part. The empty path fails with ENOENT and an empty name.
  const Case cases[] = {
      {(root / "file/zvezdolom").string(), (root / "file").string(), ENOTDIR},
      {(root / "file").string(), (root / "file").string(), ENOTDIR},
      {"", "", ENOENT},
  };
  for (const Case& c : cases) {
    // A new value for each row, so no row can pass on what an earlier one left behind.
    platform::FolderFailure failure;
    EXPECT_FALSE(platform::MakeUserFolder(c.folder, failure)) << c.folder;
    EXPECT_EQ(failure.path, c.failingPath) << c.folder;
    EXPECT_EQ(failure.error, c.error) << c.folder;
  }
  // The refused calls must not have replaced or emptied the file in their way.
  std::ifstream in(root / "file");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "the player's");
  if (::geteuid() != 0) {
    // Only without root's rights does a read-only parent refuse the folder.
    ::chmod(root.c_str(), 0500);
    // Mode 0500 still allows the parent to be listed and entered, so only creating the new entry
    // is refused, with EACCES.
    platform::FolderFailure failure;
    EXPECT_FALSE(platform::MakeUserFolder((root / "zvezdolom").string(), failure));
    EXPECT_EQ(failure.error, EACCES);
    ::chmod(root.c_str(), 0700);
  }
}

}  // namespace
