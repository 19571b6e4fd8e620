// Windows-style relative paths ("Data\data.oil") on the host file system, and the folders the
// game reads and writes.
#pragma once

#include <string>

namespace platform {

// Turns backslashes into slashes; a path is relative to the working directory.
std::string HostPath(const std::string& windowsPath);
bool FileExists(const std::string& windowsPath);
// Directory of the running program (symbolic links resolved).
std::string ProgramDirectory();

// ---- The game's folders ----
//
// A game run from its folder (the build's run folder, started there, as scripts/play and the
// tests do) finds everything in the working directory, as it always has: Data\, Sounds\ and
// Config.cfg. An installed game (bin/zvezdolom with share/zvezdolom/ under the same prefix)
// reads its files from share/zvezdolom/ and keeps what it writes in the user's data folder,
// $XDG_DATA_HOME/zvezdolom (by default ~/.local/share/zvezdolom), whoever runs it. The choice
// is made once, here, from where the program is; everything else asks these functions.

enum class FolderLayout { RunFolder, Installed };

// Where the installed data lies as seen from the program's directory ("../share/zvezdolom").
const char* InstalledDataFromProgram();

// What the choice is made from (CurrentFolderFacts gathers them for this process).
struct FolderFacts {
  std::string programDirectory;       // absolute, symbolic links resolved
  bool installedDataPresent = false;  // programDirectory/InstalledDataFromProgram() is a folder
  std::string xdgDataHome;            // the variable as set, "" when unset
  std::string home;  // an absolute $HOME, else the password database's entry, else ""
};

struct GameFolders {
  FolderLayout layout = FolderLayout::RunFolder;
  // The working directory the game's Windows-style data paths are read from: "." (wherever the
  // game was started) for a run folder, the absolute share/zvezdolom folder when installed.
  std::string data = ".";
  // The files that come with the program and are named by host path (fonts.conf): the
  // program's own directory for a run folder, the data folder when installed.
  std::string programFiles;
  // Config.cfg, the high scores, online.ini, replays: "." for a run folder; when installed the
  // user's folder, or "" when no absolute folder can be named (neither XDG_DATA_HOME nor a
  // home directory).
  std::string user = ".";
};

GameFolders DecideFolders(const FolderFacts& facts);
FolderFacts CurrentFolderFacts();

// The folders of this process: decided from CurrentFolderFacts() on first use, or as set by
// UseFolders (tests, or a caller that decided otherwise).
const GameFolders& Folders();
void UseFolders(const GameFolders& folders);

// The folder beside Config.cfg, where the player's own files go ("." for a run folder; "" when
// unknown, see GameFolders::user).
std::string UserDataFolder();
// Host path of a file in that folder ("Config.cfg" for a run folder, so messages and the
// working directory behave as before); "" when the folder is unknown.
std::string UserDataPath(const std::string& fileName);
// GameFolders::programFiles of this process.
std::string ProgramDataFolder();

// Makes the installed game's data folder the working directory (nothing for a run folder).
// False, with errno's value in `error`, when the folder cannot be entered.
bool EnterDataFolder(int& error);

// Creates `folder` and any missing parents with mode 0700 (as the XDG base directory rules
// ask), and checks that the game can write there. On failure: false, the path that failed and
// the errno value (ENOTDIR: a file stands where a folder belongs; ENOENT: no folder named).
struct FolderFailure {
  std::string path;
  int error = 0;
};
bool MakeUserFolder(const std::string& folder, FolderFailure& failure);

}  // namespace platform
