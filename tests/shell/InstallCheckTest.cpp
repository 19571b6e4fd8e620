// Damaged installations: every way the menu archive can be broken is found and named, the
// build's own files pass, and a damaged in-game archive ends the program only after the
// player's settings and results are in Config.cfg.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/VornelImageList.h"
#include "game/screens/GameScreens.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "platform/PlatformState.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/InstallCheck.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"
#include "shell/screens/MenuScreens.h"
#include "support/InstalledFolders.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string and no error, so the tests check the size of
// what they read before using it.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The stream is a temporary and closes at the end of the statement, so the data is on disk when
// the function returns. An existing link would be followed and its target overwritten.
void WriteAll(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// Set by the build. It has to be an absolute path, because links made in temporary folders point
// into it.
const fs::path kRunDir = ZV_RUN_DIR;

// A folder laid out as the installed game, with links to the build's data.
void LinkInstallation() {
  fs::create_directory("Data");
  for (const char* archive : {"data.oil", "data1.oil"}) {
    fs::create_symlink(kRunDir / "Data" / archive, fs::path("Data") / archive);
  }
  // Sounds is one link to the whole folder, so a test that changes a sound must first put a real
  // folder in its place.
  fs::create_directory_symlink(kRunDir / "Sounds", "Sounds");
}

// Replaces the link to an archive by a file holding `data`.
void PutArchive(const char* name, const std::string& data) {
  // Removes the link and not its target. Without this step the write would go through the link and
  // damage the build's own archive.
  fs::remove(fs::path("Data") / name);
  WriteAll(fs::path("Data") / name, data);
}

// Takes a copy, so the caller's data stays whole. Inverting all bits makes sure that the byte
// differs; the position must lie within the data.
std::string Flipped(std::string data, std::size_t at) {
  data[at] = static_cast<char>(~data[at]);
  return data;
}

// What the start-up finds with the menu archive: the files on disk, then the archive loaded.
std::vector<InstallProblem> MenuArchiveProblems() {
  std::vector<InstallProblem> problems;
  // Faults of the sounds or the other archive are left out, so a caller can expect exactly one
  // problem for one damaged menu archive.
  for (const InstallProblem& problem : CheckInstalledFiles()) {
    if (problem.file == kMenuArchive) problems.push_back(problem);
  }
  // A file already found bad on disk is not loaded as well, which would name the same fault twice.
  if (!problems.empty()) return problems;
  engine::TImageListCollection list;
  // The result of loading is passed on with the list, so the check can tell an archive that broke
  // off from one that merely lacks a picture.
  const bool complete = list.LoadFromFile(kMenuArchive);
  return CheckLoadedArchive(kMenuArchive, list, complete);
}

TEST(InstallCheckTest, BuildsOwnFilesPass) {
  testsupport::TempDir dir;
  LinkInstallation();
  EXPECT_TRUE(CheckInstalledFiles().empty());
  // Loading is tested for both archives, since the check of the files on disk alone would not show
  // that their pictures can be read.
  for (const char* archive : {kMenuArchive, kGameArchive}) {
    engine::TImageListCollection list;
    const bool complete = list.LoadFromFile(archive);
    EXPECT_TRUE(complete) << archive;
    const std::vector<InstallProblem> problems = CheckLoadedArchive(archive, list, complete);
    EXPECT_TRUE(problems.empty()) << archive << ": "
                                  << platform::Cp1251ToUtf8(DescribeInstallProblems(problems));
  }
}

TEST(InstallCheckTest, EveryDamagedMenuArchiveIsNamedWithWhatIsWrong) {
  const std::string good = ReadAll(kRunDir / "Data" / "data.oil");
  // Stops the test if the archive could not be read, and makes the positions used below, such as
  // 41 and size - 7, lie within it.
  ASSERT_GT(good.size(), 1000u);
  const std::string png = ReadAll(kRunDir / "../art/data/logo.png");
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* expected;  // UTF-8, part of the problem's description
  };
  // The damage is done later, inside the temporary folder of each case, so the paths are relative.
  // The functions refer to the archive and the picture above, which outlive them.
  const Case cases[] = {
      {"missing file", [] { fs::remove("Data/data.oil"); }, "файл не найден"},
      {"missing Data folder", [] { fs::remove_all("Data"); }, "файл не найден"},
      {"directory in its place",
       [] {
         // The link has to go first, as a folder cannot be created under a name that is taken.
         fs::remove("Data/data.oil");
         fs::create_directory("Data/data.oil");
       },
       "это не файл"},
      {"empty file", [] { PutArchive("data.oil", ""); }, "файл пуст"},
      {"a PNG in its place", [&png] { PutArchive("data.oil", png); },
       "это не архив изображений игры"},
      {"byte flipped in the stream signature",
       [&good] { PutArchive("data.oil", Flipped(good, 41)); }, "архив повреждён"},
      {"byte flipped mid-file", [&good] { PutArchive("data.oil", Flipped(good, good.size() / 2)); },
       "архив повреждён"},
      {"cut in half", [&good] { PutArchive("data.oil", good.substr(0, good.size() / 2)); },
       "архив повреждён"},
      {"last bytes missing", [&good] { PutArchive("data.oil", good.substr(0, good.size() - 7)); },
       "архив повреждён"},
  };
  // An unread picture would be empty and turn the PNG case into a second empty-file case.
  ASSERT_FALSE(png.empty());
  for (const Case& c : cases) {
    // A new folder for each case, so the damage of one does not reach the next.
    testsupport::TempDir dir;
    LinkInstallation();
    c.damage();
    const std::vector<InstallProblem> problems = MenuArchiveProblems();
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_EQ(problems[0].file, kMenuArchive) << c.what;
    // Problems are worded in code page 1251 and the expected parts are UTF-8, so the text is
    // converted before the search.
    const std::string what = platform::Cp1251ToUtf8(problems[0].what);
    EXPECT_NE(what.find(c.expected), std::string::npos) << c.what << ": " << what;
    const std::string message = platform::Cp1251ToUtf8(DescribeInstallProblems(problems));
    EXPECT_NE(message.find("Data/data.oil: "), std::string::npos) << c.what << ": " << message;
  }
}

