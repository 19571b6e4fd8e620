// Web shortcut files ("moregames.url", "website.url", "play.url") and the launcher program.
#pragma once

#include <string>

// Opens the web address of an Internet-shortcut file (its "URL=" line) in the browser when
// the file exists; does nothing otherwise. Only http and https addresses are opened.
void OpenShortcut(const std::string& windowsPath);
// The address an Internet-shortcut file names, or empty when it names no web address.
std::string ShortcutUrl(const std::string& windowsPath);
