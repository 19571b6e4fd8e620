// Picture generator framework: every picture of the two archives is a registered drawing
// function that paints one pattern (tile) at a time with cairo. The framework lays the tiles
// out row by row, turns cairo's premultiplied pixels into straight alpha (fully transparent
// texels become 0), writes one PNG per picture, one list per archive for the archive writer,
// and a contact sheet of everything.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

enum class Archive { Menu, Play };  // Data\data.oil and Data\data1.oil

// The language of the words drawn on pictures: one run of the generator draws one set.
enum class Language { Russian, English };
Language& DrawLanguage();
// The words for the language being drawn (both UTF-8).
inline std::string Tr(const char* russian, const char* english) {
  return DrawLanguage() == Language::English ? english : russian;
}
// Words kept by a picture from its registration until it is drawn, in both languages.
struct Words {
  const char* russian;
  const char* english;
  operator std::string() const { return Tr(russian, english); }
};

// Draws pattern `pattern` (0-based) of `patterns` into a cleared, tile-sized surface.
using DrawTile = std::function<void(cairo_t* cr, int pattern, int patterns, int width, int height)>;

struct Picture {
  Archive archive;
  std::string name;
  int tileWidth;
  int tileHeight;
  int patterns;
  DrawTile draw;
  int columns = 0;              // tiles per row; 0 = as many as fit in 2048 pixels
  bool glyphSheet = false;      // the bitmap-font glyph sheet, item 0 of its archive
  bool transparentKey = false;  // stored with the colour key on (clFuchsia)
};

// Adds a picture to the book; call it from a static Registrar in the file that draws it.
void Register(Picture picture);
const std::vector<Picture>& Book();
// The registered picture of that archive and name, or nullptr.
const Picture* FindPicture(Archive archive, const std::string& name);

struct Registrar {
  explicit Registrar(Picture picture) { Register(std::move(picture)); }
  // The same drawing in both archives.
  Registrar(Picture picture, Archive second) {
    Register(picture);
    picture.archive = second;
    Register(std::move(picture));
  }
};

// A panel the menus lay over the turning star field once, showing the stars through its glass
// as faintly as two layers of that glass would: every texel's coverage a becomes 1 - (1 - a)^2,
// its colour stays.
DrawTile DoubleGlazed(DrawTile draw);

// The program's icon for the desktop, a square of `size` pixels; the installation takes these
// sizes.
void DrawIcon(cairo_t* cr, int size);
inline constexpr int kIconSizes[] = {32, 48, 64, 128, 256, 512};

// The world table page's pictures into `dir`: title-ru.png, title-en.png, sky.png, icon.png.
bool DrawTablePictures(const std::string& dir);

// ---- Drawing helpers shared by every picture family ----

// Runs `fn(px, x, y)` over every texel of the tile being drawn; px points at premultiplied
// B, G, R, A (one 32-bit texel in the machine's order).
template <typename Fn>
void ForEachTexel(cairo_t* cr, Fn fn) {
  cairo_surface_t* s = cairo_get_target(cr);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) fn(data + y * stride + x * 4, x, y);
  }
  cairo_surface_mark_dirty(s);
}

struct Rgba {
  double r, g, b, a = 1.0;
};
Rgba Hex(std::uint32_t rgb, double alpha = 1.0);
void SetColor(cairo_t* cr, Rgba c);

// Deterministic pseudo-random numbers: the same seed gives the same pictures on every build.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next();
  double Uniform();                    // [0, 1)
  double Range(double lo, double hi);  // [lo, hi)
 private:
  std::uint32_t state_;
};

// Smooth value noise in [0, 1], tileable with the given periods (in noise cells).
double Noise2(double x, double y, int periodX, int periodY, std::uint32_t seed);
// Fractal sum of Noise2 over `octaves`, still tileable; result in about [0, 1].
double Fractal2(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed);

// A soft radial glow: colour at the centre fading to transparent at `radius`.
void Glow(cairo_t* cr, double x, double y, double radius, Rgba color);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Centred text in a bold sans with Cyrillic letters; `utf8` is UTF-8.
void CenteredText(cairo_t* cr, const std::string& utf8, double cx, double cy, double size,
                  Rgba color, bool bold = true);
void TextAt(cairo_t* cr, const std::string& utf8, double x, double baseline, double size,
            Rgba color, bool bold = true);

}  // namespace art
