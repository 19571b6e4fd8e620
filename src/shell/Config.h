// Config.cfg: settings, the two typed texts and the high-score table, one encoded text per
// line, through the game's 5-bit text codec.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/Unit_space.h"
#include "text/TextCodec.h"

// Writes Config.cfg from the shared state; once written, replays of rows it no longer holds go. The
// new file gets a name of its own beside the old one and is renamed over it, under a lock that
// other copies saving into the same folder respect, so a failed write leaves the previous file
// whole and two savers never mix their files. Returns false on failure, after showing the player
// why; the game goes on either way.
bool SaveConfig();
// Writes another of the player's files beside Config.cfg the same way, under the same lock.
bool SaveUserFile(const std::string& fileName, const std::string& data);
// For the whole process: the saves above (and the replays' store) write nothing and return false.
// The replay runner plays in the player's folder without being the player's game.
void KeepPlayerFilesUntouched(bool keep);
bool PlayerFilesUntouched();
// Reads another of the player's files from beside Config.cfg, at most `maxBytes`, the way every
// reader of the player's files does (a FIFO or a folder in its place never blocks the game).
enum class UserFileRead { Missing, Read, NotAFile, Unreadable };
UserFileRead ReadUserFile(const std::string& fileName, std::string& content,
                          std::uint64_t maxBytes);

// The folder's Config.cfg belongs to one running copy of the game. Claiming it holds a lock
// until ReleaseConfigFolder (or the end of the process) and removes the temporary files that a
// copy killed while saving left behind. Unguarded: no lock file is there and none can be made
// (a read-only folder, say): nothing can be saved there either, so the game runs. LockUnavailable:
// something stands where the lock file goes that cannot be locked (a folder, a file nobody may
// read): the game must not run, as no copy could tell another one runs.
enum class ConfigFolderClaim { Owned, AnotherCopyRuns, Unguarded, LockUnavailable };
ConfigFolderClaim ClaimConfigFolder();
// The lock file's path and why it could not be taken (Windows-1251), after LockUnavailable.
std::string LockFailureText();
void ReleaseConfigFolder();

// The folder of Config.cfg, where the player's own files go (platform::UserDataFolder: "." for
// a game run from its folder, $XDG_DATA_HOME/zvezdolom for an installed one).
std::string ConfigFolder();

// An installed game makes its folder for Config.cfg (0700, parents too) before it claims it. A
// folder that cannot be made or written is shown to the player in a box and the game goes on:
// its saves will fail with their own message and nothing already there is touched. False then.
bool PrepareConfigFolder();

// Reads Config.cfg into the shared state (start-up). A missing or damaged file keeps the
// defaults; `applyFullScreen` is called when line 1 asks for full screen. One that is there but
// cannot be read is shown to the player and never written over: the session's saves go to a file
// beside it, which is read instead while Config.cfg stays unreadable.
void LoadConfig(const std::function<void()>& applyFullScreen);

// The high-score table as the saved file holds it now (the defaults where it has no rows): what
// the next start would show. False when that file is there but cannot be read.
bool SavedHiScores(std::array<THiScoreEntry, 11>& saved);
// PruneReplays against the saved table: a row that file still holds comes back at the next
// start, unsaved changes or not. While it cannot be read, no replay is known to be unwanted and
// none goes.
void PruneUnsavedReplays();

// The file's lines as SaveConfig would write them (without line ends).
std::vector<std::string> ConfigLines();
