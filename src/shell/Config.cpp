// Config.cfg: reading, saving and the lock of its folder.
#include "shell/Config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/Encoding.h"
#include "platform/FileRead.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Report.h"
#include "shell/HiScores.h"
#include "shell/ReplayIndex.h"
#include "shell/ShellState.h"
#include "shell/Unit_space.h"
#include "text/Texts.h"

namespace fs = std::filesystem;

namespace {

using text::Text;
using text::TextUtf8;
using text::TText;
constexpr const char* kConfigFile = "Config.cfg";
// Where the session's saves go while Config.cfg stands there unreadable.
constexpr const char* kSessionFile = "Config.session.cfg";
// Config.cfg's lines are short; whatever follows its 25 lines is not read.
constexpr std::uint64_t kConfigReadCap = 16u << 20;

constexpr const char* kSaveLockFile = "Config.cfg.lock";
constexpr const char* kRunLockFile = "Zvezdolom.lock";
// Temporary files are "Config.cfg.tmp" and six characters of mkstemp's; "Config.cfg.new" is the
// single name earlier versions used.
constexpr const char* kTempPrefix = "Config.cfg.tmp";
constexpr const char* kOldTempName = "Config.cfg.new";

// The lock of the running copy: held from start-up to exit.
platform::FileLock& RunLock() {
  return Shell().Process.RunLock;
}

// The player's words for a failure (UTF-8, may be null) with the system's, in Windows-1251.
std::string ReasonText(const char* reason, int error) {
  const std::string system = text::SystemReasonUtf8(error);
  return platform::Utf8ToCp1251(reason ? std::string(reason) + " (" + system + ")" : system);
}

// Why a save of `fileName` failed, in the player's words (Windows-1251).
std::string SaveFailureReason(int error, const std::string& fileName) {
  const char* reason = nullptr;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      reason = TextUtf8(TText::NoSpace).c_str();
      break;
    case EROFS:
    case EACCES:
    case EPERM:
      reason = TextUtf8(TText::GameFolderReadOnly).c_str();
      break;
    case EISDIR:
      return text::TextWith(TText::FileIsFolder, platform::Utf8ToCp1251(fileName));
    default:
      break;
  }
  return ReasonText(reason, error);
}

// Why the folder for Config.cfg could not be made ready (Windows-1251).
std::string FolderFailureReason(int error) {
  const char* reason = nullptr;
  switch (error) {
    case ENOTDIR:
      return Text(TText::FolderIsFile);
    case ENOSPC:
    case EDQUOT:
      reason = TextUtf8(TText::NoSpace).c_str();
      break;
    case EROFS:
    case EACCES:
    case EPERM:
      reason = TextUtf8(TText::NoWriteRights).c_str();
      break;
    default:
      break;
  }
  return ReasonText(reason, error);
}

// Writes `data` to `path` through a temporary file of a unique name in the same directory,
// flushed to the disk and renamed over it: a reader sees the old file or the new one, whole.
bool WriteFileAtomically(const std::string& path, const std::string& data, int& error) {
  const std::string directory = fs::path(path).parent_path().string();
  std::string temp = (directory.empty() ? std::string() : directory + "/") + kTempPrefix + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  const auto fail = [&](int code) {
    error = code;
    ::unlink(temp.c_str());
    return false;
  };
  // mkstemp makes the file private; Config.cfg has always been readable by all.
  ::fchmod(fd, 0644);
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return fail(code);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    return fail(code);
  }
  if (::close(fd) != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}

void RemoveStaleTemporaries(const fs::path& directory) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
    const std::string name = entry.path().filename().string();
    const std::size_t prefix = std::strlen(kTempPrefix);
    const bool ours =
        name == kOldTempName ||
        (name.size() == prefix + 6 && name.starts_with(kTempPrefix) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    if (ours && entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
}
}  // namespace

std::vector<std::string> ConfigLines() {
  std::vector<std::string> lines;
  lines.push_back(EncodeText(Space.FullScreen ? "true" : "false"));
  lines.push_back(EncodeText(Space.MusicOn ? "true" : "false"));
  lines.push_back(EncodeText(Space.SoundOn ? "true" : "false"));
  // The two typed texts keep their padding in the state until a screen strips them.
  Space.AddInfo = PadText(Space.AddInfo);
  Space.PlayerName = PadText(Space.PlayerName);
  lines.push_back(Space.AddInfo.empty() ? std::string() : EncodeText(Space.AddInfo));
  lines.push_back(Space.PlayerName.empty() ? std::string() : EncodeText(Space.PlayerName));
  for (int i = 1; i <= 10; ++i) {
    lines.push_back(EncodeText(PadText(Space.HiScores[i].Name)));
    lines.push_back(EncodeText(PadText(Space.HiScores[i].Points)));
  }
  return lines;
}

