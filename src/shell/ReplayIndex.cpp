// The replays folder and its index.
#include "shell/ReplayIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/Report.h"
#include "shell/InputTap.h"
#include "shell/ShellState.h"
#include "shell/Unit_space.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexFile = "index.txt";
constexpr const char* kIndexHeader = "zvezdolom-replays 1";
constexpr const char* kEntryMark = "# entry ";
constexpr const char* kSentMark = "# sent";
constexpr const char* kSentWord = "sent";
constexpr const char* kReplayTempPrefix = "tmp-";
// Replay and index files are small; anything bigger is not ours.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

// Names the game gives replay files: "replay-" digits and dashes ".txt". Only these are ever
// removed, and an index naming anything else is damaged.
bool IsReplayFileName(const std::string& name) {
  if (!name.starts_with("replay-") || !name.ends_with(".txt") || name.size() > 64) return false;
  for (std::size_t i = 7; i + 4 < name.size(); ++i) {
    if (!(name[i] >= '0' && name[i] <= '9') && name[i] != '-') return false;
  }
  return name.size() > 11;
}

bool IsPoints(const std::string& text) {
  if (text.empty() || text.size() > 12) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool ReadSmallFile(const fs::path& path, std::string& text) {
  int error = 0;
  return platform::ReadRegularFile(path.string(), text, error, kMaxFileSize);
}

// Written as Config.cfg is: a temporary file of a unique name in the same folder, flushed to the
// disk and renamed over the old one, so a reader finds the old file or the new one, whole.
bool WriteAtomically(const fs::path& path, const std::string& data, std::string& why) {
  std::string temp = (path.parent_path() / kReplayTempPrefix).string() + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  bool ok = true;
  std::size_t written = 0;
  while (ok && written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
    } else {
      written += static_cast<std::size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Names travel through Config.cfg's codec, padded as there, so any bytes fit on a line.
std::string EncodeName(const std::string& name) {
  return EncodeText(PadText(name));
}

bool DecodeName(const std::string& code, std::string& name) {
  if (code.empty() || code.size() % 8 != 0 || EncodeText(DecodeLine(code)) != code) return false;
  name = StripPadding(DecodeLine(code));
  return !name.empty();
}

// "subject: what happened", said as the one report of a failure.
void Warn(const std::string& what) {
  const std::size_t colon = what.find(": ");
  platform::Report(what.substr(0, colon),
                   colon == std::string::npos ? std::string() : what.substr(colon + 2));
}

// With no folder for the player's files (no home at all) there is nowhere to keep replays: they
// are off for the run (start-up says so once), and nothing is read or written elsewhere instead.
// A "replays" that is a symbolic link leads out of the game's folders: the game neither writes nor
// removes anything through it, and says so once.
bool ReplaysOff() {
  if (platform::UserDataFolder().empty()) return true;
  std::error_code code;
  if (!fs::is_symlink(fs::symlink_status(ReplayFolder(), code))) return false;
  bool& told = Shell().Run.ReplayLinkTold;
  if (!told) {
    told = true;
    Warn(ReplayFolder() + ": a symbolic link, not a folder of the game's: replays are off");
  }
  return true;
}

// Nothing is stored or removed: no folder for it, or the program is not the player's game.
bool ReplaysReadOnly() {
  return ReplaysOff() || Shell().Process.PlayerFilesUntouched;
}

// The index's links; false when the file is there but is not a good index.
bool ParseIndex(const std::string& text, std::vector<TReplayLink>& links) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kIndexHeader) return false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream words(line);
    TReplayLink link;
    std::string code, flag, extra;
    if (!(words >> link.File >> link.Points >> code) || (words >> flag && flag != kSentWord) ||
        (words >> extra)) {
      return false;
    }
    // An index written before results were marked has no flag: those rows count as not sent.
    link.Sent = flag == kSentWord;
    if (!IsReplayFileName(link.File) || !IsPoints(link.Points)) return false;
    if (!DecodeName(code, link.Name)) return false;
    links.push_back(std::move(link));
  }
  return true;
}

// "# sent" on a line of its own after the entry line.
bool SentMarkAfterEntry(const std::string& text) {
  const std::size_t entry = text.rfind(kEntryMark);
  const std::size_t sent = text.rfind(std::string("\n") + kSentMark);
  return entry != std::string::npos && sent != std::string::npos && sent > entry;
}

