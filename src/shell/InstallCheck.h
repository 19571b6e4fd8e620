// The files the game cannot do without, checked in one place: at start-up every file on disk
// and the menu archive as loaded, and each archive again whenever the game loads it. A broken
// installation is named in one message (every file and what is wrong with it) and ends the
// program with exit code 1, rather than leaving a black window or menus without pictures.
#pragma once

#include <string>
#include <vector>

namespace engine {
class TImageListCollection;
}

// One thing wrong with one file; both texts are Windows-1251.
struct InstallProblem {
  std::string file;  // as the game names it: "Data\data.oil"
  std::string what;
};

// The archives the game loads.
inline constexpr const char* kMenuArchive = "Data\\data.oil";
inline constexpr const char* kGameArchive = "Data\\data1.oil";
// The same archives with the words on their pictures in English.
inline constexpr const char* kEnglishMenuArchive = "Data\\en\\data.oil";
inline constexpr const char* kEnglishGameArchive = "Data\\en\\data1.oil";

// Every file the game reads (the archives of its language, sound effects, music modules): present,
// a readable non-empty file, and an archive where an archive belongs.
std::vector<InstallProblem> CheckInstalledFiles();

// An archive just loaded into `list`: `complete` is the loader's word that it read to the end;
// every picture the screens of that archive draw must be there, with its picture.
std::vector<InstallProblem> CheckLoadedArchive(const std::string& fileName,
                                               const engine::TImageListCollection& list,
                                               bool complete);

// The picture names the screens of an archive draw (item 0, the bitmap font, comes first and
// is checked by position).
const std::vector<std::string>& RequiredPictures(const std::string& fileName);

// The one message that names every problem (Windows-1251).
std::string DescribeInstallProblems(const std::vector<InstallProblem>& problems);

// Ends the program at once with an exit code: thrown past the message loop's handlers to
// RunZvezdolom, so that destructors still run. Not a std::exception on purpose.
struct ProgramExit {
  int code = 1;
};

// Shows the message and throws ProgramExit{1}.
[[noreturn]] void FailBrokenInstallation(const std::vector<InstallProblem>& problems);
