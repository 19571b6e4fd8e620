// Config.cfg: settings, the two typed texts and the high-score table, one encoded text per
// line, through the game's 5-bit text codec.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "publisher/TextCodec.h"
#include "shell/Unit_space.h"

// Writes Config.cfg from the shared state; once written, replays of rows it no longer holds go. The
// new file gets a name of its own beside the old one and is renamed over it, under a lock that
// other copies saving into the same folder respect, so a failed write leaves the previous file
// whole and two savers never mix their files. Returns false on failure, after showing the player
// why; the game goes on either way.
bool SaveConfig();
// Writes another of the player's files beside Config.cfg the same way, under the same lock.
bool SaveUserFile(const std::string& fileName, const std::string& data);
// Reads another of the player's files from beside Config.cfg, at most `maxBytes`, the way every
// reader of the player's files does (a FIFO or a folder in its place never blocks the game).
enum class UserFileRead { Missing, Read, NotAFile, Unreadable };
UserFileRead ReadUserFile(const std::string& fileName, std::string& content,
                          std::uint64_t maxBytes);
// A line of one of those files without the blanks around it (spaces, tabs, a CR).
std::string TrimLine(const std::string& text);

// The folder's Config.cfg belongs to one running copy of the game. Claiming it holds a lock
// until ReleaseConfigFolder (or the end of the process) and removes the temporary files that a
// copy killed while saving left behind. Unguarded: the folder cannot hold a lock file (read-only,
// say); the game runs, though it will not be able to save there.
enum class ConfigFolderClaim { Owned, AnotherCopyRuns, Unguarded };
ConfigFolderClaim ClaimConfigFolder();
void ReleaseConfigFolder();

// The folder of Config.cfg, where the player's own files go (platform::UserDataFolder: "." for
// a game run from its folder, $XDG_DATA_HOME/zvezdolom for an installed one).
std::string ConfigFolder();

// An installed game makes its folder for Config.cfg (0700, parents too) before it claims it. A
// folder that cannot be made or written is shown to the player in a box and the game goes on:
// its saves will fail with their own message and nothing already there is touched. False then.
bool PrepareConfigFolder();

// Reads Config.cfg into the shared state (start-up). A missing, unreadable or damaged file
// keeps the defaults; `applyFullScreen` is called when line 1 asks for full screen.
void LoadConfig(const std::function<void()>& applyFullScreen);

// The high-score table as Config.cfg holds it now (the defaults where it has no rows): what the
// next start would show.
std::array<THiScoreEntry, 11> SavedHiScores();

// The file's lines as SaveConfig would write them (without line ends).
std::vector<std::string> ConfigLines();
