// Replays of the high-score table's entries. They live in the folder "replays" beside
// Config.cfg, one file each, linked to their entries by a small index there ("index.txt":
// file, points and name of each entry that has one, and "sent" once the result has reached the
// world table), so Config.cfg stays as it is. Every replay file also names its entry in a comment
// line at its end (followed by "# sent" once sent), from which a damaged index is rebuilt.
//
// The table's rows and the replays are matched by name and points: a link belongs to the first
// row, from the top, with its name and points that no earlier link took.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/Unit_space.h"

struct TReplayLink {
  std::string File;    // a name inside the replays folder
  std::string Points;  // as the table stores them
  std::string Name;    // Windows-1251
  bool Sent = false;   // the result went to the world table
};

// A row's replay: the file's full path and its name in the folder, and whether the result went.
struct TRowReplay {
  std::string Path;  // empty: the row has none
  std::string File;
  bool Sent = false;
};

// The folder, and a file in it; "" when no folder for the player's files is known (no home),
// and replays are then off: nothing is read, stored or removed, with one line on stderr.
std::string ReplayFolder();
std::string ReplayPath(const std::string& file);

// The links as stored. A missing index has none; a damaged one is rebuilt from the replay files,
// with one line on stderr.
std::vector<TReplayLink> LoadReplayLinks();

// The replay file (full path) of each row 1..10 of the table, empty where it has none.
std::array<std::string, 11> TableReplays();
std::array<TRowReplay, 11> TableRowReplays();

// Remembers that the result of replay `file` (a name in the folder) went to the world table, in
// the index and in the file itself. False when no link names it or it could not be written.
bool MarkReplaySent(const std::string& file);
// The replay of a stored file as it was recorded (its entry lines left off); false when it
// cannot be read.
bool ReadStoredReplay(const std::string& path, std::string& replay);

// After a change of the table or a save: keeps the links of the rows of the table and of the rows
// of `saved` (the table Config.cfg holds, see PruneUnsavedReplays), and removes every other
// replay file (entries pushed out of a saved table, a cleared table once saved, files a killed
// game left behind).
void PruneReplays(const std::array<THiScoreEntry, 11>& saved);

// Stores the replay `text` of the table's entry (name, points); the caller prunes. False, with
// one line on stderr, when it could not be written; the table is unaffected either way.
bool StoreTableReplay(const std::string& name, const std::string& points, const std::string& text);

// The entry line a replay file ends with, and the entry read back from a replay's text (false
// when it has none).
std::string ReplayEntryLine(const std::string& name, const std::string& points);
bool ReadReplayEntry(const std::string& text, std::string& name, std::string& points);

// Playing an entry's replay through the replay tap (the game installs it; the
// shell does not know the game). True when it began; false leaves the table as it was.
bool ViewReplay(const std::string& path, const std::string& name, const std::string& points);
