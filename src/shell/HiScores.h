// The local table of the ten best results.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/Unit_space.h"

// The default table (entry 0 unused), and filling HiScores with it.
std::array<THiScoreEntry, 11> DefaultHiScores();
void ResetHiScores();
// Inserts Score with Name before the first entry whose points are at most Score; the entries
// below move down and the tenth falls off. True when the score was placed.
bool OfferScore(std::int32_t score, const std::string& name);
// Draws the table rows that have appeared by ScreenFrame (one every two frames); row
// `highlighted` (1..10, 0: none) stands out in gold.
void DrawHiScores(int highlighted = 0);
