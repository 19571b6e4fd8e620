// Windows-1251 table and UTF-8 coding.
#include "platform/Encoding.h"

namespace platform {
namespace {
// Code points of 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The lead byte carries the length mark and the highest bits, then six-bit groups follow from high
// to low. U+0410 takes the two-byte branch: 0x410 >> 6 is 0x10, giving 0xD0, and the low six bits
// are 0x10, giving 0x90.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

char32_t Cp1251ToCodePoint(std::uint8_t code) {
  if (code < 0x80) return code;
  // This range is contiguous in Unicode, so an offset replaces the table: 0xE0 is 0x20 past 0xC0
  // and gives U+0430.
  if (code >= 0xC0) return 0x0410 + (code - 0xC0);
  return kHigh[code - 0x80];
}

int CodePointToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i) {
    // The table is searched backwards, from value to index: U+20AC sits at index 8, so its byte is
    // 0x88.
    if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
  }
  // The int result keeps this -1 apart from the byte 0xFF, which is a real code.
  return -1;
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes per character is an estimate, not a bound: U+20AC needs three, and the string then
  // grows by itself.
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const char32_t cp = Cp1251ToCodePoint(static_cast<std::uint8_t>(c));
    // A zero code point has two sources: a real NUL byte, which is kept, and the unassigned code,
    // which becomes '?'. Only the input byte tells them apart.
    AppendUtf8(out, cp == 0 && c != 0 ? U'?' : cp);
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      // A stray continuation byte or an impossible lead costs one '?' and one byte, so decoding
      // picks up again at the very next byte.
      out += '?';
      ++i;
      continue;
    }
    // A sequence that would run past the end of the text is invalid before any continuation byte
    // is read; a single byte always fits.
    bool valid = i + extra < text.size() + (extra == 0 ? 1 : 0) || extra == 0;
    for (int k = 1; k <= extra && valid; ++k) {
      if (i + k >= text.size()) {
        valid = false;
        break;
      }
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: D0 90 starts with 0x10 and becomes 0x410, which is
      // written as 0xC0.
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      // Only the lead is skipped, so a text cut off after E2 82 yields two question marks, one for
      // each byte.
      ++i;
      continue;
    }
    // A well-formed character is consumed whole before the lookup, so one without a code gives a
    // single '?' whatever its length.
    i += static_cast<std::size_t>(extra) + 1;
    const int code = CodePointToCp1251(cp);
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

}  // namespace platform
