// Prizes: glass orbs with a clear icon (twin shot, plasma ball, fast laser, shield, heart for
// health, a ship for an extra life) whose glow pulses and whose rim glint circles once over the
// nine patterns; and money as cut crystals of three sizes and colours that turn about their
// upright axis. The play archive holds them under their prize names (priz1..priz3 are also the
// HUD's weapon icons); the menu's help page shows the same pictures, larger, as priz1..priz6
// (weapons 1..3, shield, repair, life) and a crystal as priz7.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Art.h"
#include "fx_paint.h"

namespace art {
namespace {

using fx::Mix;
using fx::MixColor;

constexpr int kOrbTile = 44;
constexpr int kGemTile = 40;
// The help page leaves a 56-px pad for each icon.
constexpr int kHelpTile = 56;

using Icon = std::function<void(cairo_t*, double pulse)>;

void Capsule(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x - w / 2, y - h / 2, w, h, w / 2);
}

void FillGradientV(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void Outline(cairo_t* cr, Rgba c, double width) {
  SetColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Icons are drawn about (0, 0) in a box of about ±10 px.
void TwinShotIcon(cairo_t* cr, double) {
  for (double x : {-4.5, 4.5}) {
    Glow(cr, x, -1, 7, Rgba{0.4, 0.9, 1.0, 0.6});
    Capsule(cr, x, -1, 4.2, 16);
    FillGradientV(cr, -9, 7, Hex(0xffffff), Hex(0x4fe3ff));
    Outline(cr, Hex(0x0a4a6a), 0.8);
    // Exhaust streaks under each bolt.
    cairo_set_source_rgba(cr, 0.5, 0.95, 1.0, 0.7);
    cairo_rectangle(cr, x - 0.6, 7.5, 1.2, 4);
    cairo_fill(cr);
  }
}

void PlasmaIcon(cairo_t* cr, double pulse) {
  Glow(cr, 0, 0, 11 + pulse, Rgba{0.85, 0.4, 1.0, 0.8});
  cairo_pattern_t* p = cairo_pattern_create_radial(-2, -2, 0.5, 0, 0, 7);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 1.0, 0.7, 1.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.65, 0.15, 0.9);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Plasma filaments round the ball.
  cairo_set_line_width(cr, 0.9);
  cairo_set_source_rgba(cr, 1, 0.85, 1, 0.8);
  for (int i = 0; i < 3; ++i) {
    const double a = i * 2.1 + pulse;
    cairo_arc(cr, 0, 0, 9, a, a + 1.0);
    cairo_stroke(cr);
  }
}

void LaserIcon(cairo_t* cr, double) {
  // A long thin bolt with speed lines.
  Glow(cr, 0, 0, 10, Rgba{0.4, 1.0, 0.5, 0.6});
  cairo_save(cr);
  cairo_rotate(cr, -M_PI / 4);
  Capsule(cr, 0, 0, 3.4, 22);
  FillGradientV(cr, -11, 11, Hex(0xffffff), Hex(0x3aff7a));
  Outline(cr, Hex(0x0a5a2a), 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 0.7, 1.0, 0.75, 0.85);
  cairo_set_line_width(cr, 1.1);
  for (double x : {-5.0, 5.0}) {
    cairo_move_to(cr, x, 1);
    cairo_line_to(cr, x, 9);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, -8.5, 6);
  cairo_line_to(cr, -8.5, 10);
  cairo_move_to(cr, 8.5, 6);
  cairo_line_to(cr, 8.5, 10);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ShieldIcon(cairo_t* cr, double) {
  cairo_move_to(cr, 0, -10.5);
  cairo_curve_to(cr, 4, -8, 7, -8, 9, -8);
  cairo_curve_to(cr, 9, 1, 6, 7, 0, 11);
  cairo_curve_to(cr, -6, 7, -9, 1, -9, -8);
  cairo_curve_to(cr, -7, -8, -4, -8, 0, -10.5);
  cairo_close_path(cr);
  FillGradientV(cr, -10, 11, Hex(0xcfe8ff), Hex(0x2a6ad0));
  Outline(cr, Hex(0xffffff, 0.9), 1.2);
  // A bright chevron across the crest.
  cairo_move_to(cr, -5, -2);
  cairo_line_to(cr, 0, 2.5);
  cairo_line_to(cr, 5, -2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Outline(cr, Hex(0xffffff), 2.0);
}

void HeartPath(cairo_t* cr) {
  cairo_move_to(cr, 0, 9.5);
  cairo_curve_to(cr, -5, 5.5, -10, 1.5, -10, -3);
  cairo_curve_to(cr, -10, -7.5, -5, -9.5, 0, -5);
  cairo_curve_to(cr, 5, -9.5, 10, -7.5, 10, -3);
  cairo_curve_to(cr, 10, 1.5, 5, 5.5, 0, 9.5);
  cairo_close_path(cr);
}

void HeartIcon(cairo_t* cr, double) {
  HeartPath(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(-4, -4, 1, 0, 0, 12);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.75, 0.78);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.18, 0.28);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.02, 0.1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Outline(cr, Hex(0x4a0010), 0.9);
  // A small white cross: it heals.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_rectangle(cr, -1.2, -3.5, 2.4, 7);
  cairo_rectangle(cr, -3.5, -1.2, 7, 2.4);
  cairo_fill(cr);
}

void LifeIcon(cairo_t* cr, double) {
  // A small fighter seen from above, and "+1".
  cairo_save(cr);
  cairo_translate(cr, -2.5, -0.5);
  cairo_scale(cr, 0.85, 0.85);
  cairo_move_to(cr, 0, -10);
  cairo_line_to(cr, 2.2, -3);
  cairo_line_to(cr, 8, 3);
  cairo_line_to(cr, 8, 6);
  cairo_line_to(cr, 2.5, 4.5);
  cairo_line_to(cr, 1.8, 8.5);
  cairo_line_to(cr, -1.8, 8.5);
  cairo_line_to(cr, -2.5, 4.5);
  cairo_line_to(cr, -8, 6);
  cairo_line_to(cr, -8, 3);
  cairo_line_to(cr, -2.2, -3);
  cairo_close_path(cr);
  FillGradientV(cr, -10, 9, Hex(0xf4f8fc), Hex(0x8a98a8));
  Outline(cr, Hex(0x2a3440), 0.8);
  cairo_set_source_rgb(cr, 0.3, 0.9, 1.0);
  cairo_arc(cr, 0, -3, 1.3, 0, 2 * M_PI);
  cairo_fill(cr);
  Glow(cr, 0, 9.5, 3, Hex(0xff8a1f, 0.9));
  cairo_restore(cr);
  TextAt(cr, "+1", 2.0, 9.5, 8, Hex(0xffe680));
}

struct Orb {
  Rgba theme;  // rim and glow
  Rgba deep;   // glass body
  Icon icon;
};

void DrawOrb(cairo_t* cr, const Orb& orb, int pattern, int patterns, int size) {
  const double phase = 2 * M_PI * pattern / patterns;
  const double wave = std::sin(phase);
  const double c = size / 2.0, r = size * 0.38;
  Rgba glow = orb.theme;
  glow.a = 0.42 + 0.22 * wave;
  Glow(cr, c, c, size * (0.47 + 0.03 * wave), glow);
  // Glass body.
  cairo_pattern_t* body = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.1, c, c, r);
  const Rgba lit = MixColor(orb.deep, orb.theme, 0.55);
  cairo_pattern_add_color_stop_rgba(body, 0, lit.r, lit.g, lit.b, 0.95);
  cairo_pattern_add_color_stop_rgba(body, 0.7, orb.deep.r, orb.deep.g, orb.deep.b, 0.92);
  cairo_pattern_add_color_stop_rgba(body, 1, orb.deep.r * 0.6, orb.deep.g * 0.6, orb.deep.b * 0.6,
                                    0.95);
  cairo_set_source(cr, body);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Rim, brighter on the side of the glint.
  cairo_set_line_width(cr, 1.8);
  SetColor(cr, MixColor(orb.theme, Rgba{1, 1, 1, 1}, 0.15));
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, c, c);
  const double s = 1.0 + 0.07 * wave;
  cairo_scale(cr, s, s);
  orb.icon(cr, wave);
  cairo_restore(cr);
  // Glass highlight.
  cairo_save(cr);
  cairo_translate(cr, c - r * 0.35, c - r * 0.5);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, r * 0.45, r * 0.22);
  cairo_pattern_t* hl = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(hl, 1, 1, 1, 1, 0);
  cairo_set_source(cr, hl);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(hl);
  cairo_restore(cr);
  // The glint runs once round the rim per loop.
  fx::Star(cr, c + std::cos(phase - M_PI / 2) * r, c + std::sin(phase - M_PI / 2) * r, 1.3,
           Rgba{1, 1, 1, 0.95}, 5);
  fx::ClearFaint(cr, 8);
}