// The links the replay files themselves name, in the order of their names (oldest first).
std::vector<TReplayLink> LinksFromFiles() {
  std::vector<TReplayLink> links;
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(ReplayFolder(), code)) {
    TReplayLink link;
    link.File = entry.path().filename().string();
    std::string text;
    if (!IsReplayFileName(link.File) || !ReadSmallFile(entry.path(), text)) continue;
    if (!ReadReplayEntry(text, link.Name, link.Points)) continue;
    link.Sent = SentMarkAfterEntry(text);
    links.push_back(std::move(link));
  }
  std::sort(links.begin(), links.end(),
            [](const TReplayLink& a, const TReplayLink& b) { return a.File < b.File; });
  return links;
}

bool SaveLinks(const std::vector<TReplayLink>& links, std::string& why) {
  std::string data = std::string(kIndexHeader) + "\n";
  for (const TReplayLink& link : links) {
    data += link.File;
    data += ' ';
    data += link.Points;
    data += ' ';
    data += EncodeName(link.Name);
    if (link.Sent) {
      data += ' ';
      data += kSentWord;
    }
    data += '\n';
  }
  return WriteAtomically(fs::path(ReplayFolder()) / kIndexFile, data, why);
}

// Row of each link (0: none) in `table`, first fit from the top.
std::vector<int> RowsOfLinks(const std::vector<TReplayLink>& links,
                             const std::array<THiScoreEntry, 11>& table = Space.HiScores) {
  std::vector<int> rows(links.size(), 0);
  std::array<bool, 11> taken{};
  for (std::size_t k = 0; k < links.size(); ++k) {
    for (int i = 1; i <= 10; ++i) {
      if (!taken[i] && table[i].Name == links[k].Name && table[i].Points == links[k].Points) {
        taken[i] = true;
        rows[k] = i;
        break;
      }
    }
  }
  return rows;
}

std::string NewFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 1;; ++n) {
    const std::string name = "replay-" + std::string(stamp) + "-" + std::to_string(n) + ".txt";
    std::error_code code;
    if (!fs::exists(ReplayPath(name), code)) return name;
  }
}

}  // namespace

std::string ReplayFolder() {
  // Beside Config.cfg, wherever that is kept.
  return platform::UserDataPath("replays");
}

std::string ReplayPath(const std::string& file) {
  const std::string folder = ReplayFolder();
  return folder.empty() ? std::string() : (fs::path(folder) / file).string();
}

std::vector<TReplayLink> LoadReplayLinks() {
  if (ReplaysOff()) return {};
  const fs::path index = fs::path(ReplayFolder()) / kIndexFile;
  std::error_code code;
  if (!fs::exists(index, code)) {
    // A lost index (or a game killed before its first one was written): the files still say
    // whose they are.
    std::vector<TReplayLink> links = LinksFromFiles();
    if (!links.empty())
      Warn(index.string() + ": replay index missing, rebuilt from the replay files");
    return links;
  }
  std::string text;
  std::vector<TReplayLink> links;
  if (ReadSmallFile(index, text) && ParseIndex(text, links)) return links;
  Warn(index.string() + ": damaged replay index, rebuilt from the replay files");
  return LinksFromFiles();
}

std::array<std::string, 11> TableReplays() {
  std::array<std::string, 11> paths;
  const std::array<TRowReplay, 11> rows = TableRowReplays();
  for (std::size_t i = 0; i < rows.size(); ++i) paths[i] = rows[i].Path;
  return paths;
}

std::array<TRowReplay, 11> TableRowReplays() {
  std::array<TRowReplay, 11> replays;
  const std::vector<TReplayLink> links = LoadReplayLinks();
  const std::vector<int> rows = RowsOfLinks(links);
  for (std::size_t k = 0; k < links.size(); ++k) {
    std::error_code code;
    const std::string path = ReplayPath(links[k].File);
    if (rows[k] != 0 && fs::is_regular_file(path, code)) {
      replays[rows[k]] = {path, links[k].File, links[k].Sent};
    }
  }
  return replays;
}

