// Glyph sheet of the bitmap font (item 0 of both archives): the 109 characters of the default
// character set as equal tiles, white with anti-aliased alpha, so that the vertex colour tints
// them (white text in the options box, black text in the name box).
#include <algorithm>
#include <string>
#include <vector>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

// One tile per character; the font draws every glyph at the full tile width, so the text boxes
// (12 characters plus the caret) are sized from these numbers.
constexpr int kGlyphW = 18, kGlyphH = 28;
constexpr double kBaseline = 21;
constexpr double kInkWidth = kGlyphW - 2.5;

std::vector<std::string> DefaultCharacters() {
  std::vector<std::string> chars;
  for (char c = ' '; c <= '@'; ++c) chars.emplace_back(1, c);
  auto addUtf8 = [&chars](const std::string& letters) {
    for (std::size_t i = 0; i < letters.size();) {
      const unsigned char lead = static_cast<unsigned char>(letters[i]);
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      chars.push_back(letters.substr(i, n));
      i += n;
    }
  };
  addUtf8("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ");
  addUtf8("[\\]^_`");
  addUtf8("йфячыцувсмакепитрнгоьблшщдюжзёъхэ");
  addUtf8("{|}~");
  return chars;
}

const std::vector<std::string>& Characters() {
  static const std::vector<std::string> chars = DefaultCharacters();
  return chars;
}

void DrawGlyph(cairo_t* cr, int pattern, int, int w, int) {
  const std::string& glyph = Characters().at(pattern);
  if (glyph == " ") return;
  ui::SelectFace(cr, ui::Face::CondensedBold, 20);
  cairo_text_extents_t e;
  cairo_text_extents(cr, glyph.c_str(), &e);
  // Wide letters (Ш, Щ, Ж, Ю, М) are narrowed to fit the tile instead of clipped.
  const double squeeze = std::min(1.0, kInkWidth / std::max(1.0, e.width));
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, 0);
  cairo_scale(cr, squeeze, 1);
  cairo_move_to(cr, -(e.x_bearing + e.width / 2), kBaseline);
  cairo_text_path(cr, glyph.c_str());
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

const Registrar glyphs(Picture{Archive::Menu, "font", kGlyphW, kGlyphH,
                               static_cast<int>(DefaultCharacters().size()), DrawGlyph, 16, true},
                       Archive::Play);

}  // namespace
}  // namespace art