const Orb& OrbOf(int index) {
  static const Orb orbs[] = {
      {Hex(0x3fd0ff), Hex(0x08263e), TwinShotIcon}, {Hex(0xc45aff), Hex(0x240a3a), PlasmaIcon},
      {Hex(0x4aff7a), Hex(0x06301a), LaserIcon},    {Hex(0x4f9fff), Hex(0x0a1c40), ShieldIcon},
      {Hex(0xff4a6a), Hex(0x3a0814), HeartIcon},    {Hex(0xffd34d), Hex(0x3a2a06), LifeIcon},
  };
  return orbs[index];
}

struct Gem {
  Rgba dark, mid, light;
  double scale;
};

const Gem kGems[] = {
    {Hex(0x06401e), Hex(0x22c060), Hex(0xb0ffd0), 0.82},  // emerald, the smallest
    {Hex(0x0a1a60), Hex(0x3a6aff), Hex(0xc0d8ff), 0.91},  // sapphire
    {Hex(0x500a2a), Hex(0xff3a7a), Hex(0xffc0e0), 1.0},   // ruby, the largest
};

struct Plane {
  double nx, ny, nz, d;
};

// A cut crystal (hexagonal crown, girdle and pavilion) turned `spin` radians about its upright
// axis and tipped toward the viewer; one sixth of a turn brings it back to its first look.
std::vector<Plane> GemPlanes(double spin) {
  std::vector<Plane> planes;
  const double tip = 0.35;
  auto add = [&](double elevation, double azimuth, double d) {
    double x = std::cos(elevation) * std::sin(azimuth), y = -std::sin(elevation);
    double z = std::cos(elevation) * std::cos(azimuth);
    // Tip the top toward the viewer.
    const double y2 = y * std::cos(tip) - z * std::sin(tip);
    const double z2 = y * std::sin(tip) + z * std::cos(tip);
    planes.push_back({x, y2, z2, d});
  };
  for (int k = 0; k < 6; ++k) {
    const double a = spin + k * M_PI / 3;
    add(0.0, a, 0.62);             // girdle
    add(0.75, a + M_PI / 6, 0.6);  // crown
    add(-0.62, a, 0.56);           // pavilion
  }
  add(M_PI / 2, 0, 0.45);  // table
  return planes;
}

