// Config.cfg codec, layout, reading of damaged files, failed and racing saves, one copy per folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/Unit_space.h"
#include "support/InstalledFolders.h"
#include "support/TempDir.h"

namespace {

// Checks the settings file, the score table and the folder lock through the shared Space state and
// real files. A typical test saves, resets the state to stand for a fresh start, loads again and
// compares. Failures are provoked with real file system conditions such as a folder in a file's
// place, missing rights or a size limit, and the recorded message boxes are read back. Work that
// needs fewer rights or a second process runs in a forked child, which can report only by its exit
// status, because expectations failing there would not reach the parent.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// The state under test is global, so it is reset on both sides of each test. Both sound switches
// are turned on after the reset, so a load that turns one off can be told from a load that leaves
// it alone.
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
  // The sizes fit five bits a character: 5 bytes are 40 bits and take 8 characters, 4 bytes are 32
  // bits and take 7.
  EXPECT_EQ(EncodeText("false").size(), 8u);
  EXPECT_EQ(EncodeText("true").size(), 7u);
  // Seven characters can carry 35 bits, more than four bytes, and decoding gives a fifth, leading
  // zero byte. The expected string needs its explicit length, since the literal begins with a NUL.
  EXPECT_EQ(DecodeLine(EncodeText("true")), std::string("\0true", 5));
  EXPECT_EQ(DecodeLine(EncodeText("false")), "false");
  const std::string name12 = "\xc8\xe2\xe0\xed Petrov!";  // 12 bytes, Cyrillic and Latin
  ASSERT_EQ(name12.size(), 12u);
  // Padding brings 12 bytes up to 15, a multiple of five. The 24 characters then stand for whole
  // bytes and decode to exactly the padded text, without the extra zero byte seen for "true".
  const std::string padded = PadText(name12);
  EXPECT_EQ(padded.size(), 15u);
  EXPECT_EQ(EncodeText(padded).size(), 24u);
  EXPECT_EQ(DecodeLine(EncodeText(padded)), padded);
  EXPECT_EQ(DecodeLine(""), "");
  EXPECT_EQ(DecodeLine("!!!##---"), "") << "only characters outside the alphabet";
}

TEST(CodecTest, AlphabetIsSafeInAUrlQuery) {
  std::string all;
  // Every byte value goes through the encoder once, in one text, so high and control bytes are
  // covered too.
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (const char c : EncodeText(all)) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  }
}

TEST_F(ConfigTest, SaveWritesTwentyFiveLinesAndEmptyTextsAsEmptyLines) {
  ASSERT_TRUE(SaveConfig());
  const std::string data = ReadAll("Config.cfg");
  int lines = 0;
  // Stepping by two moves past the CRLF just found; otherwise the search would find the same one
  // again and never end.
  for (std::size_t at = 0; (at = data.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 25);
  // Three line ends in a row are the end of one line followed by two empty lines.
  EXPECT_NE(data.find("\r\n\r\n\r\n"), std::string::npos) << "lines 4 and 5 are empty";
}

TEST_F(ConfigTest, SettingsTextsAndTableSurviveARestart) {
  Space.FullScreen = false;
  Space.MusicOn = false;
  Space.AddInfo = "ABC";
  Space.PlayerName = "\xc2\xe0\xf1\xff";  // "Вася"
  // The reset table runs 1000, 900, 800 and so on, so 950 lands in row 2.
  OfferScore(950, Space.PlayerName);
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(Space.AddInfo, "ABC%%") << "the typed texts stay padded after a save";

  // Everything in memory is wiped, so the values expected below can come only from the file. Music
  // is switched on again first, which makes its being off after the load proof that the line was
  // read.
  ResetSharedState();
  Space.MusicOn = true;
  Space.SoundOn = true;
  ResetHiScores();
  bool fullScreenApplied = false;
  // The callback only records that it was called. With full screen saved as off it must stay
  // uncalled.
  LoadConfig([&] { fullScreenApplied = true; });
  EXPECT_FALSE(fullScreenApplied);
  EXPECT_FALSE(Space.MusicOn);
  EXPECT_TRUE(Space.SoundOn);
  // The padding that the save left in memory ("ABC%%") is taken off again by the load.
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
  // The first line decides full screen and the second music. In these cases full screen ends up
  // off only when the first line decodes to "false"; garbage, nothing at all or "true" turn it on.
  // Music stays as it was unless its line says "false".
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
    // No callback is given although four of the five cases end with full screen on, so the load
    // has to manage with an empty one.
    LoadConfig(nullptr);
    EXPECT_EQ(Space.FullScreen, c.fullScreen) << c.what;
    EXPECT_EQ(Space.MusicOn, c.musicOn) << c.what;
    // Lines that are absent or damaged must not replace the built-in table, so its first row still
    // reads 1000.
    EXPECT_EQ(Space.HiScores[1].Points, "1000") << c.what;
    EXPECT_EQ(Space.HiScores[1].Place, "1") << c.what;
  }
}

