// System fonts in place of GDI: a face is opened by family name, height and style through
// fontconfig (with the game's own fonts.conf, which maps every face the game names onto an
// installed family with Cyrillic letters) and rasterised by FreeType into 8-bit coverage. A letter
// the chosen font lacks comes from the next font fontconfig lists that has it. Texts are
// Windows-1251 bytes. Heights follow CreateFont: a negative height is the character (em) height in
// pixels, a positive one the cell height, 0 a default; FontHeightForPoints gives the height of an
// N-point font on a 96-DPI display. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  // Bits 0..3: bold, italic, underline, strike-out.
  static FontStyle FromBits(std::uint8_t bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
  }
  std::uint8_t Bits() const {
    return static_cast<std::uint8_t>((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) |
                                     (strikeOut ? 8 : 0));
  }
};

// number * numerator / denominator rounded to nearest, halves away from zero; -1 when the
// denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);
// The CreateFont height of a font of `points` points on a 96-DPI display (negative: character
// height).
inline int FontHeightForPoints(int points) {
  return -MulDiv(points, 96, 72);
}

// The font configuration file. Unset, it is fonts.conf among the program's files (beside the
// program, or in the installed data folder: ProgramDataFolder); when that is missing
// or broken the system configuration is used (and the faces the game names may look wrong).
// Setting it closes every open font.
void SetFontConfigFile(const std::string& path);
// The file whose configuration is in use ("" for the system configuration).
std::string ActiveFontConfigFile();
// Closes every open font and the configuration (they are opened again on demand).
void ShutdownText();

// One rasterised letter. Its bitmap is placed relative to the pen: column 0 at pen x + left,
// row 0 at cell top + top, where the cell top lies `Ascent` above the baseline.
struct GlyphImage {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;  // width * height, 0..255
  bool found = false;                  // false: no font has the letter (the missing-letter box)
};

// 8-bit coverage, rows top to bottom.
struct CoverageBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> data;

  CoverageBitmap() = default;
  CoverageBitmap(int w, int h) { Resize(w, h); }
  void Resize(int w, int h);
  std::uint8_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
  void Fill(int left, int top, int right, int bottom, std::uint8_t value);
};

// A horizontal stroke of the cell (underline, strike-out): its top row from the cell top.
struct FontStroke {
  int top = 0;
  int thickness = 1;
};

class Font {
 public:
  // The font of `face` (Windows-1251) at `height` (CreateFont convention) and `style`, plain
  // (two-level) rather than antialiased when `antialiased` is false. Fonts are shared: the same
  // request gives the same object. Null, with the reason in `error`, only when no usable font is
  // installed at all.
  static std::shared_ptr<Font> Open(std::string_view face, int height, FontStyle style,
                                    bool antialiased = true, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Face() const { return face_; }
  FontStyle Style() const { return style_; }
  bool Antialiased() const { return antialiased_; }
  // Character (em) height in pixels.
  int PixelSize() const { return pixelSize_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // Cell height: what GDI reports as the height of every text.
  int Height() const { return ascent_ + descent_; }
  FontStroke Underline() const { return underline_; }
  FontStroke StrikeOut() const { return strikeOut_; }

  // Family of the chosen font, and of the font that draws one character.
  std::string FamilyName() const;
  std::string FamilyOf(std::uint8_t code);

  // The letter of one Windows-1251 code; control codes and the unassigned code have no ink and
  // no advance.
  const GlyphImage& Glyph(std::uint8_t code);
  int Advance(std::uint8_t code) { return Glyph(code).advance; }
  // Width of a line: the sum of the advances.
  int TextWidth(std::string_view text);
  // Draws a line with its cell's top-left corner at (x, y), clipped to the bitmap, white on the
  // existing coverage; with `opaque` every character's cell (advance x Height) is cleared first,
  // as text drawn with an opaque background does. Underline and strike-out are drawn under each
  // character's advance.
  void Draw(CoverageBitmap& target, int x, int y, std::string_view text, bool opaque = false);

  // One face of the font's chain, the chosen one first and then those that lend it the glyphs
  // it lacks (kept inside Text.cpp).
  struct FaceEntry;

 private:
  Font();
  bool LoadFaces(const std::string& faceUtf8, int height, std::string* error);
  // The cell's pixel size, ascent, descent and strokes, from the chosen face's metrics.
  void SetMetrics(int height);
  FaceEntry* FaceFor(char32_t codePoint);
  bool OpenEntry(FaceEntry& entry);
  void Rasterise(std::uint8_t code, GlyphImage& out);

  std::shared_ptr<void> library_;  // keeps FreeType up while the faces live
  std::string face_;
  FontStyle style_;
  bool antialiased_ = true;
  int pixelSize_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  FontStroke underline_;
  FontStroke strikeOut_;
  std::vector<std::unique_ptr<FaceEntry>> faces_;
  std::unique_ptr<GlyphImage> glyphs_[256];
};

}  // namespace platform