void DrawGem(cairo_t* cr, const Gem& g, int pattern, int patterns, int size) {
  const double spin = (M_PI / 3) * pattern / patterns;
  const std::vector<Plane> planes = GemPlanes(spin);
  const double unit = size * 0.56 * g.scale;
  // The pavilion reaches further down than the crown up: lift the centre.
  const double c = size / 2.0, cy = c - 0.2 * unit;
  const double lx = -0.5, ly = -0.6, lz = 0.62;
  Glow(cr, c, c, size * 0.5, Rgba{g.mid.r, g.mid.g, g.mid.b, 0.35});
  fx::Canvas canvas(size, size);
  const int ss = 3;  // supersampling per axis
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, gr = 0, b = 0, cover = 0;
      for (int sy = 0; sy < ss; ++sy) {
        for (int sx = 0; sx < ss; ++sx) {
          const double px = (x + (sx + 0.5) / ss - c) / unit;
          const double py = (y + (sy + 0.5) / ss - cy) / unit;
          // The body is the intersection of half-spaces n·p <= d. Planes facing away bound the
          // ray from behind; those facing the viewer bound it from the front.
          double behind = -1e9;
          bool inside = true;
          for (const Plane& p : planes) {
            const double rest = p.d - p.nx * px - p.ny * py;
            if (std::fabs(p.nz) < 1e-6) {
              if (rest < 0) inside = false;
            } else if (p.nz < 0) {
              behind = std::max(behind, rest / p.nz);
            }
          }
          // The nearest front-facing plane is the visible face; the runner-up tells the edges.
          const Plane* face = nullptr;
          double zf = 1e9, second = 1e9;
          for (const Plane& p : planes) {
            if (p.nz <= 1e-6) continue;
            const double z = (p.d - p.nx * px - p.ny * py) / p.nz;
            if (z < zf) {
              second = zf;
              zf = z;
              face = &p;
            } else if (z < second) {
              second = z;
            }
          }
          if (!inside || face == nullptr || zf < behind) continue;
          const double diffuse = std::max(0.0, face->nx * lx + face->ny * ly + face->nz * lz);
          const double hx = lx, hy = ly, hz = lz + 1, hn = std::sqrt(hx * hx + hy * hy + hz * hz);
          const double spec =
              std::pow(std::max(0.0, (face->nx * hx + face->ny * hy + face->nz * hz) / hn), 24.0);
          // Facet edges catch the light.
          const double edge = 1 - fx::SmoothStep(0.0, 0.05, second - zf);
          Rgba col = MixColor(g.dark, g.mid, fx::Clamp01(0.15 + diffuse * 1.1));
          col = MixColor(col, g.light, fx::Clamp01(spec * 1.3 + edge * 0.45));
          r += col.r;
          gr += col.g;
          b += col.b;
          cover += 1;
        }
      }
      if (cover == 0) continue;
      canvas.Set(x, y, Rgba{r / cover, gr / cover, b / cover, cover / (ss * ss)});
    }
  }
  canvas.PaintTo(cr);
  // A sparkle that moves across the crown as it turns.
  const double s = std::sin(M_PI * pattern / patterns);
  fx::Star(cr, c - unit * 0.25 + unit * 0.4 * s, cy - unit * 0.35, 1.2, Rgba{1, 1, 1, 0.9},
           5 + 3 * s);
  fx::ClearFaint(cr, 8);
}

