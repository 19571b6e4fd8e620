// The local table of the ten best results.
#pragma once

#include <cstdint>
#include <string>

// Fills HiScores with the default table.
void ResetHiScores();
// Puts Score with Name into the first entry whose points are at most Score (that entry is
// overwritten; nothing moves down). True when the score was placed.
bool OfferScore(std::int32_t score, const std::string& name);
// Draws the table rows that have appeared by ScreenFrame (one every two frames).
void DrawHiScores();