// Data/ there but closed to the player: the archive is unreadable, not missing.
TEST(InstallCheckTest, AFolderThatMayNotBeEnteredIsNoMissingFile) {
  testsupport::TempDir dir;
  LinkInstallation();
  ::chmod(".", 0755);
  ::chmod("Data", 0);
  // A child process does the check because giving up root cannot be undone, and the test runner
  // must keep its own rights. The temporary folder was opened to others above, so that the child
  // can still reach Data as another user.
  const pid_t child = ::fork();
  if (child == 0) {
    // Root passes permission bits by and would read the archive all the same. The group is changed
    // first, because after setuid the process may no longer do so. The child leaves through _exit,
    // so it neither removes the shared temporary folder nor reports as a second test run.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    const std::vector<InstallProblem> problems = MenuArchiveProblems();
    if (problems.size() != 1) ::_exit(1);
    const std::string what = platform::Cp1251ToUtf8(problems[0].what);
    ::_exit(what.find("файл не читается (нет доступа)") != std::string::npos ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod("Data", 0755);
  // The folder's mode has been put back by now, so it can be cleaned up whatever the result.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "1: not one problem, 2: other words; status " << status;
}

TEST(InstallCheckTest, AnArchiveWithoutAPictureTheScreensDrawIsIncomplete) {
  testsupport::TempDir dir;
  LinkInstallation();
  engine::TImageListCollection list;
  ASSERT_TRUE(list.LoadFromFile(kMenuArchive));
  // The entry keeps its name and loses just its picture. The load is passed on as complete, so the
  // missing picture is the sole reason for a problem.
  list.Find("scr_opt")->Picture.Clear();
  const std::vector<InstallProblem> problems = CheckLoadedArchive(kMenuArchive, list, true);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].what.find("scr_opt"), std::string::npos);
}

TEST(InstallCheckTest, MissingSoundsAreListedTogether) {
  testsupport::TempDir dir;
  LinkInstallation();
  // Removes the link to the sounds and puts a real folder there, filled with copies of all but two
  // files; removing files through the link would delete the build's own.
  fs::remove("Sounds");
  fs::create_directory("Sounds");
  for (const auto& entry : fs::directory_iterator(kRunDir / "Sounds")) {
    const std::string name = entry.path().filename().string();
    if (name != "2.xm" && name != "laser.wav")
      fs::copy_file(entry.path(), fs::path("Sounds") / name);
  }
  const std::vector<InstallProblem> problems = CheckInstalledFiles();
  // One run must report both files, not stop at the first, and the message must hold a line for
  // each.
  ASSERT_EQ(problems.size(), 2u);
  const std::string message = platform::Cp1251ToUtf8(DescribeInstallProblems(problems));
  EXPECT_NE(message.find("Sounds/laser.wav: файл не найден"), std::string::npos) << message;
  EXPECT_NE(message.find("Sounds/2.xm: файл не найден"), std::string::npos) << message;
}

