// Every reader of a file the player or the system controls, given a FIFO, a directory or a
// dangling symbolic link where its file belongs: it must come back at once and refuse the thing
// with its usual outcome. A reader that waits on the FIFO is released by the test after a few
// seconds and counted as blocked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "engine/VornelImageList.h"
#include "engine/VornelMusic.h"
#include "engine/VornelSound3D.h"
#include "game/replay/ReplayFile.h"
#include "platform/Audio.h"
#include "platform/FileRead.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "publisher/Online.h"
#include "publisher/ShareScreen.h"
#include "publisher/Shortcuts.h"
#include "shell/Config.h"
#include "shell/ReplayIndex.h"
#include "shell/Screenshot.h"
#include "shell/Unit_space.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Plants a FIFO, a directory or a dangling link at the path a reader opens, runs the reader on a
// second thread with a time limit, and compares the outcome with the expected text. Each reader is
// wrapped so that its result, error message, captured stderr or message box becomes one string,
// which lets a single loop check them all. The work happens in a temporary directory with the
// environment pointed into it. The second test calls the shared file reader directly and checks
// its error numbers and size limit.
enum class Kind { Fifo, Directory, DanglingLink };

// Sets one environment variable for a scope and restores the earlier state when it ends, even if
// an assertion leaves the test early.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty means the variable did not exist, so the destructor removes it instead of leaving it set
  // to an empty string.
  std::optional<std::string> old_;
};

void Plant(const fs::path& path, Kind kind) {
  // A bare name such as play.url has no parent path; "." stands in for it and already exists.
  fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path());
  switch (kind) {
    case Kind::Fifo:
      // Opening a FIFO for reading normally waits until a writer appears, which is the hang being
      // tested for. A failed ASSERT here leaves Plant but not the calling test.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::Directory:
      fs::create_directory(path);
      break;
    case Kind::DanglingLink:
      // The target is not created, so following the link fails as a missing file.
      fs::create_symlink("nowhere-at-all", path);
      break;
  }
}

