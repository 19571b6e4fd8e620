// Web shortcuts.
#include "publisher/Shortcuts.h"

#include <fstream>

#include "platform/Paths.h"
#include "platform/Shell.h"

std::string ShortcutUrl(const std::string& windowsPath) {
  std::ifstream file(platform::HostPath(windowsPath), std::ios::binary);
  std::string line;
  while (file && std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("URL=", 0) != 0) continue;
    const std::string url = line.substr(4);
    // A shortcut from a damaged or foreign folder must not start arbitrary programs.
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
    return {};
  }
  return {};
}

void OpenShortcut(const std::string& windowsPath) {
  if (!platform::FileExists(windowsPath)) return;
  const std::string url = ShortcutUrl(windowsPath);
  if (!url.empty()) platform::OpenWithDesktop(url);
}