// The player did not start an installed game in its data folder: the message says where it is.
// A sound the mixer could not play is named at the start as a missing one is, never found out
// (or left unsaid) later.
TEST(InstallCheckTest, DamagedOrHugeSoundsAreNamed) {
  struct Case {
    const char* what;
    std::string data;
    const char* expected;  // UTF-8
  };
  const std::string good = ReadAll(kRunDir / "Sounds" / "laser.wav");
  // A plain WAV header takes 44 bytes, so the file must hold sound beyond it, and the 30 bytes of
  // the first case end inside the header.
  ASSERT_GT(good.size(), 44u);
  // The last case begins with a valid sound and adds 17 MiB of zeros, so its size is what gets it
  // refused.
  const Case cases[] = {
      {"cut short", good.substr(0, 30), "звук повреждён"},
      {"not a WAV", std::string(4096, 'x'), "звук повреждён"},
      {"over 16 MiB", good + std::string(17u << 20, '\0'), "файл звука слишком велик"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    fs::create_directory("Data");
    for (const char* archive : {"data.oil", "data1.oil"}) {
      fs::create_symlink(kRunDir / "Data" / archive, fs::path("Data") / archive);
    }
    fs::create_directory("Sounds");
    for (const auto& entry : fs::directory_iterator(kRunDir / "Sounds")) {
      // Each sound gets its own link, so laser.wav alone can be removed and written anew without
      // touching the build's file.
      fs::create_symlink(entry.path(), fs::path("Sounds") / entry.path().filename());
    }
    fs::remove("Sounds/laser.wav");
    WriteAll(fs::path("Sounds") / "laser.wav", c.data);
    const std::vector<InstallProblem> problems = CheckInstalledFiles();
    // One problem is expected: the other sounds and both archives are whole, and the damaged sound
    // must not be named twice.
    ASSERT_EQ(problems.size(), 1u);
    const std::string message = platform::Cp1251ToUtf8(DescribeInstallProblems(problems));
    EXPECT_NE(message.find(std::string("Sounds/laser.wav: ") + c.expected), std::string::npos)
        << message;
  }
}

TEST(InstallCheckTest, AnInstalledGameNamesItsDataFolder) {
  // The problem is made by hand, so nothing has to exist under these folders. The message must put
  // the data folder under the first one before the relative name.
  testsupport::InstalledFolders installed("/opt/zv", "/home/a/.local/share/zvezdolom");
  const std::string message = platform::Cp1251ToUtf8(
      DescribeInstallProblems({{kMenuArchive, platform::Utf8ToCp1251("файл не найден")}}));
  EXPECT_NE(message.find("/opt/zv/share/zvezdolom/Data/data.oil: файл не найден"),
            std::string::npos)
      << message;
}

// A new game finds the in-game archive damaged: the player reads why, the game ends with exit
// code 1, and the table and settings of this session are in Config.cfg.
TEST(InstallCheckTest, DamagedGameArchiveEndsTheGameWithEverythingSaved) {
  testsupport::TempDir dir;
  LinkInstallation();
  const std::string good = ReadAll(kRunDir / "Data" / "data1.oil");
  // Only the in-game archive is cut, so the start, the logo and the menu pass as usual and the
  // damage shows when a new game begins.
  PutArchive("data1.oil", good.substr(0, good.size() / 3));
  platform::ResetPlatformState();
  // The back end is shut down before the window is created, so nothing of an earlier test's window
  // remains.
  platform::ShutdownBackend();
  ResetSharedState();
  platform::Application::Instance().CreateMainWindow("damage", 800, 600);
  RegisterMenuScreens();
  RegisterGameScreens();
  {
    // The inner block destroys the form before the platform state and the back end are taken down.
    TForm1 form;
    form.FormCreate();
    form.FormShow();
    for (int tick = 0; tick < 385; ++tick) form.VornelTimer1Timer();
    ASSERT_EQ(Space.ScreenState, stMainMenu);
    const std::string champion = "\xd7\xe5\xec\xef\xe8\xee\xed";  // "Чемпион"
    // The highest default result is 1000, so 100000 takes first place and the name is expected in
    // entry 1.
    OfferScore(100000, champion);
    // Drops what the start has shown, so the messages checked below come from the failed new game.
    platform::ClearShownMessages();
    try {
      // The end of the program arrives as an exception carrying the exit code, which lets the test
      // go on and look at the saved file. A normal return means the damage went unnoticed.
      StartNewGame();
      ADD_FAILURE() << "the game went on with a damaged archive";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    ASSERT_FALSE(platform::ShownMessages().empty());
    const std::string last = platform::Cp1251ToUtf8(platform::ShownMessages().back().text);
    EXPECT_NE(last.find("Data/data1.oil: архив повреждён"), std::string::npos) << last;
    // Clears the table in memory before loading, so the name can be there again only if it was
    // written to Config.cfg before the exit.
    ResetSharedState();
    ResetHiScores();
    LoadConfig(nullptr);
    EXPECT_EQ(Space.HiScores[1].Name, champion) << "the result reached Config.cfg";
  }
  platform::ResetPlatformState();
  platform::ShutdownBackend();
  ResetSharedState();
}

}  // namespace
