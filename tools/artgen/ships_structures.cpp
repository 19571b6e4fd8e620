// Building blocks of the armoured structures, and the cannon that sits in their sockets.
#include "ships_structures.h"

#include <algorithm>
#include <cmath>

#include "ships_common.h"

namespace art::ships {

namespace {
// Shared by the hazard ring, warm windows, landing pad and beacons, so a change here recolours
// them all.
const Rgba kAmber = Hex(0xffd34d);
const Rgba kCrimson = Hex(0xc0283c);

// Builds a fresh generator for every (seed, i) pair, so a value depends on nothing but those two
// numbers, not on how many calls came before. WindowRow and LandingPad rely on this to keep each
// lamp's roll fixed while damage changes. The unsigned arithmetic may wrap, which is well defined.
double Hash01(std::uint32_t seed, int i) {
  Random r = Rng(seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u + 17);
  r.Next();
  return r.Uniform();
}
}  // namespace

// Expects the shape as the current path and uses it up. The box (x0, y0)-(x1, y1) only spans the
// gradient and the scatter of details; the path does the cutting. plate must be positive or the
// tiling loops never advance, and above about 3.4 so that the size ranges of the small details
// stay ascending.
void ArmourDeck(cairo_t* cr, Rgba base, double x0, double y0, double x1, double y1, double plate,
                std::uint32_t seed) {
  cairo_save(cr);
  SourceLinear(cr, x0, y0, x1, y1, {{0, Shade(base, 1.25)}, {0.5, base}, {1, Shade(base, 0.62)}});
  cairo_fill_preserve(cr);
  // cairo_clip empties the current path, so the outline is copied first for the two rim strokes at
  // the end.
  cairo_path_t* outline = cairo_copy_path(cr);
  cairo_clip(cr);
  // Plates of different tone and length with faint seams, and small hatches and strips that
  // break up large areas.
  Random rnd = Rng(seed);
  // Rows start one plate early and run past the far edge; the clip trims the surplus. With plate
  // 10 and a box from 0 to 100, rows lie at -10, 0, ... 100. All draws come from one stream, so an
  // extra draw anywhere here changes every plate and detail after it.
  for (double y = y0 - plate; y < y1 + plate; y += plate) {
    // Each row starts up to two plates left of the box, so the seams of neighbouring rows do not
    // line up.
    for (double x = x0 - rnd.Range(0, plate * 2); x < x1 + plate;) {
      const double len = plate * rnd.Range(1.0, 2.6);
      const double tone = rnd.Range(-0.07, 0.07);
      cairo_rectangle(cr, x, y, len, plate);
      // The sign of tone picks white or black and its size is the opacity: 0.03 lightens the plate
      // by 3 %, -0.05 darkens it by 5 %.
      cairo_set_source_rgba(cr, tone > 0 ? 1 : 0, tone > 0 ? 1 : 0, tone > 0 ? 1 : 0,
                            std::fabs(tone));
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.05, 0.06, 0.08, 0.22);
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
      x += len;
    }
  }
  // One detail per five plate areas: a 200 x 100 box with plate 10 gives 20000 / 500 = 40.
  const int greebles = static_cast<int>((x1 - x0) * (y1 - y0) / (plate * plate * 5));
  for (int i = 0; i < greebles; ++i) {
    const double gx = rnd.Range(x0, x1), gy = rnd.Range(y0, y1);
    const double gw = rnd.Range(2.5, plate * 0.8), gh = rnd.Range(1.5, plate * 0.45);
    const double kind = rnd.Uniform();
    // Half of the details are rectangular hatches, a quarter round ports and a quarter light
    // strips.
    if (kind < 0.5) {
      cairo_rectangle(cr, gx, gy, gw, gh);
      cairo_set_source_rgba(cr, 0.04, 0.05, 0.06, 0.35);
      cairo_fill(cr);
      // A light line just under the dark hatch catches the light on its lower lip and makes it
      // look sunk.
      cairo_move_to(cr, gx, gy + gh + 0.4);
      cairo_line_to(cr, gx + gw, gy + gh + 0.4);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
    } else if (kind < 0.75) {
      cairo_arc(cr, gx, gy, gh * 0.7, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.04, 0.05, 0.06, 0.3);
      cairo_fill(cr);
    } else {
      cairo_rectangle(cr, gx, gy, gw * 1.5, 1.2);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
      cairo_fill(cr);
    }
  }
  // The rim strokes straddle the outline, so the clip would cut off their outer half. The caller's
  // own clip returns with cairo_restore.
  cairo_reset_clip(cr);
  // Bevel: light upper-left rim, dark lower-right edge.
  cairo_new_path(cr);
  cairo_append_path(cr, outline);
  cairo_set_source_rgba(cr, 0.06, 0.07, 0.09, 1);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // Shifted by 0.8 both ways, the thin light line falls mostly just inside the dark rim along the
  // upper and left edges.
  cairo_translate(cr, 0.8, 0.8);
  cairo_append_path(cr, outline);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_path_destroy(outline);
  cairo_restore(cr);
}