// The outcome of `reader`, or "blocked" when it had to be released from the FIFO at `path`.
std::string RunWithoutWaiting(const fs::path& path, const std::function<std::string()>& reader) {
  std::packaged_task<std::string()> task(reader);
  // The future must be taken before the task is moved into the thread.
  std::future<std::string> outcome = task.get_future();
  std::thread thread(std::move(task));
  bool blocked = false;
  if (outcome.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    blocked = true;
    // A writer that comes and goes gives the waiting reader its end of file.
    while (outcome.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
      // With O_NONBLOCK this open fails at once if no reader has the FIFO open, so the test cannot
      // hang too. The loop retries because the reader may not have reached its open yet, or may
      // open the FIFO again.
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  // Join before get: get rethrows whatever the reader threw, and unwinding past a joinable thread
  // would terminate the program.
  thread.join();
  const std::string text = outcome.get();
  // A released reader counts as blocked even if its text matches the expected one.
  return blocked ? "blocked" : text;
}

// gtest captures the stderr of the whole process and allows one capture at a time, so readers
// wrapped in this must not run side by side.
std::string Stderr(const std::function<void()>& read) {
  testing::internal::CaptureStderr();
  read();
  return testing::internal::GetCapturedStderr();
}

// One reader with its outcome for each kind of object; `read` runs on the second thread and boils
// the result down to a string.
struct ReaderCase {
  const char* what;
  const char* file;  // where the thing is planted, relative to the working directory
  std::function<std::string()> read;
  // The usual outcome for each kind: a FIFO, a directory, a dangling link.
  std::string fifo, directory, dangling;
};

TEST(OutsideFileReadersTest, RefuseWhatIsNotARegularFileWithoutWaiting) {
  testsupport::TempDir dir;
  // As the sole PATH entry, this empty folder keeps helper programs of the machine from being
  // found and changing the result.
  fs::create_directory("empty-bin");
  ScopedEnv path("PATH", (dir.Path() / "empty-bin").string());  // no xdg-user-dir
  ScopedEnv home("HOME", (dir.Path() / "home").string());
  ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "home/config").string());
  // Taken before anything is planted: the answer with no user-dirs.dirs, which each planted object
  // must also give.
  const std::string noPictures = ScreenshotFolder();

  // Returns the exception's message, or "read" if nothing was thrown. No expected outcome is
  // "read", so a reader that accepts the object fails the comparison.
  const auto fromException = [](const std::function<void()>& load) -> std::string {
    try {
      load();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "read";
  };
  const std::string archiveBox = "Cannot be loaded - file error or file crypted!";
  const ReaderCase cases[] = {
      {"user-dirs.dirs", "home/config/user-dirs.dirs", [] { return ScreenshotFolder(); },
       noPictures, noPictures, noPictures},
      {"Config.cfg", "Config.cfg",
       [] {
         ResetSharedState();
         // "defaults" is returned if MusicOn is still true after the load and FullScreen is false.
         Space.MusicOn = true;
         LoadConfig(nullptr);
         return std::string(Space.MusicOn && !Space.FullScreen ? "defaults" : "read");
       },
       "defaults", "defaults", "defaults"},
      {"online.ini", "online.ini", [] { return Stderr([] { publisher::LoadOnlineSettings(); }); },
       "zvezdolom: online.ini: not a regular file (no leaderboard service)\n",
       "zvezdolom: online.ini: not a regular file (no leaderboard service)\n", ""},
      {"wdata\\config.ini", "wdata/config.ini",
       [] {
         TShareScreen share(nullptr, nullptr);
         share.LoadShareScreen();
         return std::string(share.HasContent ? "content" : "none");
       },
       "none", "none", "none"},
      {".url", "play.url", [] { return ShortcutUrl("play.url"); }, "", "", ""},
      {"replay", "run.replay",
       [] {
         std::string error;
         LoadReplayFile("run.replay", error);
         return error;
       },
       "run.replay: cannot read the replay file", "run.replay: cannot read the replay file",
       "run.replay: cannot read the replay file"},
      {"replay index", "replays/index.txt", [] { return Stderr([] { LoadReplayLinks(); }); },
       "zvezdolom: replays/index.txt: damaged replay index, rebuilt from the replay files\n",
       "zvezdolom: replays/index.txt: damaged replay index, rebuilt from the replay files\n", ""},
      {"archive", "Data/data.oil",
       [] {
         // Shown messages pile up across calls; without clearing, shown[0] could be the box from
         // the previous kind.
         platform::ClearShownMessages();
         engine::TImageListCollection archive;
         const bool loaded = archive.LoadFromFile("Data\\data.oil");
         const auto& shown = platform::ShownMessages();
         return loaded ? std::string("read") : shown.empty() ? std::string() : shown[0].text;
       },
       archiveBox, archiveBox, archiveBox},
      {"sound", "Sounds/shot.wav",
       [fromException] { return fromException([] { platform::LoadWavFile("Sounds/shot.wav"); }); },
       "cannot open Sounds/shot.wav", "cannot open Sounds/shot.wav", "cannot open Sounds/shot.wav"},
      {"module", "Sounds/1.xm",
       [fromException] {
         // The endings are the system's texts for EINVAL, EISDIR and ENOENT, so the three kinds
         // must stay distinguishable here.
         return fromException([] {
           engine::TVornelSound3D sound;
           engine::TModListItem module(sound);
           module.FileName = "Sounds\\1.xm";
           module.Load();
         });
       },
       "Cannot open file \"Sounds\\1.xm\". Invalid argument",
       "Cannot open file \"Sounds\\1.xm\". Is a directory",
       "Cannot open file \"Sounds\\1.xm\". No such file or directory"},
      {"picture", "wdata/back.png",
       [] {
         platform::Picture picture;
         std::string error;
         return picture.LoadFromFile("wdata/back.png", &error) ? std::string("read") : error;
       },
       "cannot open picture file", "cannot open picture file", "cannot open picture file"},
  };
  for (const ReaderCase& c : cases) {
    for (const Kind kind : {Kind::Fifo, Kind::Directory, Kind::DanglingLink}) {
      const char* kindName = kind == Kind::Fifo        ? "FIFO"
                             : kind == Kind::Directory ? "directory"
                                                       : "dangling link";
      SCOPED_TRACE(std::string(c.what) + " as a " + kindName);
      Plant(c.file, kind);
      const std::string outcome = RunWithoutWaiting(c.file, c.read);
      const std::string& expected = kind == Kind::Fifo        ? c.fifo
                                    : kind == Kind::Directory ? c.directory
                                                              : c.dangling;
      EXPECT_EQ(outcome, expected);
      // The path must be free before the next kind is planted. For a link, remove deletes the link
      // itself.
      fs::remove(c.file);
    }
  }
  // The Config.cfg case changed the shared state, which later tests in this process would
  // otherwise inherit.
  ResetSharedState();
}

TEST(OutsideFileReadersTest, TheSharedReaderTellsWhyAndKeepsToItsLimit) {
  testsupport::TempDir dir;
  // The temporary stream closes at the end of this statement, so the ten bytes are written before
  // the reads below.
  std::ofstream("ten") << "0123456789";
  ::mkfifo("fifo", 0600);
  fs::create_directory("folder");
  struct Case {
    const char* path;
    std::uint64_t limit;
    bool read;
    int error;
  };
  // The limit is inclusive: ten bytes pass a limit of 10, while a limit of 9 gives EFBIG and not a
  // shortened text.
  const Case cases[] = {
      {"ten", 10, true, 0},          {"ten", 9, false, EFBIG},       {"fifo", 10, false, EINVAL},
      {"folder", 10, false, EISDIR}, {"missing", 10, false, ENOENT},
  };
  for (const Case& c : cases) {
    std::string text;
    int error = 0;
    EXPECT_EQ(platform::ReadRegularFile(c.path, text, error, c.limit), c.read) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    if (c.read) {
      EXPECT_EQ(text, "0123456789");
    }
  }
}

}  // namespace
