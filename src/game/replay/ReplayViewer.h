// Plays the replay file of a high-score table entry back in the game's view, under a caption,
// with the player's keys ignored but Esc, which goes back to the table.
#pragma once

#include <cstdint>
#include <string>

// Plays the replay file of a table entry, from the high-score table. A file that cannot be read
// is ignored with one line on stderr and the table stays. At its end the game stops and the
// caption says whether the recorded score came out again.
bool ViewTableReplay(const std::string& path, const std::string& name, const std::string& points);
// True while a replay plays (or stands at its end) in the game's view.
bool ViewingReplay();
// The caption's lines during playback (Windows-1251); the second is empty until the end.
std::string ReplayCaption();
std::string ReplayVerdict();

// The viewer's part of the form's input tap (ReplayHooks.h), used while ViewingReplay(): a key
// event (true swallows it), the start of a game-timer tick (true when the viewer took the whole
// tick) and its end.
bool ViewerKey(std::uint16_t key, bool down);
bool ViewerBeforeTick();
void ViewerAfterTick();