namespace {
// Writes one of the player's files under the save lock; a failure is shown to the player, naming
// the file.
bool WriteUserFile(const std::string& fileName, const std::string& data) {
  // Another copy of the game saving into the same folder waits for this one, and the other way
  // round. A folder where even the lock file cannot be made will refuse the file too, and that
  // failure is the one reported.
  const std::string path = platform::UserDataPath(fileName);
  platform::FileLock lock;
  int error = ENOENT;  // no folder can be named for the file
  if (!path.empty()) {
    lock.Acquire(platform::UserDataPath(kSaveLockFile), true);
    if (WriteFileAtomically(path, data, error)) return true;
  }
  platform::ShowMessageBox(Text(TText::SaveFailed) + SaveFailureReason(error, fileName),
                           Text(TText::Error), platform::MessageButtons::Ok,
                           platform::MessageIcon::Error);
  return false;
}
}  // namespace

bool SaveConfig() {
  if (Shell().Process.PlayerFilesUntouched) return false;
  std::string data;
  for (const std::string& line : ConfigLines()) data += line + "\r\n";
  if (Space.ConfigUnreadable) return WriteUserFile(kSessionFile, data);
  if (!WriteUserFile(kConfigFile, data)) return false;
  // Replays of rows the file no longer holds can go now.
  PruneUnsavedReplays();
  return true;
}

bool SaveUserFile(const std::string& fileName, const std::string& data) {
  if (Shell().Process.PlayerFilesUntouched) return false;
  return WriteUserFile(fileName, data);
}

void KeepPlayerFilesUntouched(bool keep) {
  Shell().Process.PlayerFilesUntouched = keep;
}

bool PlayerFilesUntouched() {
  return Shell().Process.PlayerFilesUntouched;
}

ConfigFolderClaim ClaimConfigFolder() {
  platform::FileLock& lock = RunLock();
  if (lock.Held()) return ConfigFolderClaim::Owned;
  const std::string config = platform::UserDataPath(kConfigFile);
  if (config.empty()) return ConfigFolderClaim::Unguarded;
  const std::string lockPath = platform::UserDataPath(kRunLockFile);
  switch (lock.Acquire(lockPath, false)) {
    case platform::FileLock::Result::HeldElsewhere:
      return ConfigFolderClaim::AnotherCopyRuns;
    case platform::FileLock::Result::Unavailable: {
      // Nothing there and none can be made: no copy can save in this folder either.
      struct stat info {};
      if (::lstat(lockPath.c_str(), &info) != 0) {
        platform::Report(
            lockPath,
            lock.Error() + ": the folder cannot be written to, so no second copy can save there");
        return ConfigFolderClaim::Unguarded;
      }
      return ConfigFolderClaim::LockUnavailable;
    }
    case platform::FileLock::Result::Acquired:
      break;
  }
  // No other copy runs here, so every temporary file is a leftover of a copy that was killed.
  platform::FileLock saving;
  saving.Acquire(platform::UserDataPath(kSaveLockFile), true);
  const fs::path folder = fs::path(config).parent_path();
  RemoveStaleTemporaries(folder.empty() ? fs::path(".") : folder);
  return ConfigFolderClaim::Owned;
}

std::string LockFailureText() {
  int error = RunLock().ErrorCode();
  struct stat info {};
  const std::string path = platform::UserDataPath(kRunLockFile);
  if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
  return text::TextWith(TText::LockUnavailable, platform::Utf8ToCp1251(path)) + ":\n" +
         ReasonText(nullptr, error) + ".";
}

void ReleaseConfigFolder() {
  RunLock().Release();
}

std::string ConfigFolder() {
  return platform::UserDataFolder();
}

bool PrepareConfigFolder() {
  const platform::GameFolders& folders = platform::Folders();
  if (folders.layout != platform::FolderLayout::Installed) return true;
  platform::FolderFailure failure;
  if (platform::MakeUserFolder(folders.user, failure)) return true;
  std::string text = Text(TText::FolderNotReady);
  if (failure.path.empty()) {
    text += Text(TText::NoHomeFolder);
    // Replays live beside Config.cfg; the data folder is no place for them.
    platform::Report("no home folder", "replays are off for this run");
  } else {
    // Paths are UTF-8 on the host; the box shows Windows-1251.
    text += ":\n";
    text += platform::Utf8ToCp1251(failure.path);
    text += '\n';
    text += FolderFailureReason(failure.error);
  }
  text += Text(TText::RunsWithoutSaving);
  platform::ShowMessageBox(text, Text(TText::Error), platform::MessageButtons::Ok,
                           platform::MessageIcon::Error);
  return false;
}

