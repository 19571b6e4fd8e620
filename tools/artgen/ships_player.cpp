// The player's craft: hull with its damage stages, the three weapon overlays, the shield bubble,
// the engine trails, the muzzle flash and the three bullets.
//
// The hull is 120 px wide with its centre line at x 60. The wing guns fire from x 10 and x 100
// (bullets 9 px wide, so the barrels sit at x 14.5 and 104.5); the gun overlay is drawn 2 px to
// the left of the hull, the shield 4 px left and 15 px above it, and the engine trail (32 px)
// hangs centred under the nozzle 10 px above the hull's bottom edge.
#include <cmath>

#include "Art.h"
#include "ships_common.h"

namespace art::ships {
namespace {

// These functions paint the player's sprite tiles with cairo, and the registrations at the end
// bind each one to a tile size and a number of patterns. A draw function gets the pattern index
// and turns it into a damage stage, a weapon or an animation phase. Everything is painted back to
// front, so the order of the calls decides what hides what. The hull and the gun overlay share the
// centre line and gun positions below and must change together, with the overlay adding its own
// shift. Random detail is seeded from fixed numbers, in places combined with the pattern.
constexpr int kHullW = 120, kHullH = 100;
constexpr double kCx = 60;
constexpr double kGunLeft = 14.5, kGunRight = 104.5;

const Rgba kSilver = Hex(0xc8d0d8);
const Rgba kSilverDark = Hex(0x6c7682);
const Rgba kSilverLight = Hex(0xf2f6fa);
const Rgba kGunmetal = Hex(0x3a4350);
const Rgba kOrange = Hex(0xff8a1f);
const Rgba kCyan = Hex(0x4fe3ff);

// Only sets the source: the caller builds the path and fills it. The gradient runs along x alone,
// brightest at 55% of the way from x0 to x1, so a vertical part looks like a lit cylinder when x0
// and x1 are its two edges.
void MetalAcross(cairo_t* cr, double x0, double x1, Rgba base) {
  SourceLinear(cr, x0, 0, x1, 0,
               {{0, Shade(base, 0.5)},
                {0.3, Shade(base, 1.08)},
                {0.55, Shade(base, 1.3)},
                {0.8, Shade(base, 0.85)},
                {1, Shade(base, 0.45)}});
}

// One wing (right side); the left one is drawn mirrored.
void WingPath(cairo_t* cr) {
  // The root edge, x 66 to 70, lies inside the fuselage outline. DrawHull paints the fuselage
  // later, so the join is hidden; moving the root outwards past about x 70 would open a gap.
  cairo_new_path(cr);
  cairo_move_to(cr, 66, 28);
  cairo_curve_to(cr, 80, 34, 92, 42, 102, 48);
  cairo_line_to(cr, 109, 54);
  cairo_line_to(cr, 111, 72);
  cairo_line_to(cr, 104, 80);
  cairo_curve_to(cr, 92, 82, 80, 84, 70, 86);
  cairo_close_path(cr);
}

// The second pass maps x to 120 − x, so the wing's outermost point at x 111 lands at x 9.
// Gradients set inside draw are flipped too. Only the transform and drawing state are restored,
// not the path, so draw must consume its path by filling or stroking it.
void Mirrored(cairo_t* cr, void (*draw)(cairo_t*)) {
  draw(cr);
  cairo_save(cr);
  cairo_translate(cr, 2 * kCx, 0);
  cairo_scale(cr, -1, 1);
  draw(cr);
  cairo_restore(cr);
}

// Layers go from plate to armour panel, stripe, seams and fin. All coordinates are for the right
// wing in hull pixels; Mirrored supplies the left one.
void DrawWing(cairo_t* cr) {
  WingPath(cr);
  SourceLinear(cr, 66, 30, 100, 86,
               {{0, Shade(kSilver, 1.25)}, {0.5, kSilver}, {1, Shade(kSilver, 0.55)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.15, 0.18, 0.22, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // Dark armour panel on the wing and an orange stripe along its leading edge.
  Poly(cr, {76, 44, 96, 54, 99, 70, 78, 76});
  SourceLinear(cr, 74, 46, 100, 74, {{0, Shade(kGunmetal, 1.3)}, {1, kGunmetal}});
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.9, 0.95, 1, 0.35);
  cairo_set_line_width(cr, 0.8);
  // The fill above consumed the panel's path, so the same polygon is built again for its pale
  // edge. Keep both point lists equal.
  Poly(cr, {76, 44, 96, 54, 99, 70, 78, 76});
  cairo_stroke(cr);
  cairo_move_to(cr, 68, 31);
  cairo_curve_to(cr, 80, 37, 90, 44, 100, 50);
  SetColor(cr, kOrange);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Panel seams.
  cairo_set_source_rgba(cr, 0.2, 0.24, 0.3, 0.6);
  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, 86, 39);
  cairo_line_to(cr, 88, 48);
  cairo_move_to(cr, 86, 72);
  cairo_line_to(cr, 88, 82);
  cairo_stroke(cr);
  // Tail fin.
  Poly(cr, {68, 76, 84, 88, 86, 98, 80, 98, 66, 92});
  SourceLinear(cr, 66, 76, 86, 98, {{0, Shade(kSilver, 1.1)}, {1, Shade(kSilver, 0.5)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.15, 0.18, 0.22, 0.9);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The wingtip pylon that carries the cannons of the gun overlay.
void DrawPod(cairo_t* cr) {
  // Drawn for the right side and mirrored. It spans y 30 to 82; the cannon housing of the overlay
  // covers the front down to y 58, and the rear stays visible.
  const double x = kGunRight;
  RoundedRect(cr, x - 5, 30, 10, 52, 5);
  MetalAcross(cr, x - 5, x + 5, kSilver);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.12, 0.15, 0.2, 0.9);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.2, 0.24, 0.3, 0.7);
  cairo_set_line_width(cr, 0.6);
  for (double y : {44.0, 58.0, 72.0}) {
    cairo_move_to(cr, x - 4.5, y);
    cairo_line_to(cr, x + 4.5, y);
  }
  cairo_stroke(cr);
}

void FuselagePath(cairo_t* cr) {
  cairo_new_path(cr);
  // Only the right half is listed, nose to tail. Its widest point, x 75, mirrors to x 45, which is
  // why DrawHull runs the metal gradient from 45 to 75; widening the hull means changing both.
  MirrorPoly(cr, kCx, {60, 2, 63, 6, 67, 16, 71, 32, 74, 50, 75, 66, 73, 80, 70, 89, 64, 94});
}

// Draws the undamaged craft and takes no stage, so each damage stage starts from the same picture.
// Wings and pods come first because the fuselage must cover their roots; nozzle and canopy then go
// on top of the fuselage.
void DrawHull(cairo_t* cr) {
  Mirrored(cr, DrawWing);
  Mirrored(cr, DrawPod);
  // Fuselage.
  FuselagePath(cr);
  MetalAcross(cr, 45, 75, kSilver);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.12, 0.15, 0.2, 0.95);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // Spine and side intakes.
  RoundedRect(cr, 56.5, 50, 7, 34, 3.5);
  SourceLinear(cr, 56, 0, 64, 0, {{0, kGunmetal}, {0.5, Shade(kGunmetal, 1.5)}, {1, kGunmetal}});
  cairo_fill(cr);
  for (int side : {-1, 1}) {
    const double x = kCx + side * 10;
    Poly(cr, {x - 3, 50, x + 3, 50, x + 2.5 * side + 0.5, 66, x - 2.5 * side + 0.5, 66});
    SourceLinear(cr, 0, 50, 0, 66, {{0, Hex(0x101418)}, {1, Hex(0x2a3038)}});
    cairo_fill(cr);
    // Orange heat deep in the intakes.
    Glow(cr, x, 64, 4, Rgba{1, 0.55, 0.12, 0.7});
  }
  // Panel seams.
  cairo_set_source_rgba(cr, 0.15, 0.2, 0.26, 0.55);
  cairo_set_line_width(cr, 0.6);
  for (double y : {52.0, 70.0, 82.0}) {
    cairo_move_to(cr, 47, y);
    cairo_line_to(cr, 73, y);
  }
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.3, 0.35, 0.4, 0.8);
  for (int side : {-1, 1}) {
    for (double y = 54; y < 86; y += 6) {
      // Each rivet is filled before the next is started, because cairo_arc would otherwise join it
      // to the previous one with a line. The loop gives y 54, 60, 66, 72, 78 and 84 on both sides.
      cairo_arc(cr, kCx + side * 13, y, 0.6, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // Nozzle: a dark bell with the engine's orange fire inside.
  Poly(cr, {50, 84, 70, 84, 68, 97, 52, 97});
  MetalAcross(cr, 50, 70, kGunmetal);
  cairo_fill(cr);
  // The fire's ellipse reaches down to y 99.4, just within the 100 px tile. A larger one would be
  // cut flat at the bottom edge.
  FillEllipse(cr, kCx, 96, 8.5, 3.4,
              {{0, Rgba{1, 0.95, 0.8, 1}}, {0.45, kOrange}, {1, Rgba{0.6, 0.2, 0.02, 1}}});
  Glow(cr, kCx, 95, 13, Rgba{1, 0.55, 0.12, 0.45});
  // Canopy.
  cairo_new_path(cr);
  cairo_move_to(cr, kCx, 15);
  cairo_curve_to(cr, 66, 20, 67, 34, 66, 42);
  cairo_curve_to(cr, 65, 47, 62, 49, kCx, 49);
  cairo_curve_to(cr, 58, 49, 55, 47, 54, 42);
  cairo_curve_to(cr, 53, 34, 54, 20, kCx, 15);
  cairo_close_path(cr);
  SourceLinear(cr, 54, 15, 66, 49,
               {{0, Shade(kCyan, 1.5)}, {0.35, kCyan}, {1, Rgba{0.02, 0.25, 0.38, 1}}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.1, 0.14, 0.2, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, 57, 24);
  cairo_curve_to(cr, 56.5, 30, 56.5, 36, 57.5, 41);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  cairo_set_line_width(cr, 1.4);
  // The round cap is not saved and restored here, so it also applies to the canopy bar below and
  // to later strokes until something sets another cap.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.1, 0.14, 0.2, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, 54.5, 34);
  cairo_line_to(cr, 65.5, 34);
  cairo_stroke(cr);
  // The grain goes on after the plates and before the running lights, which keeps the lights out
  // of it. The seed is the same for all damage stages.
  PlateNoise(cr, 7, 0.07, 31);
  // Running lights: red port, green starboard, white tail.
  Beacon(cr, kGunLeft, 82, 1.6, Rgba{1, 0.2, 0.15, 1});
  Beacon(cr, kGunRight, 82, 1.6, Rgba{0.2, 1, 0.4, 1});
  Beacon(cr, kCx, 4.5, 1.0, Rgba{1, 1, 1, 0.9});
}

// Centre and base radius of a scorch, in hull pixels; DrawPlayer enlarges the radius with the
// stage.
struct Mark {
  double x, y, r;
};
// Damage accumulates: stage s shows the first marks of this list.
const Mark kDamage[] = {{86, 60, 7}, {30, 52, 6}, {66, 74, 6},  {92, 42, 5},
                        {44, 68, 7}, {22, 70, 6}, {100, 64, 6}, {54, 58, 5},
                        {80, 80, 5}, {36, 40, 5}, {62, 88, 5},  {18, 50, 5}};

// Stage 0 is the intact hull and stage 4 the worst. The tests use "at least", so a stage keeps the
// breaches, sparks and flames of the lower ones. Holes come first and fire last, so that flames
// lie over the damage and are not cut by the clearing step.
void DrawPlayer(cairo_t* cr, int pattern, int, int, int) {
  DrawHull(cr);
  const int stage = pattern;
  Random rnd = Rng(1000 + stage);
  // Three more marks per stage: stage 2 shows the first 6 and stage 4 all 12. The bound of 12 in
  // the loop is the length of kDamage and must follow it if the list changes.
  const int scorches = stage * 3;
  for (int i = 0; i < scorches && i < 12; ++i) {
    const Mark& m = kDamage[i];
    // Old marks also grow with the stage: a radius of 7 becomes 7.7 at stage 1 and 9.8 at stage 4.
    Scorch(cr, m.x, m.y, m.r * (1 + 0.1 * stage), rnd);
  }
  if (stage >= 2) {
    Breach(cr, 84, 62, 3.5, rnd);
  }
  if (stage >= 3) {
    Breach(cr, 32, 58, 4, rnd);
    Crack(cr, 58, 30, 12, rnd, Rgba{0.9, 1, 1, 0.9});
    Breach(cr, 64, 76, 3, rnd);
  }
  if (stage >= 4) {
    Breach(cr, 96, 70, 4, rnd);
    Breach(cr, 22, 72, 3.5, rnd);
    Crack(cr, 62, 40, 10, rnd, Rgba{0.9, 1, 1, 0.9});
    // A torn-off wing tip panel.
    cairo_save(cr);
    // Clearing makes the pixels fully transparent instead of painting them. The operator must be
    // restored afterwards, or the sparks and flames below would erase too. The polygon also covers
    // the centre of the starboard light at (104.5, 82).
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Poly(cr, {103, 74, 112, 68, 112, 84, 100, 84});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (stage >= 2) Spark(cr, 86, 58, 3);
  if (stage >= 3) {
    Spark(cr, 30, 55, 3.5);
    Flames(cr, 84, 64, 5, 0.2);
  }
  if (stage >= 4) {
    Spark(cr, 66, 78, 3);
    Flames(cr, 32, 60, 6, 0.6);
    Flames(cr, 96, 72, 4.5, 0.4);
  }
  Crisp(cr);
}

// ---- Gun overlay: drawn at the hull's X − 2, so hull x + 2 here ----

constexpr double kOverlayShift = 2;

// Takes the top and bottom edges, not a height; x is the centre line.
void Barrel(cairo_t* cr, double x, double top, double bottom, double w) {
  RoundedRect(cr, x - w / 2, top, w, bottom - top, w / 3);
  MetalAcross(cr, x - w / 2, x + w / 2, kGunmetal);
  cairo_fill(cr);
}

// Draws one cannon, and DrawGuns calls it once per wing. Here x is already in overlay coordinates,
// so the left one is at 14.5 + 2 = 16.5. The housing goes first because the barrel, which ends at
// y 26, overlaps its front edge at y 22.
void TwinCannon(cairo_t* cr, double x) {
  // Housing on the pylon, barrel with a muzzle brake reaching forward past the wing.
  RoundedRect(cr, x - 6, 22, 12, 36, 5);
  MetalAcross(cr, x - 6, x + 6, Hex(0x59626e));
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.08, 0.1, 0.13, 1);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // The muzzle is where the flash is drawn: 15 px below the hull's top edge.
  Barrel(cr, x, 15, 26, 4.6);
  Barrel(cr, x, 12, 17, 6.4);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 1);
  cairo_rectangle(cr, x - 1.2, 12, 2.4, 1.4);
  cairo_fill(cr);
  // Orange heat band and cooling rings.
  cairo_rectangle(cr, x - 6, 27, 12, 2.2);
  SetColor(cr, kOrange);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.1, 0.12, 0.15, 0.8);
  cairo_set_line_width(cr, 0.8);
  for (double y : {34.0, 38.0, 42.0, 46.0}) {
    cairo_move_to(cr, x - 5.5, y);
    cairo_line_to(cr, x + 5.5, y);
  }
  cairo_stroke(cr);
  Beacon(cr, x, 52, 1.1, Rgba{1, 0.7, 0.2, 1});
}

// Here side is −1 for left and 1 for right, and picks where the strut ends: 62 is the centre line
// in overlay coordinates, so it runs to x 56 or 68. The prong is drawn after the strut and hides
// its outer end.
void LaserEmitter(cairo_t* cr, double x, double side) {
  // Strut from the fuselage, emitter prong, glowing crystal tip.
  Poly(cr, {x, 26, 62 + side * 6, 30, 62 + side * 6, 36, x, 36});
  SourceLinear(cr, 0, 26, 0, 36, {{0, Hex(0x8a94a0)}, {1, Hex(0x3a4350)}});
  cairo_fill(cr);
  cairo_new_path(cr);
  MirrorPoly(cr, x, {x + 1.5, 2, x + 3.2, 10, x + 3.6, 34, x + 2.2, 40});
  MetalAcross(cr, x - 3.6, x + 3.6, Hex(0x6a5a9a));
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.08, 0.06, 0.15, 1);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (double y : {16.0, 21.0, 26.0}) {
    cairo_rectangle(cr, x - 3.4, y, 6.8, 1.6);
    cairo_set_source_rgba(cr, 0.45, 1, 0.75, 0.9);
    cairo_fill(cr);
  }
  Glow(cr, x, 5, 6, Rgba{0.5, 1, 0.8, 0.7});
  FillEllipse(cr, x, 6, 1.8, 4, {{0, Rgba{1, 1, 1, 1}}, {1, Rgba{0.5, 1, 0.8, 1}}});
}

void PlasmaCannon(cairo_t* cr) {
  // Unlike the other weapons, this one adds the overlay shift itself, giving x 62; the caller must
  // not add it again.
  const double x = kCx + kOverlayShift;
  // Capacitor tanks either side of the spine.
  for (int side : {-1, 1}) {
    const double tx = x + side * 15;
    RoundedRect(cr, tx - 4.5, 52, 9, 26, 4.5);
    MetalAcross(cr, tx - 4.5, tx + 4.5, Hex(0x5b4a8a));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.08, 0.05, 0.15, 1);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    FillEllipse(
        cr, tx, 60, 2.6, 5,
        {{0, Rgba{1, 0.85, 1, 1}}, {0.6, Rgba{0.75, 0.35, 1, 0.9}}, {1, Rgba{0.4, 0.1, 0.6, 0}}});
    // Conduits to the ring.
    cairo_move_to(cr, tx - side * 4, 68);
    // The conduits end about 10.4 px from the ring's centre, within its dark band, and the ring is
    // drawn later, so the joints are covered.
    cairo_line_to(cr, x + side * 10, 66);
    cairo_set_source_rgba(cr, 0.7, 0.45, 1, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  // Accelerator rail along the spine.
  RoundedRect(cr, x - 4, 46, 8, 40, 3);
  MetalAcross(cr, x - 4, x + 4, kGunmetal);
  cairo_fill(cr);
  // The ring where the plasma ball forms.
  Glow(cr, x, 63, 16, Rgba{0.7, 0.4, 1, 0.45});
  cairo_arc(cr, x, 63, 10, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.2, 0.16, 0.3, 1);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_arc(cr, x, 63, 10, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.85, 0.6, 1, 1);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The ticks run from radius 7.5 to 12.5, exactly the width of the dark band: radius 10 with a 5
  // px stroke. Change the three numbers together.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    cairo_move_to(cr, x + std::cos(a) * 7.5, 63 + std::sin(a) * 7.5);
    cairo_line_to(cr, x + std::cos(a) * 12.5, 63 + std::sin(a) * 12.5);
  }
  cairo_set_source_rgba(cr, 0.12, 0.1, 0.2, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  FillEllipse(cr, x, 63, 5.5, 5.5,
              {{0, Rgba{1, 1, 1, 1}}, {0.5, Rgba{0.6, 0.95, 1, 0.9}}, {1, Rgba{0.5, 0.3, 1, 0.3}}});
}

// Pattern 0 is the wing cannons, 1 the lasers, and anything else the plasma cannon. The tile is 4
// px wider than the hull, and every hull x needs kOverlayShift added once to line up.
void DrawGuns(cairo_t* cr, int pattern, int, int, int) {
  if (pattern == 0) {
    TwinCannon(cr, kGunLeft + kOverlayShift);
    TwinCannon(cr, kGunRight + kOverlayShift);
  } else if (pattern == 1) {
    // Laser: kind 2 bullets leave from hull x 40 and 76 (6 px wide).
    LaserEmitter(cr, 43 + kOverlayShift, -1);
    LaserEmitter(cr, 79 + kOverlayShift, 1);
  } else {
    PlasmaCannon(cr);
  }
  if (pattern != 0) {
    // Capped pylons when the wing cannons are off.
    for (double x : {kGunLeft + kOverlayShift, kGunRight + kOverlayShift}) {
      RoundedRect(cr, x - 5, 24, 10, 10, 4);
      MetalAcross(cr, x - 5, x + 5, Hex(0x59626e));
      cairo_fill(cr);
    }
  }
  Crisp(cr);
}

// ---- Shield: drawn 4 px left of and 15 px above the hull, 8 px wider and 30 px taller ----

void DrawShield(cairo_t* cr, int pattern, int patterns, int w, int h) {
  // The 1.5 px inset leaves room for the strokes: the 2 px rim spreads 1 px outwards from the
  // ellipse and would be cut at the tile's edge without it.
  const double cx = w / 2.0, cy = h / 2.0, rx = w / 2.0 - 1.5, ry = h / 2.0 - 1.5;
  // The phase stops short of 1: five patterns give 0, 0.2, 0.4, 0.6 and 0.8. The next step would
  // equal pattern 0, so the animation loops without a repeated frame.
  const double phase = static_cast<double>(pattern) / patterns;
  const double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * phase);
  FillEllipse(cr, cx, cy, rx, ry,
              {{0, Rgba{0.3, 0.85, 1, 0.05}},
               {0.7, Rgba{0.3, 0.85, 1, 0.12 + 0.05 * pulse}},
               {0.92, Rgba{0.4, 0.9, 1, 0.4 + 0.15 * pulse}},
               {1, Rgba{0.8, 1, 1, 0.8}}});
  // Hexagonal lattice, brightest in a band that travels round the bubble.
  cairo_save(cr);
  EllipsePath(cr, cx, cy, rx, ry);
  cairo_clip(cr);
  const double s = 9;
  // With y pointing down, −π/2 is the top of the bubble, and a growing phase moves the band
  // clockwise.
  const double bandAngle = 2 * M_PI * phase - M_PI / 2;
  // Rows and columns start one cell early and end one late so that cells cut by the edge are drawn
  // too; the clip trims them to the bubble.
  for (int row = -1; row < h / (s * 1.5) + 1; ++row) {
    for (int col = -1; col < w / (s * std::sqrt(3.0)) + 1; ++col) {
      // Odd rows shift by half a cell to interlock. For row −1 the remainder is −1, which still
      // counts as true, so it shifts as an odd row should.
      const double hx = col * s * std::sqrt(3.0) + (row % 2 ? s * std::sqrt(3.0) / 2 : 0);
      const double hy = row * s * 1.5;
      const double dx = (hx - cx) / rx, dy = (hy - cy) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double a = std::atan2(dy, dx);
      const double toBand = std::cos(a - bandAngle);
      // The sixth power narrows the band. Negative cosines are cut to 0 first, because an even
      // power would light the opposite side as well. At the rim, alpha is 0.4 facing the band and
      // 0.15 opposite; at the centre it is 0.05.
      const double alpha = 0.05 + 0.25 * std::pow(std::max(0.0, toBand), 6) * d + 0.1 * d * d;
      cairo_new_path(cr);
      for (int k = 0; k < 6; ++k) {
        const double ka = M_PI / 6 + k * M_PI / 3;
        // On an empty path the first cairo_line_to acts as a move. The factor 0.92 shrinks each
        // cell so that neighbouring outlines do not run over each other.
        cairo_line_to(cr, hx + std::cos(ka) * s * 0.92, hy + std::sin(ka) * s * 0.92);
      }
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 0.6, 0.95, 1, alpha);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  // Rim and a travelling highlight.
  EllipsePath(cr, cx, cy, rx, ry);
  cairo_set_source_rgba(cr, 0.55, 0.95, 1, 0.55 + 0.35 * pulse);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 0.985, bandAngle - 0.45, bandAngle + 0.45);
  // The scale turns a unit arc into an arc of the ellipse. It is undone before the stroke because
  // cairo scales the pen too, while the path already built is kept.
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Specular glint, upper left.
  FillEllipse(cr, cx - rx * 0.45, cy - ry * 0.55, rx * 0.28, ry * 0.12,
              {{0, Rgba{1, 1, 1, 0.35}}, {1, Rgba{1, 1, 1, 0}}});
}

// ---- Engine trails ----

struct FlameLook {
  double length;  // at full length
  // Colours of the nested tongues, from the widest and longest to the narrowest and shortest.
  Rgba outer, mid, core;
};

// The flame hangs from y 0, where the nozzle is, and points down. The sines complete whole cycles
// over the patterns, so their part of the motion closes on itself; the random part is drawn anew
// for each pattern.
void DrawFlame(cairo_t* cr, int pattern, int patterns, int w, int h, const FlameLook& look,
               std::uint32_t seed) {
  const double cx = w / 2.0;
  const double t = static_cast<double>(pattern) / patterns;
  Random rnd = Rng(seed + pattern * 7919);
  const double flicker = 0.86 + 0.08 * std::sin(2 * M_PI * t * 3) +
                         0.06 * std::sin(2 * M_PI * t * 5 + 1) + rnd.Range(-0.04, 0.04);
  // The flicker factor can reach at most 1.04. For the normal trail that is 68.6 px, below its
  // limit of 70, but the nitro trail could reach 118.6 px, so the limit of 118 keeps its tip
  // inside the tile.
  const double len = std::min(h - 2.0, look.length * flicker);
  const double sway = 1.6 * std::sin(2 * M_PI * t * 2) + rnd.Range(-0.8, 0.8);
  auto tongue = [&](double halfWidth, double length, Rgba c0, Rgba c1) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - halfWidth, 0);
    // The tip moves by the full sway and the lower control points by half of it, while the top
    // stays fixed, so the flame bends instead of sliding off the nozzle.
    cairo_curve_to(cr, cx - halfWidth * 1.05, length * 0.35, cx - halfWidth * 0.4 + sway * 0.5,
                   length * 0.75, cx + sway, length);
    cairo_curve_to(cr, cx + halfWidth * 0.4 + sway * 0.5, length * 0.75, cx + halfWidth * 1.05,
                   length * 0.35, cx + halfWidth, 0);
    cairo_close_path(cr);
    SourceLinear(cr, 0, 0, 0, length, {{0, c0}, {0.55, Mix(c0, c1, 0.6)}, {1, c1}});
    cairo_fill(cr);
  };
  // Soft outer glow, the flame body, and the hot core near the nozzle.
  FillEllipse(cr, cx, len * 0.35, w * 0.5, len * 0.55,
              {{0, Rgba{look.outer.r, look.outer.g, look.outer.b, 0.45}},
               {1, Rgba{look.outer.r, look.outer.g, look.outer.b, 0}}});
  // Longest first, so that the hotter tongues lie on top. With a length of 60 px they reach 60, 43
  // and 25 px.
  tongue(w * 0.36, len, look.outer, Rgba{look.outer.r, look.outer.g * 0.6, look.outer.b, 0});
  tongue(w * 0.25, len * 0.72, look.mid, Rgba{look.mid.r, look.mid.g, look.mid.b, 0});
  tongue(w * 0.13, len * 0.42, look.core, Rgba{look.core.r, look.core.g, look.core.b, 0.1});
  // Shock diamonds in the exhaust.
  for (int i = 0; i < 3; ++i) {
    const double y = len * (0.12 + 0.14 * i) + 2 * std::sin(2 * M_PI * t + i);
    // The sideways shift grows with the distance from the nozzle, which keeps the diamonds on the
    // leaning flame's axis.
    FillEllipse(cr, cx + sway * (y / len), y, w * 0.09, len * 0.035,
                {{0, Rgba{1, 1, 1, 0.9 - 0.2 * i}}, {1, Rgba{1, 1, 1, 0}}});
  }
  // Embers shed from the tip drift down over the animation.
  for (int i = 0; i < 5; ++i) {
    // The fractional part restarts an ember at 0 when it passes 1; the 0.23 offsets keep the five
    // apart. Its glow has faded to nothing by then, so the jump back from the tip to 55% of the
    // length is not seen.
    const double base = (i * 0.23 + t) - std::floor(i * 0.23 + t);
    const double y = len * (0.55 + 0.45 * base);
    const double x = cx + std::sin(i * 2.1 + t * 6.28) * w * 0.2;
    Glow(cr, x, y, 2.2, Rgba{look.mid.r, look.mid.g, look.mid.b, 0.8 * (1 - base)});
  }
}

void DrawTrail(cairo_t* cr, int pattern, int patterns, int w, int h) {
  DrawFlame(cr, pattern, patterns, w, h, {66, Hex(0xff8a1f), Hex(0xffc04a), Rgba{0.55, 0.8, 1, 1}},
            77);
}

void DrawNitroTrail(cairo_t* cr, int pattern, int patterns, int w, int h) {
  DrawFlame(cr, pattern, patterns, w, h, {114, Hex(0x4aa8ff), Hex(0xbfe8ff), Rgba{1, 1, 1, 1}}, 91);
}

// ---- Muzzle flash: bright at once, then fading over four steps ----

void DrawShootFire(cairo_t* cr, int pattern, int patterns, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  // Gives 1, 0.75, 0.5 and 0.25 over the four patterns. It does not reach 0, so the last one still
  // shows a small flash.
  const double k = 1.0 - static_cast<double>(pattern) / patterns;
  Glow(cr, cx, cy, w * 0.5 * (0.5 + 0.5 * k), Rgba{0.5, 0.9, 1, 0.8 * k + 0.2});
  // A forward spike and two side petals.
  cairo_new_path(cr);
  // The spike shrinks from 10 px to 6.25 px, and the side control points from about 8.5 px to 3.3
  // px. The petals bulge less than that, since the curve only leans towards its control points.
  const double up = h * 0.5 * (0.5 + 0.5 * k), side = w * 0.32 * k + 1.5;
  cairo_move_to(cr, cx, cy - up);
  cairo_curve_to(cr, cx + 1.5, cy - 2, cx + side, cy, cx + 1.5, cy + 2.5);
  cairo_curve_to(cr, cx + 0.5, cy + 4 * k, cx - 0.5, cy + 4 * k, cx - 1.5, cy + 2.5);
  cairo_curve_to(cr, cx - side, cy, cx - 1.5, cy - 2, cx, cy - up);
  SourceRadial(
      cr, cx, cy, up,
      {{0, Rgba{1, 1, 1, 1}}, {0.5, Rgba{1, 0.95, 0.6, k}}, {1, Rgba{0.4, 0.9, 1, 0.4 * k}}});
  cairo_fill(cr);
  FillEllipse(cr, cx, cy, 3 * (0.4 + k), 3 * (0.4 + k),
              {{0, Rgba{1, 1, 1, 0.6 + 0.4 * k}}, {1, Rgba{1, 1, 0.8, 0}}});
}

// ---- Bullets (all fly straight up) ----

void DrawPula(cairo_t* cr, int, int, int w, int h) {
  const double cx = w / 2.0;
  FillEllipse(cr, cx, h * 0.5, w * 0.5, h * 0.5,
              {{0, Rgba{0.4, 0.9, 1, 0.7}}, {1, Rgba{0.2, 0.7, 1, 0}}});
  FillEllipse(cr, cx, h * 0.42, w * 0.27, h * 0.38,
              {{0, Rgba{1, 1, 1, 1}}, {0.6, Rgba{0.7, 0.97, 1, 1}}, {1, Rgba{0.3, 0.85, 1, 0.3}}});
  // The highlight sits at 22% of the height, above the middle of the other two layers, which makes
  // the upper end the bright head.
  FillEllipse(cr, cx, h * 0.22, w * 0.18, h * 0.14, {{0, Rgba{1, 1, 1, 1}}, {1, Rgba{1, 1, 1, 0}}});
  Crisp(cr, 6);
}

// A wide green sheath is filled first and a 2.4 px white core over it. Both gradients end with
// alpha 0 at the bottom, so the tail fades out.
void DrawLaser(cairo_t* cr, int, int, int w, int h) {
  const double cx = w / 2.0;
  SourceLinear(
      cr, 0, 0, 0, h,
      {{0, Rgba{0.5, 1, 0.8, 0.9}}, {0.8, Rgba{0.3, 0.9, 0.9, 0.5}}, {1, Rgba{0.3, 0.9, 0.9, 0}}});
  RoundedRect(cr, 0, 0, w, h, w / 2.0);
  cairo_fill(cr);
  SourceLinear(cr, 0, 0, 0, h,
               {{0, Rgba{1, 1, 1, 1}}, {0.85, Rgba{0.85, 1, 0.95, 0.9}}, {1, Rgba{1, 1, 1, 0}}});
  RoundedRect(cr, cx - 1.2, 1, 2.4, h - 2, 1.2);
  cairo_fill(cr);
  Crisp(cr, 6);
}

void DrawPlasma(cairo_t* cr, int pattern, int, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0;
  // The second pattern shrinks only the outer ball, from a radius of 13 px to about 11.4; arcs and
  // core keep their size, so the ball throbs around them.
  const double grow = pattern == 0 ? 1.0 : 0.88;
  FillEllipse(cr, cx, cy, r * grow, r * grow,
              {{0, Rgba{0.95, 0.9, 1, 1}},
               {0.35, Rgba{0.6, 0.85, 1, 0.95}},
               {0.7, Rgba{0.55, 0.3, 1, 0.55}},
               {1, Rgba{0.4, 0.2, 1, 0}}});
  // Crackling arcs swirling round the core, turned between the two patterns.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    // The arcs are 120° apart and about 63° long. The second pattern turns them by 60°, which puts
    // them roughly where the gaps were.
    const double a = i * 2 * M_PI / 3 + (pattern ? M_PI / 3 : 0);
    cairo_arc(cr, cx, cy, r * 0.55, a, a + 1.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  FillEllipse(cr, cx, cy, r * 0.3, r * 0.3, {{0, Rgba{1, 1, 1, 1}}, {1, Rgba{1, 1, 1, 0.2}}});
  Crisp(cr, 6);
}

// The fifth argument is the number of patterns. DrawPlayer has stages 0 to 4, so it needs 5 here;
// a further one would show no new marks, as the list is used up at stage 4.
const Registrar kPlayer{Picture{Archive::Play, "player", kHullW, kHullH, 5, DrawPlayer}};
const Registrar kGuns{Picture{Archive::Play, "playerguns", kHullW + 4, kHullH, 3, DrawGuns}};
// The extra 8 and 30 px are split evenly around the hull, which puts the bubble's centre on the
// hull's centre.
const Registrar kShield{Picture{Archive::Play, "shield", kHullW + 8, kHullH + 30, 5, DrawShield}};
const Registrar kTrail{Picture{Archive::Play, "shleif", 32, 72, 16, DrawTrail}};
// The height bounds the flame: DrawFlame cuts its length to 2 px less than this, so a longer nitro
// flame needs a taller tile as well.
const Registrar kNitro{Picture{Archive::Play, "shleifnitro", 32, 120, 16, DrawNitroTrail}};
const Registrar kFlash{Picture{Archive::Play, "shootfire", 22, 20, 4, DrawShootFire}};
const Registrar kPula{Picture{Archive::Play, "playerpula", 9, 22, 1, DrawPula}};
const Registrar kPula2{Picture{Archive::Play, "playerpula2", 6, 32, 1, DrawLaser}};
const Registrar kPula3{Picture{Archive::Play, "playerpula3", 26, 26, 2, DrawPlasma}};

}  // namespace
}  // namespace art::ships
