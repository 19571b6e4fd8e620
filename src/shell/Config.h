// Config.cfg: settings, the two typed texts and the high-score table, one encoded text per
// line, through the game's 5-bit text codec.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Text (Windows-1251 bytes) to a line of alphabet symbols, and back. Decoding ignores
// characters outside the alphabet, so a damaged line gives a shorter text, never an error.
std::string EncodeText(const std::string& text);
std::string DecodeLine(const std::string& line);

// Appends "%" until the length is a multiple of 5; StripPadding removes trailing "%".
std::string PadText(const std::string& text);
std::string StripPadding(const std::string& text);

// Writes Config.cfg from the shared state. The new file gets a name of its own beside the old
// one and is renamed over it, under a lock that other copies saving into the same folder
// respect, so a failed write leaves the previous file whole and two savers never mix their
// files. Returns false on failure, after showing the player why; the game goes on either way.
bool SaveConfig();

// The folder's Config.cfg belongs to one running copy of the game. Claiming it holds a lock
// until ReleaseConfigFolder (or the end of the process) and removes the temporary files that a
// copy killed while saving left behind. Unguarded: the folder cannot hold a lock file (read-only,
// say); the game runs, though it will not be able to save there.
enum class ConfigFolderClaim { Owned, AnotherCopyRuns, Unguarded };
ConfigFolderClaim ClaimConfigFolder();
void ReleaseConfigFolder();
// The folder Config.cfg lives in (the game's own data folder), as an absolute host path.
std::string ConfigFolder();

// Reads Config.cfg into the shared state (start-up). A missing, unreadable or damaged file
// keeps the defaults; `applyFullScreen` is called when line 1 asks for full screen.
void LoadConfig(const std::function<void()>& applyFullScreen);

// The file's lines as SaveConfig would write them (without line ends).
std::vector<std::string> ConfigLines();
