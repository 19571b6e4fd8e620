// Path mapping, file tests, and the one place that decides where the game's folders are.
#include "platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/PlatformState.h"

#ifndef ZV_INSTALLED_DATA
// Read from the program's directory, not the working directory. A build that defines the macro
// keeps its own value, which must stay relative, since CurrentFolderFacts appends it after a slash
// as plain text.
#define ZV_INSTALLED_DATA "../share/zvezdolom"
#endif

namespace platform {

namespace fs = std::filesystem;

std::string HostPath(const std::string& windowsPath) {
  std::string path = windowsPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool FileExists(const std::string& windowsPath) {
  struct stat info {};
  return stat(HostPath(windowsPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length. A
  // failed or empty read gives ".".
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) return ".";
  std::string path(buffer, static_cast<std::size_t>(length));
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

const char* InstalledDataFromProgram() {
  return ZV_INSTALLED_DATA;
}

namespace {

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

// Works on the text alone, without asking the disk: "/usr/bin/../share/zvezdolom" becomes
// "/usr/share/zvezdolom". Trailing slashes go, but a lone "/" stays.
std::string Normal(const fs::path& path) {
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string HomeFromPasswordDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a return value of 0 and a null `found`, so both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return {};
  }
  // The directory name lies in `buffer`, so it must be copied into the returned string before the
  // buffer goes.
  return found->pw_dir;
}

}  // namespace

// Depends on `facts` alone and reads neither disk nor environment, so a made-up set of facts can
// be tried. A run folder keeps the "." defaults for data and user.
GameFolders DecideFolders(const FolderFacts& facts) {
  GameFolders folders;
  if (!facts.installedDataPresent) {
    folders.programFiles = facts.programDirectory;
    return folders;
  }
  folders.layout = FolderLayout::Installed;
  folders.data = Normal(fs::path(facts.programDirectory) / InstalledDataFromProgram());
  folders.programFiles = folders.data;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say; so is a
  // relative home, which would put the player's files wherever the game happened to start.
  if (IsAbsolute(facts.xdgDataHome)) {
    folders.user = Normal(fs::path(facts.xdgDataHome) / "zvezdolom");
  } else if (IsAbsolute(facts.home)) {
    folders.user = Normal(fs::path(facts.home) / ".local/share/zvezdolom");
  } else {
    folders.user.clear();
  }
  return folders;
}

FolderFacts CurrentFolderFacts() {
  FolderFacts facts;
  facts.programDirectory = ProgramDirectory();
  struct stat info {};
  const std::string installed = facts.programDirectory + "/" + InstalledDataFromProgram();
  facts.installedDataPresent = stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  // getenv gives null for an unset variable, and a std::string cannot be built from null.
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) facts.xdgDataHome = xdg;
  // A HOME that is unset, empty or relative says nothing useful; the password database may.
  const char* home = std::getenv("HOME");
  facts.home = home && home[0] == '/' ? std::string(home) : HomeFromPasswordDatabase();
  return facts;
}

const GameFolders& Folders() {
  std::unique_ptr<GameFolders>& chosen = Process().folders;
  if (!chosen) chosen = std::make_unique<GameFolders>(DecideFolders(CurrentFolderFacts()));
  return *chosen;
}

void UseFolders(const GameFolders& folders) {
  Process().folders = std::make_unique<GameFolders>(folders);
}

std::string UserDataFolder() {
  return Folders().user;
}

std::string UserDataPath(const std::string& fileName) {
  const std::string& folder = Folders().user;
  // Without this test an unknown folder would yield "/Config.cfg", a file in the root directory.
  if (folder.empty()) return {};
  if (folder == ".") return fileName;
  return folder + "/" + fileName;
}

std::string ProgramDataFolder() {
  return Folders().programFiles;
}

// The working directory belongs to the whole process: relative paths opened afterwards start from
// the data folder. `error` is written only on failure.
bool EnterDataFolder(int& error) {
  const GameFolders& folders = Folders();
  if (folders.layout != FolderLayout::Installed) return true;
  if (chdir(folders.data.c_str()) == 0) return true;
  error = errno;
  return false;
}

bool MakeUserFolder(const std::string& folder, FolderFailure& failure) {
  failure = {};
  if (folder.empty()) {
    failure.error = ENOENT;
    return false;
  }
  // Each missing part is made in turn, so that the one that fails can be named: the folder's
  // prefixes that end before a slash, and the whole.
  for (std::size_t end = 1; end <= folder.size(); ++end) {
    // Stops only at a slash or at the end: "/home/a/.local" is tried as "/home", "/home/a" and
    // then whole.
    if (end < folder.size() && folder[end] != '/') continue;
    if (folder[end - 1] == '/') continue;  // "//" or a trailing slash
    const std::string path = folder.substr(0, end);
    struct stat info {};
    // stat follows symbolic links, so a link to a folder passes as a folder.
    if (stat(path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      failure = {path, ENOTDIR};
      return false;
    }
    if (errno != ENOENT) {
      failure = {path, errno};
      return false;
    }
    // EEXIST is no failure: another process may have made the folder since the stat above.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      failure = {path, errno};
      return false;
    }
  }
  // A folder that was already there may refuse us. Creating files needs search permission as well
  // as write permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    failure = {folder, errno};
    return false;
  }
  return true;
}

}  // namespace platform
