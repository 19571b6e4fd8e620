// Windows-1251 <-> UTF-8. Game texts are Windows-1251 bytes; UTF-8 appears only at the edge
// (window title, font rasteriser, text input, message boxes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::string Cp1251ToUtf8(std::string_view text);
// Characters without a Windows-1251 code become '?'.
std::string Utf8ToCp1251(std::string_view text);
// The Unicode code point of one Windows-1251 byte (0 for the one unassigned code, 0x98).
char32_t Cp1251ToCodePoint(std::uint8_t code);
// The Windows-1251 byte of a code point, or -1 when it has none.
int CodePointToCp1251(char32_t codePoint);

}  // namespace platform
