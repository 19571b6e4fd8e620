// Float canvas, 3-D value noise and colour ramps for the scenery and effect pictures.
#include "fx_paint.h"

#include <algorithm>
#include <cmath>

namespace art::fx {

// Turns per-pixel arithmetic into cairo drawing. A caller fills a Canvas through Set, taking
// colours from MixColor or Ramp::At driven by noise, then PaintTo converts the pixels to cairo's
// format and blends them over the target. ClearFaint edits the target's own pixels, so it has to
// run after the drawing it should trim. Star skips the canvas and draws straight into the context.
// Noise depends on coordinates and seed alone, so a picture repeats exactly.
double Clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

double SmoothStep(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

double Mix(double a, double b, double t) {
  return a + (b - a) * t;
}

// Alpha is mixed along with the colour, and t is not clamped, so callers clamp any weight that can
// leave 0..1.
Rgba MixColor(Rgba a, Rgba b, double t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Replaces the pixel rather than blending. Channels saturate at 1, but x and y are not checked and
// must lie inside the canvas.
void Canvas::Set(int x, int y, Rgba c) {
  float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = static_cast<float>(Clamp01(c.r));
  p[1] = static_cast<float>(Clamp01(c.g));
  p[2] = static_cast<float>(Clamp01(c.b));
  p[3] = static_cast<float>(Clamp01(c.a));
}

Rgba Canvas::Get(int x, int y) const {
  const float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::PaintTo(cairo_t* cr, double x, double y, double scale) const {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int j = 0; j < height_; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(j) * stride);
    for (int i = 0; i < width_; ++i) {
      const float* p = &pixels_[(static_cast<size_t>(j) * width_ + i) * 4];
      const double a = p[3];
      auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
      };
      const std::uint32_t ab = byte(a);
      if (ab == 0) {
        row[i] = 0;
        continue;
      }
      // Cairo wants premultiplied colour. Scaling by the rounded alpha keeps each channel from
      // exceeding it: white at alpha 0.5 becomes 0x80808080.
      const double pa = ab / 255.0;
      row[i] = (ab << 24) | (byte(p[0] * pa) << 16) | (byte(p[1] * pa) << 8) | byte(p[2] * pa);
    }
  }
  // Cairo must be told that the pixels were written directly before the surface serves as a
  // source.
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  // Without padding, bilinear sampling of a scaled canvas would fade its border into transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

Rgba Ramp::At(double t) const {
  if (stops_.empty()) return {0, 0, 0, 0};
  if (t <= stops_.front().at) return stops_.front().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const Stop& a = stops_[i - 1];
      const Stop& b = stops_[i];
      return MixColor(a.color, b.color, (t - a.at) / std::max(1e-9, b.at - a.at));
    }
  }
  return stops_.back().color;
}

namespace {
// Unsigned arithmetic lets negative cells wrap predictably. Keeping 24 bits and dividing by 2^24
// gives a value in [0, 1).
double Hash3(int x, int y, int z, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(z) * 3266489917u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}
double Fade(double t) {
  return t * t * (3 - 2 * t);
}
}  // namespace

double Noise3(double x, double y, double z, std::uint32_t seed) {
  // Floor, not a plain cast, keeps cells even below zero: -0.3 belongs to cell -1 with fraction
  // 0.7.
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const int z0 = static_cast<int>(std::floor(z));
  const double fx = Fade(x - x0), fy = Fade(y - y0), fz = Fade(z - z0);
  double c[2][2][2];
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) c[k][j][i] = Hash3(x0 + i, y0 + j, z0 + k, seed);
  const double a = Mix(Mix(c[0][0][0], c[0][0][1], fx), Mix(c[0][1][0], c[0][1][1], fx), fy);
  const double b = Mix(Mix(c[1][0][0], c[1][0][1], fx), Mix(c[1][1][0], c[1][1][1], fx), fy);
  return Mix(a, b, fz);
}

// Dividing by the summed weights (0.875 for three octaves) keeps the result within 0..1; at least
// one octave is needed.
double Fractal3(double x, double y, double z, int octaves, std::uint32_t seed) {
  double sum = 0, amplitude = 0.5, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise3(x, y, z, seed + o * 131);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    z *= 2.03;
    amplitude *= 0.5;
  }
  return sum / total;
}

// An axis that is not unit length would distort the point as well as turn it. The results go to
// temporaries because each one needs all three old coordinates.
void Rotate(double& x, double& y, double& z, double ax, double ay, double az, double angle) {
  // Rodrigues' formula.
  const double c = std::cos(angle), s = std::sin(angle);
  const double dot = ax * x + ay * y + az * z;
  const double cx = ay * z - az * y, cy = az * x - ax * z, cz = ax * y - ay * x;
  const double nx = x * c + cx * s + ax * dot * (1 - c);
  const double ny = y * c + cy * s + ay * dot * (1 - c);
  const double nz = z * c + cz * s + az * dot * (1 - c);
  x = nx;
  y = ny;
  z = nz;
}

// Works on the whole surface, ignoring the context's transform and clip. Targets that are not
// image surfaces are left untouched.
void ClearFaint(cairo_t* cr, int alphaBelow) {
  cairo_surface_t* s = cairo_get_target(cr);
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // The comparison is strict: with a limit of 10, alpha 9 is cleared and 10 stays.
      if (static_cast<int>(row[x] >> 24) < alphaBelow) row[x] = 0;
    }
  }
  cairo_surface_mark_dirty(s);
}

void Star(cairo_t* cr, double x, double y, double size, Rgba color, double spikes) {
  Glow(cr, x, y, size * 3.0, {color.r, color.g, color.b, color.a * 0.35});
  if (spikes > 0) {
    // Each spike is a bar one unit thick that fades from the centre to nothing at distance
    // `spikes`.
    for (int k = 0; k < 2; ++k) {
      cairo_pattern_t* p = k == 0 ? cairo_pattern_create_linear(x - spikes, y, x + spikes, y)
                                  : cairo_pattern_create_linear(x, y - spikes, x, y + spikes);
      cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.5, color.r, color.g, color.b, color.a * 0.8);
      cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
      cairo_set_source(cr, p);
      if (k == 0)
        cairo_rectangle(cr, x - spikes, y - 0.5, 2 * spikes, 1.0);
      else
        cairo_rectangle(cr, x - 0.5, y - spikes, 1.0, 2 * spikes);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  // The core goes on last, over halo and spikes, and is pulled 60% toward white.
  cairo_set_source_rgba(cr, Mix(color.r, 1, 0.6), Mix(color.g, 1, 0.6), Mix(color.b, 1, 0.6),
                        color.a);
  cairo_arc(cr, x, y, size * 0.55, 0, 2 * M_PI);
  cairo_fill(cr);
}

}  // namespace art::fx
