// The game's 5-bit text codec.
#include "text/TextCodec.h"

namespace {
// 32 symbols that travel unescaped in a URL query and cannot be confused with each other.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
int SymbolValue(char c) {
  // The bound of 32 leaves out the literal's closing NUL, so a zero byte counts as outside the
  // alphabet.
  for (int v = 0; v < 32; ++v) {
    if (kAlphabet[v] == c) return v;
  }
  return -1;
}

}  // namespace

// The zeros that fill up the last group go in front, not behind: "A" is 01000001, padded to 00010
// 00001, the values 2 and 1, so the line is "CB".
std::string EncodeText(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8 + 4);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    for (int b = 7; b >= 0; --b) bits += ((byte >> b) & 1) ? '1' : '0';
  }
  while (bits.size() % 5 != 0) bits.insert(bits.begin(), '0');
  std::string line;
  for (std::size_t i = 0; i < bits.size(); i += 5) {
    int v = 0;
    for (std::size_t k = 0; k < 5; ++k) v = (v << 1) | (bits[i + k] != '0' ? 1 : 0);
    line += kAlphabet[v];
  }
  return line;
}

// Pads in front as well, up to whole bytes. Five bytes are 40 bits, exactly 8 symbols, so a text
// passed through PadText first comes back byte for byte. With any other length a zero byte appears
// in front: "CB" is 10 bits, filled to 16, which gives a zero byte and then "A".
std::string DecodeLine(const std::string& line) {
  std::string bits;
  for (const char c : line) {
    const int v = SymbolValue(c);
    if (v < 0) continue;
    for (int b = 4; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
  }
  while (bits.size() % 8 != 0) bits.insert(bits.begin(), '0');
  std::string text;
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    int byte = 0;
    for (std::size_t k = 0; k < 8; ++k) byte = (byte << 1) | (bits[i + k] == '1' ? 1 : 0);
    text += static_cast<char>(byte);
  }
  return text;
}

std::string PadText(const std::string& text) {
  std::string padded = text;
  while (padded.size() % 5 != 0) padded += '%';
  return padded;
}

std::string StripPadding(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '%') --end;
  return text.substr(0, end);
}
