// Lays the game's folders out as an installed game's for the lifetime of the object (data under
// root/share/zvezdolom, the user's files in `user`), and puts back the folders it found.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Paths.h"

namespace testsupport {

class InstalledFolders {
 public:
  InstalledFolders(const std::filesystem::path& root, const std::string& user)
      : before_(platform::Folders()) {
    platform::GameFolders folders;
    folders.layout = platform::FolderLayout::Installed;
    folders.data = (root / "share/zvezdolom").string();
    folders.programFiles = folders.data;
    folders.user = user;
    platform::UseFolders(folders);
  }
  ~InstalledFolders() { platform::UseFolders(before_); }
  InstalledFolders(const InstalledFolders&) = delete;
  InstalledFolders& operator=(const InstalledFolders&) = delete;

 private:
  platform::GameFolders before_;
};

}  // namespace testsupport