// The exact words the player reads first when a save fails.
const std::string kSaveFailed = platform::Utf8ToCp1251("Не удалось сохранить настройки…");

// Lists what an interrupted or failed save could leave in the working directory. The prefix test
// is deliberately broad: it also catches a player's own file such as Config.cfg.tmp.notes.txt.
std::vector<std::string> LeftoverTemporaries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Config.cfg.tmp") || name == "Config.cfg.new") names.push_back(name);
  }
  return names;
}

// Runs `body` in a child process without root's right to write anywhere (as "nobody" when the
// tests run as root); returns its exit status.
int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // The child must leave through _exit. Returning would let it run the rest of the tests and the
  // fixture's clean-up a second time, on the parent's files.
  if (child == 0) {
    // The group is given up before the user, because after setuid the process no longer has the
    // right to change its group. Status 90 tells that the rights could not be dropped, so the body
    // never ran.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 99 stands for a child that did not exit normally, for example one killed by a signal. Bodies
  // use small numbers, so neither 90 nor 99 can be mistaken for their results.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(ConfigTest, FailedSavesTellThePlayerAndKeepThePreviousFile) {
  // Each case carries its own damage and its repair, so one loop can save, break, save again and
  // mend.
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::function<void()> mendIt;
  };
  const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  const Case cases[] = {
      {"Config.cfg is a directory",
       [] {
         // The file has to go first, since a directory cannot be created under a name that is
         // taken.
         std::filesystem::remove("Config.cfg");
         std::filesystem::create_directory("Config.cfg");
       },
       [] { std::filesystem::remove("Config.cfg"); }},
      // A file size limit refuses the write as a full disk would.
      {"the disk takes no more bytes",
       [] {
         // By default this signal kills the process when a write passes the size limit. Ignored,
         // it lets the write fail with an error, which is what the save has to handle.
         std::signal(SIGXFSZ, SIG_IGN);
         // Only the soft limit is lowered; the hard one stays unlimited so that it can be raised
         // again. Sixteen bytes are too few for any Config.cfg, whose 25 line ends alone take 50.
         const rlimit tiny{16, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &tiny);
       },
       [&unlimited] {
         ::setrlimit(RLIMIT_FSIZE, &unlimited);
         // The limit is lifted before the signal gets its default action back, so at no moment can
         // a long write kill the test program.
         std::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveConfig()) << c.what;
    // In the directory case there is no earlier file left to compare. The case is recognised by
    // the start of its text, so rewording that text changes which checks run.
    const bool directory = std::string(c.what).starts_with("Config.cfg is");
    const std::string before = directory ? std::string() : ReadAll("Config.cfg");
    c.breakIt();
    platform::ClearShownMessages();
    // The flipped switch makes the new contents differ from the old, so a file that was written
    // after all would be noticed.
    Space.MusicOn = !Space.MusicOn;
    const bool saved = SaveConfig();
    // Mended before the checks: a failing ASSERT leaves the test at once and would otherwise leave
    // the size limit in force for the tests that follow.
    c.mendIt();
    EXPECT_FALSE(saved) << c.what;
    ASSERT_EQ(platform::ShownMessages().size(), 1u) << c.what;
    // Only the first line is fixed; the text after the line break is left free to differ between
    // the cases.
    EXPECT_TRUE(platform::ShownMessages()[0].text.starts_with(kSaveFailed + "\n"))
        << c.what << ": " << platform::ShownMessages()[0].text;
    if (!directory) {
      EXPECT_EQ(ReadAll("Config.cfg"), before) << c.what;
    }
    EXPECT_TRUE(LeftoverTemporaries().empty()) << c.what;
  }
}

