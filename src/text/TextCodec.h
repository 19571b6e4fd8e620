// The game's own text codec: every five bits of a text become one of 32 symbols. Config.cfg
// stores its lines through it and the result message to the leaderboard travels through it.
#pragma once

#include <string>

// Text (Windows-1251 bytes) to a line of alphabet symbols, and back. Decoding ignores
// characters outside the alphabet, so a damaged line gives a shorter text, never an error.
std::string EncodeText(const std::string& text);
std::string DecodeLine(const std::string& line);

// Appends "%" until the length is a multiple of 5; StripPadding removes trailing "%".
std::string PadText(const std::string& text);
std::string StripPadding(const std::string& text);
