// Checks of the installed files and of the loaded archives.
#include "shell/InstallCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "engine/VornelImageList.h"
#include "platform/Audio.h"
#include "platform/Encoding.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shell/Language.h"

namespace {

using text::Text;
using text::TText;

// Decides whether the game's files are fit to run from, first on disk and then, once an archive is
// loaded, by the pictures in it. Both checks gather file-and-reason pairs instead of stopping at
// the first fault, and an empty list means nothing was found wrong. FailBrokenInstallation turns
// such a list into one message box and ends by exception. Texts are joined in Windows-1251, so
// UTF-8 strings are converted before they are added.
const std::vector<std::string> kMenuPictures = {
    "Edit",           "b_apply",    "b_back",     "b_back1",   "b_cancel",     "b_clrhiscr",
    "b_exit",         "b_help",     "b_hiscr",    "b_logo",    "b_next",       "b_no",
    "b_on",           "b_opt",      "b_prev",     "b_scrmode", "b_stgame",     "b_viewwhiscr",
    "b_visit",        "b_yes",      "before",     "cursor",    "light1",       "light2",
    "light3",         "light4",     "light5",     "loading",   "logo",         "mainback",
    "more",           "more1",      "name",       "planets2",  "priz1",        "priz2",
    "priz3",          "priz4",      "priz5",      "priz6",     "priz7",        "scr_ExitTheGame",
    "scr_clearhiscr", "scr_help",   "scr_help2",  "scr_help3", "scr_help4",    "scr_hiscr",
    "scr_opt",        "b_controls", "b_defaults", "b_knob",    "scr_controls", "b_lang",
};

// Names such as "cursor" and "b_yes" stand in both lists because each archive is checked alone,
// against its own list.
const std::vector<std::string> kGamePictures = {
    "b_no",         "b_yes",       "blood",        "bloodback",     "cursor",
    "editname",     "enemyship1",  "enemyship2",   "enemyship3",    "enemyship4",
    "enemyshot1",   "enemyshot2",  "enemyshot3",   "exp1",          "exp2",
    "exp3",         "exploid",     "exploidsmall", "exploidsmall2", "exploidsmall3",
    "firemeteorit", "fireshleif",  "fish",         "fortpushki",    "heart",
    "hyper",        "icemeteorit", "iceshleif",    "islandround",   "kometa",
    "lastwall",     "light1",      "light2",       "light3",        "light4",
    "light5",       "loading",     "megaexplose1", "megastation1",  "megastation2",
    "megastation3", "meteorit",    "money1",       "money2",        "money3",
    "more",         "more1",       "more2",        "ostrovbok",     "planets1",
    "planets2",     "player",      "playerguns",   "playerpula",    "playerpula2",
    "playerpula3",  "priz1",       "priz2",        "priz3",         "prizlife",
    "prizshield",   "scanarea",    "scr_exitgame", "scr_gameover",  "scr_levcompl",
    "scr_send",     "scr_youlose", "shield",       "shleif",        "shleifnitro",
    "shootfire",    "station1",    "station2",     "station3",
};

// Entries ending in lower-case ".wav" are also decoded by the check; the .xm ones need only open
// and hold at least one byte.
const char* const kSoundFiles[] = {
    "Sounds\\BULLET06.wav",  "Sounds\\fly_fire.wav",   "Sounds\\explode1.wav",
    "Sounds\\explosion.wav", "Sounds\\laser.wav",      "Sounds\\MUS_36.wav",
    "Sounds\\intro.wav",     "Sounds\\CLICK4.wav",     "Sounds\\fire.wav",
    "Sounds\\laser_s.wav",   "Sounds\\Explosion3.wav", "Sounds\\us_explosion1.wav",
    "Sounds\\1.xm",          "Sounds\\2.xm",           "Sounds\\3.xm",
};

// What is wrong with a file on disk, or empty when nothing is. An archive must begin with the
// three bytes of its resource header.
std::string CheckFile(const std::string& file, bool archive) {
  const std::string path = platform::HostPath(file);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A folder on the way that may not be entered hides a file that may well be there.
    if (errno == ENOENT || errno == ENOTDIR) return Text(TText::FileNotFound);
    return Text(TText::FileUnreadable) + " (" +
           platform::Utf8ToCp1251(text::SystemReasonUtf8(errno)) + ")";
  }
  // stat follows links, so a link to a regular file passes, while a folder or a pipe is turned
  // away before it is opened.
  if (!S_ISREG(info.st_mode)) return Text(TText::NotAFile);
  int error = 0;
  const int fd = platform::OpenRegularFile(path, error);
  if (fd < 0) {
    // The file can change between the stat above and this open, so the kind of file is judged
    // again from the error.
    return Text(error == EINVAL || error == EISDIR ? TText::NotAFile : TText::FileUnreadable);
  }
  unsigned char head[3] = {};
  const ssize_t count = ::read(fd, head, sizeof(head));
  ::close(fd);
  // read gives -1 on failure, which cast directly would become a huge size; it counts as 0
  // instead.
  const std::size_t got = count > 0 ? static_cast<std::size_t>(count) : 0;
  if (got == 0) return Text(TText::FileEmpty);
  // The length test is needed because head starts zeroed: a two-byte file FF 0A leaves head[2] at
  // 0 and would otherwise pass as a full header.
  if (archive && (got < 3 || head[0] != 0xFF || head[1] != 0x0A || head[2] != 0x00)) {
    return Text(TText::NotAnArchive);
  }
  return {};
}