bool MarkReplaySent(const std::string& file) {
  if (ReplaysReadOnly()) return false;
  std::vector<TReplayLink> links = LoadReplayLinks();
  bool found = false;
  for (TReplayLink& link : links) {
    if (link.File == file) found = link.Sent = true;
  }
  std::string text, why;
  if (!found || !ReadSmallFile(ReplayPath(file), text)) return false;
  // The file says so too, for an index rebuilt from the files.
  if (!SentMarkAfterEntry(text)) {
    text += kSentMark;
    text += '\n';
  }
  if (WriteAtomically(ReplayPath(file), text, why) && SaveLinks(links, why)) return true;
  Warn(ReplayFolder() + ": cannot note the result as sent (" + why + ")");
  return false;
}

bool ReadStoredReplay(const std::string& path, std::string& replay) {
  std::string text;
  if (path.empty() || !ReadSmallFile(path, text)) return false;
  const std::size_t entry = text.rfind(kEntryMark);
  replay = entry == std::string::npos ? text : text.substr(0, entry);
  return true;
}

void PruneReplays(const std::array<THiScoreEntry, 11>& saved) {
  if (ReplaysReadOnly()) return;
  std::error_code code;
  if (!fs::is_directory(ReplayFolder(), code)) return;
  std::vector<TReplayLink> links = LoadReplayLinks();
  // A replay the index does not name yet (the game ended between renaming it into place and
  // writing the index) is taken in from its own entry line, newest first, never removed unread.
  std::vector<TReplayLink> unknown;
  for (TReplayLink& link : LinksFromFiles()) {
    bool known = false;
    for (const TReplayLink& indexed : links) known = known || indexed.File == link.File;
    if (!known) unknown.push_back(std::move(link));
  }
  links.insert(links.begin(), unknown.rbegin(), unknown.rend());
  const std::vector<int> rows = RowsOfLinks(links);
  const std::vector<int> savedRows = RowsOfLinks(links, saved);
  std::vector<TReplayLink> kept;
  for (std::size_t k = 0; k < links.size(); ++k) {
    if (rows[k] != 0 || savedRows[k] != 0) kept.push_back(links[k]);
  }
  std::string why;
  // Files go only once the index no longer names them.
  if (!SaveLinks(kept, why)) {
    Warn(ReplayFolder() + ": cannot write the replay index (" + why + ")");
    return;
  }
  std::vector<fs::path> unlinked;
  for (const fs::directory_entry& entry : fs::directory_iterator(ReplayFolder(), code)) {
    const std::string name = entry.path().filename().string();
    bool linked = false;
    for (const TReplayLink& link : kept) linked = linked || link.File == name;
    const bool temporary = name.starts_with(kReplayTempPrefix) && name.size() == 10;
    if ((IsReplayFileName(name) && !linked) || temporary) unlinked.push_back(entry.path());
  }
  for (const fs::path& path : unlinked) fs::remove(path, code);
}

bool StoreTableReplay(const std::string& name, const std::string& points, const std::string& text) {
  if (ReplaysReadOnly()) return false;
  std::error_code code;
  fs::create_directories(ReplayFolder(), code);
  TReplayLink link{NewFileName(), points, name};
  std::string why;
  // Read before the new file is there: an index that is missing yet must not take it for a lost
  // one.
  std::vector<TReplayLink> links = code ? std::vector<TReplayLink>{} : LoadReplayLinks();
  if (code) {
    why = code.message();
  } else if (WriteAtomically(ReplayPath(link.File), text + ReplayEntryLine(name, points), why)) {
    // The newest replay of a name and score is the one its row shows.
    links.insert(links.begin(), link);
    if (SaveLinks(links, why)) return true;
    fs::remove(ReplayPath(link.File), code);
  }
  Warn(ReplayFolder() + ": cannot save the replay (" + why + ")");
  return false;
}

std::string ReplayEntryLine(const std::string& name, const std::string& points) {
  std::string line = kEntryMark;
  line += points;
  line += ' ';
  line += EncodeName(name);
  line += '\n';
  return line;
}

bool ReadReplayEntry(const std::string& text, std::string& name, std::string& points) {
  const std::size_t at = text.rfind(kEntryMark);
  if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return false;
  std::istringstream words(text.substr(at + std::strlen(kEntryMark)));
  std::string code;
  if (!(words >> points >> code) || !IsPoints(points)) return false;
  return DecodeName(code, name);
}

bool ViewReplay(const std::string& path, const std::string& name, const std::string& points) {
  TReplayTap* tap = InstalledReplayTap();
  return tap && tap->ViewReplay(path, name, points);
}
