// Web shortcuts and the paths data files may name.
#include "publisher/Shortcuts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "text/Settings.h"

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Comparing the sizes first keeps std::equal, which is given only the start of `b`, from reading
// past its end. Only A to Z are folded; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// True when `inner` lies within `outer` (both absolute and free of "." and "..").
bool Within(const fs::path& outer, const fs::path& inner) {
  // Whole path components are compared, not characters, so a folder "game" does not hold
  // "gamedata/x". A path equal to `outer` counts as within it.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the trailing separator of a directory path
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (StartsNoCase(url, "http://"))
    rest = 7;
  else if (StartsNoCase(url, "https://"))
    rest = 8;
  else
    return false;
  // A host must follow the scheme.
  if (url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  // The cast to unsigned char keeps bytes from 0x80 up from turning negative and failing the test
  // for control characters and spaces.
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code <= 0x20 || code == 0x7F;
  });
}

std::string InternetShortcutUrl(std::string_view content) {
  if (content.size() > kMaxShortcutBytes) return {};
  bool inSection = false;
  bool done = false;
  std::string found;
  // A return leaves only this one call of the callback, so `done` is what makes the remaining
  // lines pass without effect.
  text::ForEachSetting(content, [&](const text::TSettingLine& setting) {
    if (done) return;
    const std::string_view line = setting.Line;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // Each header line sets the flag anew, so another section, or a header without "]", ends the
      // one being read.
      inSection = close != std::string_view::npos &&
                  EqualsNoCase(text::TrimBlanks(line.substr(1, close - 1)), "InternetShortcut");
      return;
    }
    if (!inSection || !setting.HasValue || !EqualsNoCase(setting.Name, "URL")) return;
    std::string_view url = setting.Value;
    if (url.size() >= 2 && url.front() == '"' && url.back() == '"')
      url = url.substr(1, url.size() - 2);
    // The first URL key counts, as for the desktop; a foreign scheme opens nothing.
    done = true;
    if (IsWebAddress(url)) found = std::string(url);
  });
  return found;
}

// The text is checked first, then the place it resolves to on disk; both must hold.
bool IsGameFolderPath(const std::string& windowsPath) {
  if (windowsPath.empty() || windowsPath.size() > 1024) return false;
  for (const char c : windowsPath) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F || c == ':') return false;
  }
  const std::string host = platform::HostPath(windowsPath);
  // An absolute right-hand side would replace `folder` in `folder / host` below.
  if (host.front() == '/') return false;
  std::size_t start = 0;
  while (start <= host.size()) {
    // Takes one component per round: "a/../b" gives "a", then "..", which is refused, while "a..b"
    // is a single component and passes. After the last one `start` becomes size + 1 and the loop
    // ends.
    const std::size_t slash = std::min(host.find('/', start), host.size());
    if (host.compare(start, slash - start, "..") == 0) return false;
    start = slash + 1;
  }
  // A symbolic link inside the folder must not lead out of it either.
  std::error_code error;
  const fs::path folder = fs::canonical(fs::current_path(error), error);
  if (error) return false;
  // weakly_canonical also accepts a path whose last parts do not exist, so a missing file can pass
  // here; IsGameFile is what asks for a real one.
  const fs::path resolved = fs::weakly_canonical(folder / host, error);
  return !error && Within(folder, resolved);
}

bool IsGameFile(const std::string& windowsPath, std::uintmax_t maxBytes) {
  if (!IsGameFolderPath(windowsPath)) return false;
  std::error_code error;
  const fs::path path = platform::HostPath(windowsPath);
  if (!fs::is_regular_file(path, error) || error) return false;
  const std::uintmax_t size = fs::file_size(path, error);
  return !error && size <= maxBytes;
}

std::string ShortcutUrl(const std::string& windowsPath) {
  // The length test comes first because size() - 4 would wrap around on a shorter name.
  if (windowsPath.size() < 4 ||
      !EqualsNoCase(std::string_view(windowsPath).substr(windowsPath.size() - 4), ".url"))
    return {};
  if (!IsGameFile(windowsPath, kMaxShortcutBytes)) return {};
  // Read no more than the limit, whatever the file became since it was looked at.
  std::string text;
  int error = 0;
  if (!platform::ReadRegularFile(platform::HostPath(windowsPath), text, error, kMaxShortcutBytes)) {
    return {};
  }
  return InternetShortcutUrl(text);
}

// Only the address read from the file goes to the desktop, not the file's own path.
void OpenShortcut(const std::string& windowsPath) {
  const std::string url = ShortcutUrl(windowsPath);
  if (!url.empty()) platform::OpenWithDesktop(url);
}
