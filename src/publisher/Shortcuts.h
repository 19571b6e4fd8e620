// Web shortcut files ("moregames.url", "website.url", "play.url", the promotion screen's
// targets) and the rules for files that data folders name.
//
// A shortcut is only ever an Internet Shortcut: its web address is opened in the browser. No
// program is started, whatever the file names or holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The largest shortcut file that is read.
constexpr std::uintmax_t kMaxShortcutBytes = 64 * 1024;

// True for an http or https address with a host and no control characters or spaces.
bool IsWebAddress(std::string_view url);
// The web address in an Internet Shortcut's text: the URL key of its [InternetShortcut]
// section (section and key in any case, spaces around them ignored, LF or CRLF lines). Empty
// when there is none, when it is not a web address, or when the text is longer than
// kMaxShortcutBytes.
std::string InternetShortcutUrl(std::string_view text);

// True when a path named by a data file stays inside the game's folder (the working
// directory): relative, no "..", no drive or colon, no control characters, and no symbolic link
// leading out of the folder.
bool IsGameFolderPath(const std::string& windowsPath);
// A regular file of at most maxBytes at such a path.
bool IsGameFile(const std::string& windowsPath, std::uintmax_t maxBytes);

// The address of the Internet-shortcut file at windowsPath (a ".url" file of the game's folder),
// or empty.
std::string ShortcutUrl(const std::string& windowsPath);
// Opens the web address of that shortcut in the browser; anything else opens nothing.
void OpenShortcut(const std::string& windowsPath);