TEST_F(ConfigTest, ReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
  ASSERT_TRUE(SaveConfig());
  const std::string before = ReadAll("Config.cfg");
  // Without write permission on the folder no file can be created or renamed in it. Root is not
  // held back by these bits, which is why the save is tried in the unprivileged child.
  ASSERT_EQ(::chmod(".", 0555), 0);
  // The switch and the message list are changed in the child's memory only. The parent sees
  // nothing but the status and the files on disk.
  const int status = RunUnprivileged([] {
    Space.SoundOn = false;
    platform::ClearShownMessages();
    if (SaveConfig()) return 1;
    if (platform::ShownMessages().size() != 1) return 2;
    return platform::ShownMessages()[0].text.starts_with(kSaveFailed) ? 0 : 3;
  });
  ::chmod(".", 0755);
  EXPECT_EQ(status, 0) << "1: saved anyway, 2: no box, 3: other words";
  EXPECT_EQ(ReadAll("Config.cfg"), before);
  EXPECT_TRUE(LeftoverTemporaries().empty());
}

// Two copies of the game saving into one folder at the same time, over and over: every file a
// reader finds is whole and one of the two, and every save succeeds.
TEST_F(ConfigTest, TwoSaversRacingNeverMixTheirFiles) {
  // The two complete files that a reader may see, built in memory from ConfigLines without saving
  // anything.
  std::string files[2];
  for (int copy = 0; copy < 2; ++copy) {
    // The copies differ in two places, the typed text and the name in the first row, so a file put
    // together from both would match neither.
    Space.AddInfo = std::string(40, copy ? 'B' : 'A');
    Space.HiScores[1].Name = std::string(30, copy ? 'b' : 'a');
    for (const std::string& line : ConfigLines()) files[copy] += line + "\r\n";
  }
  ASSERT_NE(files[0].size(), 0u);
  pid_t savers[2];
  for (int copy = 0; copy < 2; ++copy) {
    savers[copy] = ::fork();
    if (savers[copy] == 0) {
      // Set again in the child, because it inherits the values left by the loop above, which are
      // those of the second copy for both children.
      Space.AddInfo = std::string(40, copy ? 'B' : 'A');
      Space.HiScores[1].Name = std::string(30, copy ? 'b' : 'a');
      // Many rounds make it likely that the saves overlap each other and the parent's reads.
      for (int i = 0; i < 300; ++i) {
        if (!SaveConfig()) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  int reads = 0;
  bool running = true;
  while (running) {
    running = false;
    for (const pid_t saver : savers) running |= ::waitpid(saver, nullptr, WNOHANG) == 0;
    const std::string seen = ReadAll("Config.cfg");
    if (seen.empty()) continue;  // not written yet
    ++reads;
    // The whole contents are compared, so a file cut short fails just as one with lines from both
    // copies does.
    ASSERT_TRUE(seen == files[0] || seen == files[1]) << "a mixed file after " << reads << " reads";
  }
  for (const pid_t saver : savers) {
    int status = 0;
    ::waitpid(saver, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  // The loop ended only after both savers had gone, so this is the final state: one save's file,
  // whole, with no temporary beside it.
  const std::string last = ReadAll("Config.cfg");
  EXPECT_TRUE(last == files[0] || last == files[1]);
  EXPECT_TRUE(LeftoverTemporaries().empty());
}

TEST_F(ConfigTest, OneCopyPerFolderAndItsStartClearsLeftoverTemporaries) {
  WriteAll("Config.cfg", "kept");
  for (const char* stale : {"Config.cfg.new", "Config.cfg.tmpQ1w2E3"}) WriteAll(stale, "half");
  // It begins like a temporary, so a clean-up by bare prefix would delete it. The claim has to
  // remove the two stale names above and leave this one.
  WriteAll("Config.cfg.tmp.notes.txt", "not ours");
  ASSERT_EQ(ClaimConfigFolder(), ConfigFolderClaim::Owned);
  EXPECT_EQ(LeftoverTemporaries(), std::vector<std::string>{"Config.cfg.tmp.notes.txt"});
  EXPECT_TRUE(std::filesystem::exists("Config.cfg.tmp.notes.txt"));
  EXPECT_EQ(ReadAll("Config.cfg"), "kept");
  // A second copy of the game in this folder finds it taken.
  const pid_t second = ::fork();
  // The release in the child must leave the parent's claim standing. If it freed the folder, the
  // child would become the owner and exit with 1.
  if (second == 0) {
    ReleaseConfigFolder();  // the child's copy of the lock; the parent still holds it
    ::_exit(ClaimConfigFolder() == ConfigFolderClaim::AnotherCopyRuns ? 0 : 1);
  }
  int status = 0;
  ::waitpid(second, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ReleaseConfigFolder();
}

TEST_F(ConfigTest, UnreadableConfigKeepsDefaults) {
  ASSERT_EQ(::mkdir("Config.cfg", 0755), 0);  // exists but cannot be read as a file
  LoadConfig(nullptr);
  // Compare the damaged files above: a file that can be read but has no usable first line turns
  // full screen on, while one that cannot be read leaves it off.
  EXPECT_FALSE(Space.FullScreen);
  EXPECT_TRUE(Space.MusicOn);
  EXPECT_EQ(Space.HiScores[3].Points, "800");
}

// Config.cfg is there but cannot be read: the player is told which file and why, the file is
// never written over, and the session's saves go beside it, where the next start finds them.
TEST_F(ConfigTest, AnUnreadableConfigIsShownAndNeverWrittenOver) {
  // 3000 beats the built-in 1000 and takes the first row, so the saved file differs from anything
  // a session starting with the built-in table would write.
  ASSERT_TRUE(OfferScore(3000, "Kept"));
  ASSERT_TRUE(SaveConfig());
  const std::string saved = ReadAll("Config.cfg");
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::function<void()> mendIt;
    const char* reason;  // UTF-8, in the box
    // Root can read a file whatever its mode, so the case about missing rights has to run in the
    // unprivileged child.
    bool unprivileged;
  };
  // The real file is moved aside and back, or has only its mode changed, so its contents can be
  // compared afterwards. The FIFO matters because an ordinary open for reading waits for a writer:
  // a load that did not look at the kind of file first would hang.
  const Case cases[] = {
      {"a folder",
       [] { std::filesystem::rename("Config.cfg", "kept.cfg"), ::mkdir("Config.cfg", 0755); },
       [] {
         std::filesystem::remove("Config.cfg"), std::filesystem::rename("kept.cfg", "Config.cfg");
       },
       "это папка", false},
      {"a FIFO",
       [] { std::filesystem::rename("Config.cfg", "kept.cfg"), ::mkfifo("Config.cfg", 0644); },
       [] {
         std::filesystem::remove("Config.cfg"), std::filesystem::rename("kept.cfg", "Config.cfg");
       },
       "это не файл", false},
      {"no right to read", [] { ::chmod("Config.cfg", 0); }, [] { ::chmod("Config.cfg", 0644); },
       "нет доступа", true},
  };
  ::chmod(".", 0777);
  // The folder was opened to everyone just before, since a child running as another user has to
  // create the session file in it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A session file from the case before already holds the 2500 row and would let the last step
    // pass without a save.
    std::filesystem::remove("Config.session.cfg");
    c.breakIt();
    // Returns a number for the first step that failed instead of using expectations, because it
    // may run in a child process.
    const auto body = [&c] {
      ResetSharedState();
      ResetHiScores();
      platform::ClearShownMessages();
      LoadConfig(nullptr);
      if (platform::ShownMessages().size() != 1) return 1;
      const std::string box = platform::Cp1251ToUtf8(platform::ShownMessages()[0].text);
      if (box.find("Config.cfg") == std::string::npos || box.find(c.reason) == std::string::npos ||
          box.find("Config.session.cfg") == std::string::npos) {
        return 2;
      }
      // 2500 comes first only because the 3000 row in the unreadable file was not loaded. Had it
      // been, the new score would be second and the last step would return 4.
      if (!OfferScore(2500, "New") || !SaveConfig()) return 3;
      // The next start, the file still unreadable, has this session's table.
      ResetSharedState();
      ResetHiScores();
      LoadConfig(nullptr);
      return Space.HiScores[1].Points == "2500" && Space.HiScores[1].Name == "New" ? 0 : 4;
    };
    const int status = c.unprivileged ? RunUnprivileged(body) : body();
    c.mendIt();
    EXPECT_EQ(status, 0) << "1: no box, 2: box without the file, reason or the file beside, 3: "
                            "not saved, 4: the session's table not read back";
    EXPECT_EQ(ReadAll("Config.cfg"), saved);
    EXPECT_TRUE(std::filesystem::is_regular_file("Config.session.cfg"));
  }
  ::chmod(".", 0755);
}

TEST_F(ConfigTest, JunkAfterTheTwentyFiveLinesIsNeverRead) {
  ASSERT_TRUE(OfferScore(3000, "Kept"));
  ASSERT_TRUE(SaveConfig());
  {
    // Twenty blocks of 1 MiB are appended after the valid lines. The stream closes at the end of
    // this scope, so all of it is written before the load starts.
    std::ofstream junk("Config.cfg", std::ios::binary | std::ios::app);
    const std::string block(1 << 20, 'J');
    for (int i = 0; i < 20; ++i) junk << block;
  }
  ResetSharedState();
  ResetHiScores();
  platform::ClearShownMessages();
  LoadConfig(nullptr);
  EXPECT_TRUE(platform::ShownMessages().empty());
  EXPECT_EQ(Space.HiScores[1].Name, "Kept");
  EXPECT_EQ(Space.HiScores[1].Points, "3000");
}

// Each of the player's files that cannot be saved is named in its own box.
TEST_F(ConfigTest, ASaveFailureNamesItsOwnFile) {
  // A folder under the file's own name makes that one save fail. It is removed at the end of each
  // round, so only one file is affected at a time.
  for (const char* file : {"controls.ini", "language.ini", "Config.cfg"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(::mkdir(file, 0755), 0);
    platform::ClearShownMessages();
    const bool saved = std::string(file) == "Config.cfg" ? SaveConfig() : SaveUserFile(file, "x\n");
    EXPECT_FALSE(saved);
    ASSERT_EQ(platform::ShownMessages().size(), 1u);
    const std::string box = platform::Cp1251ToUtf8(platform::ShownMessages()[0].text);
    EXPECT_NE(box.find(std::string("на месте ") + file + " находится папка"), std::string::npos)
        << box;
    std::filesystem::remove(file);
  }
}

// The lock that keeps a second copy out: a lock file that cannot be taken stops the game; a
// read-only folder without one (nothing can be saved there) does not.
TEST_F(ConfigTest, ALockThatCannotBeTakenStopsTheGame) {
  // A folder in the lock's place is something that exists but cannot be locked, which must not be
  // taken for a second running copy.
  ASSERT_EQ(::mkdir("Zvezdolom.lock", 0755), 0);
  EXPECT_EQ(ClaimConfigFolder(), ConfigFolderClaim::LockUnavailable);
  const std::string text = platform::Cp1251ToUtf8(LockFailureText());
  EXPECT_NE(text.find("Zvezdolom.lock"), std::string::npos) << text;
  EXPECT_NE(text.find("это папка"), std::string::npos) << text;
  ::rmdir("Zvezdolom.lock");

  ASSERT_EQ(::chmod(".", 0555), 0);
  // With neither a lock file nor the right to create one, the claim reports Unguarded rather than
  // a failure.
  int status =
      RunUnprivileged([] { return ClaimConfigFolder() == ConfigFolderClaim::Unguarded ? 0 : 1; });
  EXPECT_EQ(status, 0) << "a read-only folder without a lock file";
  ::chmod(".", 0755);
  // The lock file must exist before the folder becomes read-only. The child can then open it
  // although it could not have created it.
  WriteAll("Zvezdolom.lock", "");
  ASSERT_EQ(::chmod(".", 0555), 0);
  status = RunUnprivileged([] { return ClaimConfigFolder() == ConfigFolderClaim::Owned ? 0 : 1; });
  EXPECT_EQ(status, 0) << "a lock file that can only be read is locked all the same";
  ::chmod(".", 0755);
  ReleaseConfigFolder();
}

// An installed game: its folder is made private on first start, and Config.cfg with its locks
// lives there, never in the working directory (the installed data folder).
TEST_F(ConfigTest, AnInstalledGameKeepsConfigInTheUserFolder) {
  // Neither of the two levels exists yet, so preparing the folder has to create the parent as
  // well.
  const std::filesystem::path user = dir_.Path() / "xdg/zvezdolom";
  testsupport::InstalledFolders installed(dir_.Path(), user.string());
  platform::ClearShownMessages();
  ASSERT_TRUE(PrepareConfigFolder());
  EXPECT_TRUE(platform::ShownMessages().empty());
  EXPECT_EQ(ConfigFolder(), user.string());
  struct stat info {};
  ASSERT_EQ(::stat(user.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: everything for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(ClaimConfigFolder(), ConfigFolderClaim::Owned);
  Space.PlayerName = "\xc2\xe0\xf1\xff";  // "Вася"
  ASSERT_TRUE(SaveConfig());
  ReleaseConfigFolder();
  EXPECT_TRUE(std::filesystem::is_regular_file(user / "Config.cfg"));
  EXPECT_TRUE(std::filesystem::exists(user / "Zvezdolom.lock"));
  EXPECT_FALSE(std::filesystem::exists("Config.cfg"));
  ResetSharedState();
  LoadConfig(nullptr);
  EXPECT_EQ(Space.PlayerName, "\xc2\xe0\xf1\xff");
}

// A user folder that cannot be made: the player is told where and why, the game goes on, saving
// fails with its own message, and nothing is written anywhere else or over what stands there.
TEST_F(ConfigTest, AnUnusableUserFolderIsShownAndLosesNothing) {
  // A plain file where the parent folder should be makes it impossible to create anything below
  // it. The first case's box must name this file, not the deeper path that was asked for.
  std::ofstream(dir_.Path() / "xdg") << "the player's";
  struct Case {
    std::string user;
    std::string shown;  // UTF-8, part of the box
  };
  const Case cases[] = {
      {(dir_.Path() / "xdg/zvezdolom").string(),
       (dir_.Path() / "xdg").string() + "\nна месте папки находится файл"},
      {"", "неизвестна домашняя папка"},
  };
  for (const Case& c : cases) {
    testsupport::InstalledFolders installed(dir_.Path(), c.user);
    platform::ClearShownMessages();
    EXPECT_FALSE(PrepareConfigFolder()) << c.user;
    ASSERT_EQ(platform::ShownMessages().size(), 1u) << c.user;
    const std::string box = platform::Cp1251ToUtf8(platform::ShownMessages()[0].text);
    EXPECT_NE(box.find(c.shown), std::string::npos) << box;
    // Which other answer comes back is left open. Only a claim that another copy is running would
    // be wrong.
    EXPECT_NE(ClaimConfigFolder(), ConfigFolderClaim::AnotherCopyRuns) << c.user;
    EXPECT_FALSE(SaveConfig()) << c.user;
    // The messages are not cleared in between, so the first is from preparing the folder and the
    // second from the save.
    EXPECT_EQ(platform::ShownMessages().size(), 2u) << "the failed save is shown too";
    ReleaseConfigFolder();
  }
  EXPECT_EQ(ReadAll((dir_.Path() / "xdg").string()), "the player's");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing but the file that was there";
}

TEST(HiScoresTest, OfferFollowsTheTableRules) {
  struct Case {
    int score;
    bool placed;
    int entry;  // entry that now holds the score
  };
  // The reset table runs from 1000 down to 100 in steps of 100. 950 fits between 1000 and 900; 100
  // ties with the tenth row and replaces it; 99 is below them all; 900 ties with row 2 and takes
  // its place. Rows count from 1, and the 0 of the refused score is never used as an index.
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
  // The rows below move down by one and keep their names; the tenth falls off.
  ResetHiScores();
  // Marks the 800 row. The 950 inserted above it must carry the name down to row 4 together with
  // its points.
  Space.HiScores[3].Name = "Third";
  OfferScore(950, "X");
  const char* const after[] = {"1000", "950", "900", "800", "700",
                               "600",  "500", "400", "300", "200"};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Space.HiScores[i].Points, after[i - 1]) << i;
    // Place belongs to the position and does not travel with the row: after the shift the rows are
    // still numbered 1 to 10.
    EXPECT_EQ(Space.HiScores[i].Place, std::to_string(i));
  }
  EXPECT_EQ(Space.HiScores[4].Name, "Third");
  // A score equal to a row's goes above it.
  ResetHiScores();
  OfferScore(900, "Y");
  EXPECT_EQ(Space.HiScores[2].Name, "Y");
  EXPECT_EQ(Space.HiScores[3].Points, "900");
}

TEST(HiScoresTest, NonNumericPointsDoNotStopTheOffer) {
  ResetHiScores();
  // Rows 1 and 2 hold no number to compare with. The offer passes them, goes above the first
  // number it beats, 800 in row 3, and pushes that one to row 4.
  Space.HiScores[1].Points = "abc";
  Space.HiScores[2].Points = "";
  EXPECT_TRUE(OfferScore(850, "Y"));
  EXPECT_EQ(Space.HiScores[1].Points, "abc");
  EXPECT_EQ(Space.HiScores[3].Points, "850");
  EXPECT_EQ(Space.HiScores[4].Points, "800");
}

}  // namespace