// The offset works because the copy holds user-space points: appended after the translate, they
// land moved by (dx, dy). Points already in the current path would not follow a later translate,
// hence the copy and the new path.
void PathShadow(cairo_t* cr, double dx, double dy, double alpha) {
  cairo_save(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_translate(cr, dx, dy);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, alpha);
  cairo_fill(cr);
  cairo_path_destroy(path);
  cairo_restore(cr);
}

void Bastion(cairo_t* cr, Point p, double r, Rgba base) {
  cairo_new_path(cr);
  cairo_arc(cr, p.x + 2.5, p.y + 3, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.45);
  cairo_fill(cr);
  cairo_new_path(cr);
  // Octagonal tower.
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 degrees puts flat sides, not corners, towards the axes. The first
    // cairo_line_to acts as a move because the path is empty.
    const double a = M_PI / 8 + i * M_PI / 4;
    cairo_line_to(cr, p.x + std::cos(a) * r, p.y + std::sin(a) * r);
  }
  cairo_close_path(cr);
  SourceLinear(cr, p.x - r, p.y - r, p.x + r, p.y + r,
               {{0, Shade(base, 1.35)}, {0.5, base}, {1, Shade(base, 0.55)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.06, 0.07, 0.09, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    // Beacons sit at the middle of the flats, which are only 0.924 r from the centre. At r = 20
    // the flat is at 18.5 and the beacon at 17.5; beyond r of about 32 the beacons would leave the
    // tower.
    const double a = i * M_PI / 4;
    Beacon(cr, p.x + std::cos(a) * (r - 2.5), p.y + std::sin(a) * (r - 2.5), 0.6,
           i % 2 ? Rgba{0.9, 0.92, 1, 0.6} : kAmber);
  }
  // Drawn last, over the tower. The socket does not scale with r, and at r = 16 the beacons would
  // already sit on its 13.5 px outer edge.
  Socket(cr, p);
}

// All radii are fixed, so every socket has the same size whatever carries it.
void Socket(cairo_t* cr, Point p) {
  // Hazard ring.
  for (int i = 0; i < 16; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, p.x, p.y, 13.5, i * M_PI / 8, (i + 1) * M_PI / 8);
    // The inner arc runs backwards to close a ring segment of 22.5 degrees: segment 0 goes out
    // from 0 to 22.5 and returns from 22.5 to 0.
    cairo_arc_negative(cr, p.x, p.y, 11.5, (i + 1) * M_PI / 8, i * M_PI / 8);
    cairo_close_path(cr);
    SetColor(cr, i % 2 ? Hex(0x1a1a1a) : Shade(kAmber, 0.85));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, 13.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, 11.5, 0, 2 * M_PI);
  SourceRadial(cr, p.x - 2, p.y - 2, 12,
               {{0, Hex(0x3a3f48)}, {0.7, Hex(0x1a1d22)}, {1, Hex(0x0a0b0d)}});
  cairo_fill(cr);
  // Turntable rail.
  cairo_arc(cr, p.x, p.y, 8.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.55, 0.58, 0.62, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void WindowRow(cairo_t* cr, double x, double y, int count, double dx, double dy, double w, double h,
               double damage, std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const double wx = x + i * dx, wy = y + i * dy;
    const double roll = Hash01(seed, i);
    // About 15 % of the windows are dark even without damage, and about 15 % stay lit at full
    // damage. A window's roll never changes, so one that goes out stays out as damage rises: a
    // roll of 0.3 is lit at damage 0.3 (limit 0.255) and dark at 0.4 (limit 0.34).
    const bool lit = roll > 0.15 && roll > damage * 0.85;
    cairo_rectangle(cr, wx, wy, w, h);
    if (lit) {
      // The tint needs its own roll. Reusing the first one would tie colour to survival, since lit
      // windows have rolls above 0.15 and the lowest of them go out first.
      const bool cool = Hash01(seed + 7, i) < 0.2;
      const Rgba c = cool ? Rgba{0.75, 0.92, 1, 1} : Mix(kAmber, Rgba{1, 0.97, 0.85, 1}, 0.35);
      SetColor(cr, c);
      cairo_fill(cr);
      Glow(cr, wx + w / 2, wy + h / 2, std::max(w, h) * 1.3, Rgba{c.r, c.g, c.b, 0.25});
    } else {
      cairo_set_source_rgba(cr, 0.08, 0.09, 0.12, 1);
      cairo_fill(cr);
    }
  }
}

void Tank(cairo_t* cr, Point p, double r, Rgba color) {
  cairo_new_path(cr);
  cairo_arc(cr, p.x + 2, p.y + 2.5, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.4);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
  // The highlight is off centre to the upper left, which makes the disc read as a dome.
  SourceRadial(cr, p.x - r * 0.35, p.y - r * 0.35, r * 1.4,
               {{0, Shade(color, 1.6)}, {0.45, color}, {1, Shade(color, 0.35)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 0.9);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_arc(cr, p.x, p.y, r * 0.55, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  // Still uses the 0.8 line width set for the rim.
  cairo_stroke(cr);
}

// angle turns only the feed arms; shadow and shading stay put so that the light keeps one
// direction.
void Dish(cairo_t* cr, Point p, double r, double angle) {
  cairo_new_path(cr);
  cairo_arc(cr, p.x + 2, p.y + 3, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.4);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
  // The bright spot lies to the lower right, opposite to the one on a tank, so the disc reads as
  // hollow.
  SourceRadial(cr, p.x + r * 0.3, p.y + r * 0.3, r * 1.3,
               {{0, Hex(0xe8ecf0)}, {0.6, Hex(0xa8b0b8)}, {1, Hex(0x505860)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.3, 0.33, 0.36, 0.6);
  cairo_set_line_width(cr, 0.6);
  for (double k : {0.4, 0.7}) {
    cairo_arc(cr, p.x, p.y, r * k, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  // Feed arms and the horn.
  cairo_set_source_rgba(cr, 0.2, 0.2, 0.24, 1);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 3; ++i) {
    const double a = angle + i * 2 * M_PI / 3;
    cairo_move_to(cr, p.x + std::cos(a) * r * 0.9, p.y + std::sin(a) * r * 0.9);
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_stroke(cr);
  Beacon(cr, p.x, p.y, 1.4, Rgba{1, 0.25, 0.2, 1});
}

void LandingPad(cairo_t* cr, Point p, double r, double damage) {
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
  SourceRadial(cr, p.x, p.y, r, {{0, Hex(0x3c424a)}, {1, Hex(0x262a30)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.06, 0.07, 0.09, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, p.x, p.y, r * 0.72, 0, 2 * M_PI);
  SetColor(cr, Rgba{kAmber.r, kAmber.g, kAmber.b, 0.85});
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Approach chevron.
  cairo_move_to(cr, p.x - r * 0.35, p.y + r * 0.2);
  cairo_line_to(cr, p.x, p.y - r * 0.3);
  cairo_line_to(cr, p.x + r * 0.35, p.y + r * 0.2);
  cairo_set_source_rgba(cr, 0.92, 0.94, 0.96, 0.85);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    // The seed is fixed, so every pad loses the same lights at the same damage, and a light once
    // out stays out at higher damage.
    if (Hash01(901, i) < damage) continue;
    const double a = i * M_PI / 6;
    // Lights stand 30 degrees apart; numbers 0, 3, 6 and 9, on the axes, are amber.
    Beacon(cr, p.x + std::cos(a) * (r - 3), p.y + std::sin(a) * (r - 3), 0.7,
           i % 3 ? Rgba{0.5, 0.95, 1, 1} : kAmber);
  }
}

void Vents(cairo_t* cr, double x, double y, double w, double h, int slats) {
  RoundedRect(cr, x, y, w, h, 1.5);
  cairo_set_source_rgba(cr, 0.1, 0.11, 0.13, 1);
  cairo_fill(cr);
  for (int i = 0; i < slats; ++i) {
    // Slats sit at the middle of equal shares of the height less a 1 px margin: h = 12 with 4
    // slats gives offsets 2.25, 4.75, 7.25 and 9.75. With no slats only the plate is drawn.
    const double sy = y + 1 + (h - 2) * (i + 0.5) / slats;
    cairo_move_to(cr, x + 1.2, sy);
    cairo_line_to(cr, x + w - 1.2, sy);
  }
  cairo_set_source_rgba(cr, 0.55, 0.58, 0.62, 0.7);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void Walkway(cairo_t* cr, Point a, Point b, double width, Rgba base) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  // (nx, ny) is the normal scaled to half the width: from (0, 0) to (80, 0) with width 10 it is
  // (0, 5). The ends must differ, because len divides here.
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  Poly(cr, {a.x + nx, a.y + ny, b.x + nx, b.y + ny, b.x - nx, b.y - ny, a.x - nx, a.y - ny});
  PathShadow(cr, 3, 4, 0.4);
  SourceLinear(cr, a.x + nx, a.y + ny, a.x - nx, a.y - ny,
               {{0, Shade(base, 1.2)}, {0.5, base}, {1, Shade(base, 0.6)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.06, 0.07, 0.09, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Cross ribs and a lit strip down the middle.
  for (double t = 0.1; t < 1; t += 8 / len) {
    // t is a fraction of the length, so a step of 8 / len spaces the ribs 8 px apart, the first at
    // a tenth of the way. The factor 0.9 leaves a margin at both sides.
    cairo_move_to(cr, a.x + dx * t + nx * 0.9, a.y + dy * t + ny * 0.9);
    cairo_line_to(cr, a.x + dx * t - nx * 0.9, a.y + dy * t - ny * 0.9);
  }
  cairo_set_source_rgba(cr, 0.05, 0.06, 0.08, 0.4);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_set_source_rgba(cr, 0.5, 0.95, 1, 0.35);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// Reads the picture back to find solid places, so call it after the structure is drawn, on an
// image surface. last must not be zero.
void BattleDamage(cairo_t* cr, int stage, int last, std::uint32_t seed,
                  const std::vector<Point>& keepClear, double markScale) {
  if (stage <= 0) return;
  // Candidate spots on solid structure, away from the turret sockets; the same list for
  // every stage so that damage only grows.
  cairo_surface_t* s = cairo_get_target(cr);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  std::vector<Point> spots;
  Random pick = Rng(seed);
  // The limit on tries ends the search on small or sparse pictures, which may yield fewer than 48
  // spots.
  for (int tries = 0; tries < 4000 && spots.size() < 48; ++tries) {
    const Point p{pick.Range(6, w - 6), pick.Range(6, h - 6)};
    // Rejects empty and translucent texels, such as soft edges and shadows lying on nothing.
    if (AlphaAt(cr, p.x, p.y) < 250) continue;
    bool clear = true;
    // Distances are between centres: 17 px from a socket, whose ring reaches 13.5, and 9 px
    // between spots.
    for (const Point& k : keepClear) clear = clear && std::hypot(p.x - k.x, p.y - k.y) > 17;
    for (const Point& k : spots) clear = clear && std::hypot(p.x - k.x, p.y - k.y) > 9;
    if (clear) spots.push_back(p);
  }
  const double f = static_cast<double>(stage) / last;
  const int n = static_cast<int>(spots.size());
  // With last = 3, stages 1 to 3 give 11, 17 and 24 scorches, 1, 4 and 7 breaches, and 2, 4 and 7
  // fires. The squared terms hold the heavy damage back for late stages; min keeps the indexes
  // within the list.
  const int scorches = std::min(n, static_cast<int>(std::lround(4 + 20 * f)));
  const int breaches = std::min(n, static_cast<int>(std::lround(6 * f * f + (stage > 1 ? 1 : 0))));
  const int fires = std::min(n, static_cast<int>(std::lround(1 + 6 * f * f)));
  for (int i = 0; i < scorches; ++i) {
    // Each mark has a generator seeded by its own index, so its size does not depend on how many
    // marks the stage has.
    Random r = Rng(seed + 100 + i);
    Scorch(cr, spots[i].x, spots[i].y, markScale * r.Range(7, 14), r);
  }
  for (int i = 0; i < breaches; ++i) {
    Random r = Rng(seed + 200 + i);
    // Breaches take spots from the end of the list while scorches take them from the start. With
    // 48 spots, 24 scorches use 0 to 23 and 7 breaches use 47 down to 41.
    const Point& p = spots[n - 1 - i];
    Breach(cr, p.x, p.y, markScale * r.Range(4, 8), r);
  }
  // Smoke drifts over the worst of it.
  if (stage >= 2) {
    cairo_save(cr);
    // ATOP paints only where the picture already has coverage, so smoke never spills onto the
    // transparent background.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    for (int i = 0; i < breaches; ++i) {
      const Point& p = spots[n - 1 - i];
      FillEllipse(cr, p.x + 8, p.y + 6, 16 * markScale, 11 * markScale,
                  {{0, Rgba{0.12, 0.12, 0.13, 0.55}}, {1, Rgba{0.2, 0.2, 0.22, 0}}});
    }
    cairo_restore(cr);
  }
  for (int i = 0; i < fires; ++i) {
    Random r = Rng(seed + 300 + i);
    // Fires start in the middle of the list and step by five, wrapping round: with 48 spots they
    // take 24, 29, 34, 39, 44, 1 and 6.
    const Point& p = spots[(n / 2 + i * 5) % n];
    Flames(cr, p.x, p.y, markScale * r.Range(5, 9), r.Uniform());
  }
  for (int i = 0; i < stage * 2; ++i) {
    const Point& p = spots[(i * 7 + 3) % n];
    Spark(cr, p.x + 3, p.y - 2, 2.2);
  }
}

namespace {

// The cannon: an armoured turret with one barrel; wear 0..3 adds scorches, a dent, a split
// barrel and finally a burning breach.
void DrawFortCannon(cairo_t* cr, int wear, int, int w, int h) {
  // Everything is placed from the tile's centre, the point the turret turns about. The offsets do
  // not scale; the muzzles end at 15.8 of the 16 px half width.
  const double cx = w / 2.0, cy = h / 2.0;
  // Twin barrels to +X with muzzle brakes.
  for (double off : {-2.6, 2.6}) {
    // The barrels go first so that the hull, whose front is at cx + 8, covers their roots.
    RoundedRect(cr, cx + 2, cy + off - 1.9, 12.5, 3.8, 1);
    SourceLinear(cr, 0, cy + off - 1.9, 0, cy + off + 1.9,
                 {{0, Hex(0xa8b0ba)}, {0.45, Hex(0x5a626c)}, {1, Hex(0x22262c)}});
    cairo_fill(cr);
    RoundedRect(cr, cx + 12.6, cy + off - 2.5, 3.2, 5, 0.8);
    SourceLinear(cr, 0, cy + off - 2.5, 0, cy + off + 2.5,
                 {{0, Hex(0xc0c8d2)}, {0.5, Hex(0x606872)}, {1, Hex(0x20242a)}});
    cairo_fill(cr);
    cairo_rectangle(cr, cx + 15, cy + off - 0.8, 0.8, 1.6);
    cairo_set_source_rgba(cr, 0.02, 0.02, 0.03, 1);
    cairo_fill(cr);
  }
  // Turret body: a rounded hull longer at the back, a crimson band and a hatch.
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 8, cy - 5);
  cairo_line_to(cr, cx + 8, cy + 5);
  cairo_line_to(cr, cx + 3, cy + 9.5);
  cairo_line_to(cr, cx - 8, cy + 9.5);
  // Angles grow from 90 to 270 degrees through 180, so the arc bulges to the rear and ends on the
  // upper side.
  cairo_arc(cr, cx - 8, cy, 9.5, M_PI / 2, 3 * M_PI / 2);
  cairo_line_to(cr, cx + 3, cy - 9.5);
  cairo_close_path(cr);
  SourceLinear(cr, cx - 12, cy - 10, cx + 6, cy + 10,
               {{0, Hex(0xb8c0ca)}, {0.5, Hex(0x6c747e)}, {1, Hex(0x2a2e34)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - 13, cy - 7, 2.2, 14);
  SetColor(cr, kCrimson);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.6);
  cairo_set_line_width(cr, 0.7);
  for (double y : {-5.0, -2.0, 1.0, 4.0}) {
    cairo_move_to(cr, cx - 10, cy + y + 0.5);
    cairo_line_to(cr, cx - 4, cy + y + 0.5);
  }
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx + 1, cy, 3.6, 0, 2 * M_PI);
  SourceRadial(cr, cx, cy - 1, 4, {{0, Hex(0x8a929c)}, {1, Hex(0x30343a)}});
  cairo_fill(cr);
  Beacon(cr, cx + 5, cy - 6.5, 0.7, kAmber);
  // Every wear level has its own random stream, but the marks have fixed places and the tests
  // below are cumulative, so each level keeps the earlier kinds of damage.
  Random rnd = Rng(700 + wear);
  if (wear >= 1) Scorch(cr, cx - 4, cy + 4, 4.5, rnd);
  if (wear >= 2) {
    Scorch(cr, cx + 9, cy - 1, 3.5, rnd);
    Crack(cr, cx + 2, cy - 3, 6, rnd, Rgba{0.05, 0.05, 0.05, 0.9});
  }
  if (wear >= 3) {
    Breach(cr, cx - 3, cy - 3, 3, rnd);
    Spark(cr, cx + 13, cy + 2, 2);
    Flames(cr, cx - 3, cy - 1, 3.2, 0.3);
  }
  Crisp(cr);
}

// The four patterns are the wear levels 0 to 3 that DrawFortCannon tells apart; a new level needs
// a change in both places.
const Registrar kFortCannon{
    Picture{Archive::Play, "fortpushki", kTurretTile, kTurretTile, 4, DrawFortCannon}};

}  // namespace
}  // namespace art::ships