namespace {
enum class ConfigRead { Missing, Read, Unreadable };

// A Config.cfg's 25 lines, a line missing at the end read as empty. Missing: no such file (or
// no folder for it); Unreadable: something stands there that could not be read, `error` says why.
ConfigRead ReadConfigLines(const char* fileName, std::vector<std::string>& lines, int& error) {
  const std::string path = platform::UserDataPath(fileName);
  if (path.empty()) return ConfigRead::Missing;
  const int fd = platform::OpenRegularFile(path, error);
  if (fd < 0) return error == ENOENT ? ConfigRead::Missing : ConfigRead::Unreadable;
  // Only the start matters: junk after the 25 lines, however long, is never read.
  std::string text;
  char buffer[4096];
  while (text.size() < kConfigReadCap && std::count(text.begin(), text.end(), '\n') < 25) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      ::close(fd);
      return ConfigRead::Unreadable;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::istringstream content(text);
  std::string line;
  while (lines.size() < 25 && std::getline(content, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  lines.resize(25);
  return ConfigRead::Read;
}

// Tells the player that Config.cfg could not be read and where this session's saves go.
void ReportUnreadableConfig(int error) {
  const std::string path = platform::Utf8ToCp1251(platform::UserDataPath(kConfigFile));
  const std::string reason = error == EINVAL ? Text(TText::NotAFile) : ReasonText(nullptr, error);
  platform::ShowMessageBox(text::TextWith(TText::ConfigUnreadable, path) + ":\n" + reason +
                               text::TextWith(TText::ConfigKeptAside, kSessionFile),
                           Text(TText::Error), platform::MessageButtons::Ok,
                           platform::MessageIcon::Error);
}

// Rows of the file over the table given: an empty text leaves the row as it was.
void ApplyTableLines(const std::vector<std::string>& lines, std::array<THiScoreEntry, 11>& table) {
  for (int i = 1; i <= 10; ++i) {
    const std::string name = StripPadding(DecodeLine(lines[5 + 2 * (i - 1)]));
    const std::string points = StripPadding(DecodeLine(lines[6 + 2 * (i - 1)]));
    if (!name.empty()) table[i].Name = name;
    if (!points.empty()) table[i].Points = points;
  }
}
}  // namespace

void LoadConfig(const std::function<void()>& applyFullScreen) {
  std::vector<std::string> lines;
  int error = 0;
  Space.ConfigUnreadable = false;
  switch (ReadConfigLines(kConfigFile, lines, error)) {
    case ConfigRead::Missing:
      return;
    case ConfigRead::Read:
      break;
    case ConfigRead::Unreadable:
      Space.ConfigUnreadable = true;
      ReportUnreadableConfig(error);
      // An earlier session that met the same file left its settings and results beside it.
      lines.clear();
      if (ReadConfigLines(kSessionFile, lines, error) != ConfigRead::Read) return;
      break;
  }
  if (DecodeLine(lines[0]) != "false") {
    Space.FullScreen = true;
    Space.AppliedFullScreen = true;
    if (applyFullScreen) applyFullScreen();
  }
  if (DecodeLine(lines[1]) == "false") Space.MusicOn = false;
  if (DecodeLine(lines[2]) == "false") Space.SoundOn = false;
  Space.AddInfo = StripPadding(DecodeLine(lines[3]));
  Space.PlayerName = StripPadding(DecodeLine(lines[4]));
  ApplyTableLines(lines, Space.HiScores);
}

bool SavedHiScores(std::array<THiScoreEntry, 11>& saved) {
  // What a start would read: the default table under the file's rows.
  saved = DefaultHiScores();
  std::vector<std::string> lines;
  int error = 0;
  switch (ReadConfigLines(Space.ConfigUnreadable ? kSessionFile : kConfigFile, lines, error)) {
    case ConfigRead::Missing:
      return !Space.ConfigUnreadable;
    case ConfigRead::Read:
      ApplyTableLines(lines, saved);
      return true;
    case ConfigRead::Unreadable:
      return false;
  }
  return false;
}

void PruneUnsavedReplays() {
  std::array<THiScoreEntry, 11> saved;
  if (SavedHiScores(saved)) PruneReplays(saved);
}

UserFileRead ReadUserFile(const std::string& fileName, std::string& content,
                          std::uint64_t maxBytes) {
  const std::string path = platform::UserDataPath(fileName);
  if (path.empty()) return UserFileRead::Missing;
  int error = 0;
  if (platform::ReadRegularFile(path, content, error, maxBytes)) return UserFileRead::Read;
  if (error == ENOENT) return UserFileRead::Missing;
  return error == EISDIR || error == EINVAL || error == EFBIG ? UserFileRead::NotAFile
                                                              : UserFileRead::Unreadable;
}