// A sound file the mixer could not play: damaged, not a WAV the game reads, or far larger than
// any sound of the game (which would hold the start for nothing).
std::string CheckWave(const std::string& file) {
  // 16u << 20 is 16,777,216 bytes; a file over the limit comes back as EFBIG, which gets its own
  // message below.
  constexpr std::uint64_t kMaxWaveBytes = 16u << 20;
  std::vector<std::uint8_t> bytes;
  int error = 0;
  if (!platform::ReadRegularFile(platform::HostPath(file), bytes, error, kMaxWaveBytes)) {
    return Text(error == EFBIG ? TText::SoundTooLarge : TText::FileUnreadable);
  }
  // The decoded sound is dropped, as only success matters here. Exceptions other than WaveError
  // pass on to the caller.
  try {
    platform::DecodeWav(bytes);
  } catch (const platform::WaveError&) {
    return Text(TText::SoundDamaged);
  }
  return {};
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  // Keeps the message box short: of 11 names the first 8 are listed, followed by the "and more"
  // text and 3.
  const std::size_t shown = std::min<std::size_t>(names.size(), 8);
  for (std::size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > shown) {
    text += Text(TText::AndMore) + std::to_string(names.size() - shown);
  }
  return text;
}

}  // namespace

// The English archives share the lists of the others, so a picture added to a list must be in both
// versions. An unknown file name gets the empty list, which is static so that the returned
// reference stays valid.
const std::vector<std::string>& RequiredPictures(const std::string& fileName) {
  static const std::vector<std::string> none;
  if (fileName == kMenuArchive || fileName == kEnglishMenuArchive) return kMenuPictures;
  if (fileName == kGameArchive || fileName == kEnglishGameArchive) return kGamePictures;
  return none;
}

std::vector<InstallProblem> CheckInstalledFiles() {
  std::vector<InstallProblem> problems;
  for (const std::string& archive : {MenuArchive(), GameArchive()}) {
    const std::string what = CheckFile(archive, true);
    if (!what.empty()) problems.push_back({archive, what});
  }
  for (const char* sound : kSoundFiles) {
    std::string what = CheckFile(sound, false);
    // Decoding is tried only after the plain file check passed, so a missing sound is reported
    // once, with the more exact reason.
    if (what.empty() && std::string_view(sound).ends_with(".wav")) what = CheckWave(sound);
    if (!what.empty()) problems.push_back({sound, what});
  }
  return problems;
}

std::vector<InstallProblem> CheckLoadedArchive(const std::string& fileName,
                                               const engine::TImageListCollection& list,
                                               bool complete) {
  std::vector<InstallProblem> problems;
  // Returning here keeps Items(0) below from being asked of an empty list, and spares the player a
  // list of every required name.
  if (list.Count() == 0) {
    problems.push_back(
        {fileName, complete ? Text(TText::ArchiveNoPictures) : Text(TText::ArchiveNothingRead)});
    return problems;
  }
  std::vector<std::string> missing;
  // The font is found by position, as item 0, not by name. Being added first, it is always among
  // the names JoinNames shows.
  if (list.Items(0)->Picture.Empty()) missing.push_back(Text(TText::ArchiveFontMissing));
  for (const std::string& name : RequiredPictures(fileName)) {
    const engine::TImageListItem* item = list.Find(name);
    // An entry that exists but holds an empty picture counts as missing too.
    if (!item || item->Picture.Empty()) missing.push_back(name);
  }
  // An archive read only in part is a problem even when every required picture arrived; the text
  // then gives just the number of items read. A complete one is reported only when something is
  // missing.
  if (!complete) {
    std::string what = Text(TText::ArchivePartlyRead) + std::to_string(list.Count());
    if (!missing.empty()) what += Text(TText::ArchiveMissingSome) + JoinNames(missing);
    problems.push_back({fileName, what});
  } else if (!missing.empty()) {
    problems.push_back({fileName, Text(TText::ArchiveMissing) + JoinNames(missing)});
  }
  return problems;
}

// Builds one text with a line for each problem, between the opening and the reinstall advice. The
// problem texts are already in Windows-1251, so only the folder needs converting.
std::string DescribeInstallProblems(const std::vector<InstallProblem>& problems) {
  std::string text = Text(TText::BrokenInstall);
  // An installed game's files are named with their folder: the player did not start it there.
  const platform::GameFolders& folders = platform::Folders();
  const std::string folder = folders.layout == platform::FolderLayout::Installed
                                 ? platform::Utf8ToCp1251(folders.data) + "/"
                                 : std::string();
  for (const InstallProblem& problem : problems) {
    text += '\n';
    text += folder;
    text += platform::HostPath(problem.file);
    text += ": ";
    text += problem.what;
  }
  text += Text(TText::Reinstall);
  return text;
}

// Never returns to its caller: the throw unwinds the stack, so locals are destroyed on the way to
// whoever catches ProgramExit. A handler in between that swallowed it would let the start go on
// with broken files.
void FailBrokenInstallation(const std::vector<InstallProblem>& problems) {
  platform::ShowMessageBox(DescribeInstallProblems(problems), Text(TText::Error),
                           platform::MessageButtons::Ok, platform::MessageIcon::Error);
  throw ProgramExit{1};
}
