// Registry, helpers and output of the picture generator.
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {
// The function-local static is built on first use, so registrars running during static
// initialisation in other source files find a live vector whatever their order.
std::vector<Picture>& MutableBook() {
  static std::vector<Picture> book;
  return book;
}

// Unsigned arithmetic wraps, so negative coordinates hash too. The low 24 bits over 2^24 give [0,
// 1).
double Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// The slope is zero at 0 and 1, so neighbouring noise cells meet without a crease.
double Smooth(double t) {
  return t * t * (3 - 2 * t);
}

// A period of 0 or less means no tiling. C++ % keeps the sign: with period 4, -1 stays -1 and is
// then lifted to 3.
int Wrap(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}
}  // namespace

Language& DrawLanguage() {
  static Language language = Language::Russian;
  return language;
}

void Register(Picture picture) {
  MutableBook().push_back(std::move(picture));
}
const std::vector<Picture>& Book() {
  return MutableBook();
}

// The first match wins. The pointer reaches into the book's vector, so a later Register may
// invalidate it.
const Picture* FindPicture(Archive archive, const std::string& name) {
  for (const Picture& p : Book()) {
    if (p.archive == archive && p.name == name) return &p;
  }
  return nullptr;
}

Rgba Hex(std::uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

void SetColor(cairo_t* cr, Rgba c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

DrawTile DoubleGlazed(DrawTile draw) {
  return [draw = std::move(draw)](cairo_t* cr, int pattern, int patterns, int w, int h) {
    draw(cr, pattern, patterns, w, h);
    ForEachTexel(cr, [](unsigned char* px, int, int) {
      // Premultiplied: colour and coverage alike scale by (2 - a).
      const unsigned scale = 510 - px[3];
      // Alpha 128 gives scale 382 and becomes 192, while 0 and 255 stay put. The scale is taken
      // beforehand because this loop overwrites px[3].
      for (int i = 0; i < 4; ++i) px[i] = static_cast<unsigned char>((px[i] * scale + 127) / 255);
    });
  };
}

// Xorshift: a nonzero state never reaches zero, and zero would repeat forever, hence the
// constructor's replacement of seed 0.
std::uint32_t Random::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}
double Random::Uniform() {
  return (Next() & 0xFFFFFF) / static_cast<double>(0x1000000);
}
double Random::Range(double lo, double hi) {
  return lo + (hi - lo) * Uniform();
}

// Corners are wrapped before hashing, so with periodX 4, x = 3.5 blends columns 3 and 0 and the
// edges match.
double Noise2(double x, double y, int periodX, int periodY, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = Smooth(x - x0);
  const double fy = Smooth(y - y0);
  const double a = Hash(Wrap(x0, periodX), Wrap(y0, periodY), seed);
  const double b = Hash(Wrap(x0 + 1, periodX), Wrap(y0, periodY), seed);
  const double c = Hash(Wrap(x0, periodX), Wrap(y0 + 1, periodY), seed);
  const double d = Hash(Wrap(x0 + 1, periodX), Wrap(y0 + 1, periodY), seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Periods double with the coordinates, so each octave still tiles. Needs at least one octave, as
// the sum is divided by the total amplitude (0.875 for three).
double Fractal2(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise2(x, y, periodX, periodY, seed + o * 101);
    total += amplitude;
    x *= 2;
    y *= 2;
    periodX *= 2;
    periodY *= 2;
    amplitude *= 0.5;
  }
  return sum / total;
}

void Glow(cairo_t* cr, double x, double y, double radius, Rgba color) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, color.a);
  cairo_pattern_add_color_stop_rgba(p, 0.4, color.r, color.g, color.b, color.a * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  // The context holds its own reference to the source, so this drops only ours.
  cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 40 by 10 box asked for radius 8 gets 5.
  r = std::min(r, std::min(w, h) / 2);
  // Without this, cairo would draw a line from the current point to the first arc. The finished
  // path is left for the caller to fill or stroke.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void TextAt(cairo_t* cr, const std::string& utf8, double x, double baseline, double size,
            Rgba color, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  SetColor(cr, color);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, utf8.c_str());
}

void CenteredText(cairo_t* cr, const std::string& utf8, double cx, double cy, double size,
                  Rgba color, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  // Extents depend on the font and size selected above, which must match those TextAt selects.
  cairo_text_extents(cr, utf8.c_str(), &e);
  // Bearings run from the origin to the ink, so the ink itself is centred: height 10, y_bearing
  // -10 and cy 50 put the baseline at 55.
  TextAt(cr, utf8, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing, size, color,
         bold);
}

}  // namespace art