struct Registrations {
  Registrations() {
    const char* playOrbs[] = {"priz1", "priz2", "priz3", "prizshield", "heart", "prizlife"};
    for (int i = 0; i < 6; ++i) {
      auto draw = [i](cairo_t* cr, int p, int n, int w, int) {
        // Icons are designed for the play size; larger tiles scale the whole drawing.
        const double s = w / static_cast<double>(kOrbTile);
        cairo_scale(cr, s, s);
        DrawOrb(cr, OrbOf(i), p, n, kOrbTile);
      };
      Register(Picture{Archive::Play, playOrbs[i], kOrbTile, kOrbTile, 9, draw});
      Register(
          Picture{Archive::Menu, "priz" + std::to_string(i + 1), kHelpTile, kHelpTile, 9, draw});
    }
    for (int v = 0; v < 3; ++v) {
      Register(
          Picture{Archive::Play, "money" + std::to_string(v + 1), kGemTile, kGemTile, 7,
                  [v](cairo_t* cr, int p, int n, int w, int) { DrawGem(cr, kGems[v], p, n, w); }});
    }
    Register(
        Picture{Archive::Menu, "priz7", kHelpTile, kHelpTile, 6,
                [](cairo_t* cr, int p, int n, int w, int) { DrawGem(cr, kGems[0], p, n, w); }});
  }
};
const Registrations kRegistrations;

}  // namespace
}  // namespace art
