// Stations (four damage stages) and mega-stations (five), grey armoured fortresses seen from
// above. Each carries turret sockets exactly where its cannons are placed every frame: a cannon
// tile is 32 px and turns about its centre, so a socket sits 16 px right of and below the
// cannon's offset from the station's corner. The third mega-station's cannons are moved 50 px
// left, so its citadel is built 50 px further left.
#include <cmath>
#include <vector>

#include "Art.h"
#include "ships_common.h"
#include "ships_structures.h"

namespace art::ships {
namespace {

// The base palette. Most of the drawing code derives lighter and darker tones from these through
// Mix, Shade or ArmourDeck, so changing one entry recolours several ships at once.
const Rgba kAmber = Hex(0xffd34d);
const Rgba kCrimson = Hex(0xc0283c);
const Rgba kViolet = Hex(0x6a3ea1);
const Rgba kDeck = Hex(0x6b737d);
const Rgba kDeckLight = Hex(0x8c949e);
const Rgba kDeckDark = Hex(0x4a5059);

constexpr double kHalfTurret = kTurretTile / 2.0;

// Converts cannon offsets, measured to a tile's top-left corner, into turret centres in picture
// coordinates. The shift applies to x alone. With the 32 px tile, {137, 123} becomes {153, 139},
// and {130, 76} shifted by -50 becomes {96, 92}. The order of the input is kept, which matters
// because DrawStation3 picks a socket by index.
std::vector<Point> Sockets(std::initializer_list<Point> offsets, double shiftX = 0) {
  std::vector<Point> out;
  for (const Point& o : offsets) out.push_back({o.x + kHalfTurret + shiftX, o.y + kHalfTurret});
  return out;
}

// Cannon offsets of a station and of a mega-station, as placed every frame.
const std::vector<Point> kStationSockets = Sockets({{137, 123}, {75, 5}, {161, 61}, {-3, 20}});
// Builds a fresh list on each call. A mega-station has to pass the same shift here for its
// bastions and for Finish, and also to Citadel, or the turret mounts and the deck under them drift
// apart.
std::vector<Point> MegaSockets(double shiftX) {
  return Sockets({{130, 76}, {133, 123}, {180, 170}, {230, 140}, {235, 82}, {186, 100}}, shiftX);
}

// Only lays down a path; the caller fills or strokes it. Corners start at 22.5 degrees, so flat
// sides face up, down, left and right. Here r reaches the corners, while the flat sides lie at
// about 0.92 r: 92 gives walls some 85 px from the centre.
void Octagon(cairo_t* cr, Point c, double r) {
  // Drops the current point, so the first cairo_line_to acts as a move and no stray line joins
  // this shape to an earlier one.
  cairo_new_sub_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = M_PI / 8 + i * M_PI / 4;
    cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// As with Octagon, r is the distance to the corners. With turn 0 a corner points right; the pi/6
// used by the reactor hub puts corners at top and bottom and flat sides at left and right.
void Hexagon(cairo_t* cr, Point c, double r, double turn = 0) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    const double a = turn + i * M_PI / 3;
    cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// Windows along the edges of a regular polygon, just inside its rim.
void RimWindows(cairo_t* cr, Point c, double r, int sides, double turn, int perSide, double damage,
                std::uint32_t seed) {
  // Walks the sides one by one. The turn given must match the start angle of the polygon already
  // drawn (pi/8 for Octagon), and r must be a little smaller than that polygon's, or the windows
  // leave the rim.
  for (int i = 0; i < sides; ++i) {
    const double a0 = turn + i * 2 * M_PI / sides, a1 = turn + (i + 1) * 2 * M_PI / sides;
    const Point p0{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r};
    const Point p1{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
    for (int k = 0; k < perSide; ++k) {
      // Spaces windows evenly and keeps them off the corners, where two sides would otherwise both
      // place one. Four per side gives t = 0.2, 0.4, 0.6 and 0.8.
      const double t = (k + 1.0) / (perSide + 1);
      // One call for each window, because the side may run at any angle. The seed steps by 31 per
      // side and 1 per window, so seeds stay distinct while perSide is no more than 31.
      WindowRow(cr, p0.x + (p1.x - p0.x) * t - 1, p0.y + (p1.y - p0.y) * t - 1, 1, 0, 0, 2.2, 2.2,
                damage, seed + i * 31 + k);
    }
  }
}

// A glowing reactor dome.
void Reactor(cairo_t* cr, Point c, double r, Rgba glow) {
  // The halo goes down first so that the opaque dome covers its middle and only the outer part
  // shows.
  Glow(cr, c.x, c.y, r * 1.9, Rgba{glow.r, glow.g, glow.b, 0.5});
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  // The bright centre is moved a quarter radius up and left, which makes the flat disc read as a
  // dome lit from that side.
  SourceRadial(cr, c.x - r * 0.25, c.y - r * 0.25, r * 1.1,
               {{0, Rgba{1, 1, 0.95, 1}},
                {0.35, Mix(glow, Rgba{1, 1, 1, 1}, 0.3)},
                {0.8, glow},
                {1, Shade(glow, 0.4)}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Six ribs, 60 degrees apart, start at 0.35 r so the hot centre stays clear, and end at the rim.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    cairo_move_to(cr, c.x + std::cos(a) * r * 0.35, c.y + std::sin(a) * r * 0.35);
    cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
  }
  cairo_set_source_rgba(cr, 0.15, 0.12, 0.12, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The crimson claw of the enemy on a roof.
void Emblem(cairo_t* cr, Point c, double s) {
  // Four points in a notched dart. Since y grows downwards, the tip at c.y + s points down the
  // picture; the shape reaches s below c but only 0.6 s above it, so c is not its middle.
  Poly(cr, {c.x, c.y + s, c.x - s * 0.9, c.y - s * 0.6, c.x, c.y - s * 0.15, c.x + s * 0.9,
            c.y - s * 0.6});
  SetColor(cr, kCrimson);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 0.7, 0.6, 0.6);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

void SolarArray(cairo_t* cr, double x, double y, double w, double h) {
  // Shapes with a shadow trace their outline once for PathShadow and again for the fill, so the
  // shadow lies beneath the body. When a size changes, both tracings have to change together.
  cairo_rectangle(cr, x, y, w, h);
  PathShadow(cr, 3, 4, 0.4);
  cairo_rectangle(cr, x, y, w, h);
  SourceLinear(cr, x, y, x + w, y + h,
               {{0, Mix(kViolet, Rgba{0.3, 0.5, 0.9, 1}, 0.5)}, {1, Shade(kViolet, 0.45)}});
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.75, 0.8, 0.95, 0.45);
  cairo_set_line_width(cr, 0.6);
  // Cell lines start 5 px in and stop before the far edge, leaving the border to the frame stroked
  // later. A 66 x 54 panel gets 13 vertical and 10 horizontal lines.
  for (double gx = x + 5; gx < x + w; gx += 5) {
    cairo_move_to(cr, gx, y);
    cairo_line_to(cr, gx, y + h);
  }
  for (double gy = y + 5; gy < y + h; gy += 5) {
    cairo_move_to(cr, x, gy);
    cairo_line_to(cr, x + w, gy);
  }
  cairo_stroke(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgba(cr, 0.7, 0.74, 0.8, 1);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  FillEllipse(cr, x + w * 0.3, y + h * 0.25, w * 0.35, h * 0.2,
              {{0, Rgba{1, 1, 1, 0.18}}, {1, Rgba{1, 1, 1, 0}}});
}

// Four diagonal struts, a ring at half their length, and a red beacon drawn last so it sits on top
// of the crossing.
void Mast(cairo_t* cr, Point p, double r) {
  cairo_set_source_rgba(cr, 0.75, 0.78, 0.82, 0.9);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 4; ++i) {
    const double a = M_PI / 4 + i * M_PI / 2;
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x + std::cos(a) * r, p.y + std::sin(a) * r);
  }
  cairo_stroke(cr);
  cairo_arc(cr, p.x, p.y, r * 0.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  Beacon(cr, p.x, p.y, 1.2, Rgba{1, 0.2, 0.2, 1});
}

void Hangar(cairo_t* cr, double x, double y, double w, double h, double damage,
            std::uint32_t seed) {
  cairo_rectangle(cr, x, y, w, h);
  PathShadow(cr, 3, 4, 0.4);
  cairo_rectangle(cr, x, y, w, h);
  ArmourDeck(cr, kDeckLight, x, y, x + w, y + h, 7, seed);
  // Arched roof ribs.
  cairo_set_source_rgba(cr, 0.1, 0.11, 0.13, 0.5);
  cairo_set_line_width(cr, 0.8);
  // Ribs end 8 px above the bottom edge, leaving room for the lit door, which fills the strip from
  // 6 to 2 px above that edge.
  for (double gx = x + 4; gx < x + w - 2; gx += 4) {
    cairo_move_to(cr, gx, y + 3);
    cairo_line_to(cr, gx, y + h - 8);
  }
  cairo_stroke(cr);
  // Lit bay door along the bottom edge.
  cairo_rectangle(cr, x + 4, y + h - 6, w - 8, 4);
  SourceLinear(cr, 0, y + h - 6, 0, y + h - 2, {{0, Hex(0x20242a)}, {1, kAmber}});
  cairo_fill(cr);
  // The cast rounds the window count down so the row fits the width: a 72 px hangar gives 64 / 5,
  // hence 12 windows.
  WindowRow(cr, x + 5, y + h - 10, static_cast<int>((w - 8) / 5), 5, 0, 2.4, 1.6, damage, seed);
}

// The closing step of each Draw function, which must come after all other painting so that grain,
// damage and sharpening apply to the whole picture. The damage seed is derived from the noise
// seed, 21 giving 278, so one number per ship drives both.
void Finish(cairo_t* cr, int stage, int last, std::uint32_t seed, const std::vector<Point>& sockets,
            double markScale) {
  PlateNoise(cr, 9, 0.06, seed);
  BattleDamage(cr, stage, last, seed * 13 + 5, sockets, markScale);
  Crisp(cr);
}

// ---- Stations, 230 x 190 ----

constexpr int kStationW = 230, kStationH = 190;

// "Bastion keep": an octagonal keep inside an irregular curtain wall.
void DrawStation1(cairo_t* cr, int stage, int stages, int, int) {
  // Turns the stage number into a fraction: four stages give 0, 1/3, 2/3 and 1. At least two
  // stages are needed, since one would divide zero by zero.
  const double damage = static_cast<double>(stage) / (stages - 1);
  // The irregular outline is kept in one lambda so that the shadow and the deck cannot get out of
  // step.
  auto hull = [&] {
    Poly(cr, {2,   24,  26,  10,  66,  6,   116, 6,   136, 20,  170, 50,  198,
              66,  200, 100, 222, 124, 226, 164, 206, 184, 172, 178, 150, 166,
              126, 170, 98,  184, 40,  184, 18,  160, 12,  100, 2,   60});
  };
  hull();
  PathShadow(cr, 4, 5, 0.45);
  hull();
  ArmourDeck(cr, kDeck, 0, 0, kStationW, kStationH, 12, 11);
  LandingPad(cr, {52, 148}, 22, damage);
  Dish(cr, {202, 150}, 17, 0.6);
  Tank(cr, {140, 36}, 8, Hex(0xb8bec6));
  Tank(cr, {124, 22}, 6, Hex(0xb8bec6));
  Vents(cr, 92, 152, 34, 10, 5);
  Vents(cr, 150, 96, 12, 22, 6);
  WindowRow(cr, 26, 60, 9, 0, 6, 2.2, 3, damage, 5);
  WindowRow(cr, 96, 174, 10, 6, 0, 3, 2.2, damage, 6);
  // Some later coordinates are this centre worked out by hand: 53, 45, 147, 139 is the keep plus
  // and minus 47, and 70, 62, 130, 122 is plus and minus 30. Moving the keep means changing those
  // as well.
  const Point keep{100, 92};
  Octagon(cr, keep, 47);
  PathShadow(cr, 3, 4, 0.45);
  Octagon(cr, keep, 47);
  ArmourDeck(cr, kDeckLight, 53, 45, 147, 139, 9, 12);
  RimWindows(cr, keep, 42, 8, M_PI / 8, 4, damage, 7);
  Octagon(cr, keep, 30);
  SourceLinear(cr, 70, 62, 130, 122, {{0, Shade(kDeckDark, 1.2)}, {1, Shade(kDeckDark, 0.6)}});
  cairo_fill(cr);
  // Spokes run from just outside the reactor, whose radius is 12, to about the flat sides of the
  // inner octagon, roughly 28 px out.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    cairo_move_to(cr, keep.x + std::cos(a) * 14, keep.y + std::sin(a) * 14);
    cairo_line_to(cr, keep.x + std::cos(a) * 29, keep.y + std::sin(a) * 29);
  }
  cairo_set_source_rgba(cr, 0.75, 0.78, 0.82, 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Reactor(cr, keep, 12, kAmber);
  Emblem(cr, {keep.x, keep.y + 21}, 5);
  // Bastions come after the decks so they stand on top, and use the same socket list that Finish
  // receives below.
  for (const Point& s : kStationSockets) Bastion(cr, s, 18, kDeckLight);
  for (const Point& b : {Point{6, 60}, Point{30, 12}, Point{196, 70}, Point{220, 128},
                         Point{100, 180}, Point{22, 158}}) {
    Beacon(cr, b.x, b.y, 1, kAmber);
  }
  Finish(cr, stage, stages - 1, 21, kStationSockets, 1.0);
}

// "Reactor hub": a hexagonal reactor deck with arms out to the turrets and solar wings.
void DrawStation2(cairo_t* cr, int stage, int stages, int, int) {
  const double damage = static_cast<double>(stage) / (stages - 1);
  const Point hub{104, 96};
  SolarArray(cr, 14, 124, 66, 54);
  SolarArray(cr, 188, 104, 38, 72);
  Walkway(cr, {60, 130}, {80, 110}, 8, kDeck);
  Walkway(cr, {150, 118}, {190, 130}, 8, kDeck);
  // Arms start at the hub's centre; the hub deck painted next hides their inner ends, so no joint
  // needs to be fitted.
  for (const Point& s : kStationSockets) Walkway(cr, hub, s, 14, kDeck);
  Hexagon(cr, hub, 58, M_PI / 6);
  PathShadow(cr, 4, 5, 0.45);
  Hexagon(cr, hub, 58, M_PI / 6);
  // The box is the hub centre plus and minus 58, matching the hexagon's radius; it does not follow
  // if the hub is moved.
  ArmourDeck(cr, kDeck, 46, 38, 162, 154, 11, 14);
  Hexagon(cr, hub, 46, M_PI / 6);
  cairo_set_source_rgba(cr, 0.9, 0.92, 0.95, 0.25);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  RimWindows(cr, hub, 52, 6, M_PI / 6, 6, damage, 9);
  // Coolant pipes from the reactor.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    cairo_move_to(cr, hub.x + std::cos(a) * 20, hub.y + std::sin(a) * 20);
    cairo_line_to(cr, hub.x + std::cos(a) * 42, hub.y + std::sin(a) * 42);
  }
  cairo_set_source_rgba(cr, 0.15, 0.16, 0.19, 1);
  cairo_set_line_width(cr, 4.5);
  // Keeps the path so that one set of lines serves twice: a wide dark pipe, then a thin violet
  // glow along its middle.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 0.7, 0.5, 1, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Tank(cr, {hub.x - 30, hub.y - 18}, 7, Hex(0xb8bec6));
  Tank(cr, {hub.x + 30, hub.y + 18}, 7, Hex(0xb8bec6));
  Vents(cr, hub.x - 12, hub.y + 30, 24, 9, 4);
  Reactor(cr, hub, 17, Hex(0xb070ff));
  Emblem(cr, {hub.x, hub.y - 33}, 6);
  for (const Point& s : kStationSockets) Bastion(cr, s, 18, kDeckLight);
  Mast(cr, {207, 92}, 8);
  Finish(cr, stage, stages - 1, 22, kStationSockets, 1.0);
}

// "Ring fort": a round wall about a stepped tower, a hangar and an antenna field.
void DrawStation3(cairo_t* cr, int stage, int stages, int, int) {
  const double damage = static_cast<double>(stage) / (stages - 1);
  const Point c{106, 96};
  Hangar(cr, 6, 138, 72, 44, damage, 31);
  // Index 3 is the offset {-3, 20}, so this walkway ends at {13, 36}, the turret outside the ring.
  // Reordering the station offsets would send it elsewhere.
  Walkway(cr, {30, 80}, kStationSockets[3], 14, kDeck);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, 68, 0, 2 * M_PI);
  PathShadow(cr, 4, 5, 0.45);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, 68, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  // The inner circle runs the opposite way to the outer one, so under cairo's default winding rule
  // it cuts a hole and leaves a wall from 46 to 68 px. The courtyard disc then fills that hole
  // exactly.
  cairo_arc_negative(cr, c.x, c.y, 46, 2 * M_PI, 0);
  ArmourDeck(cr, kDeck, 38, 28, 174, 164, 10, 16);
  // Courtyard.
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, 46, 0, 2 * M_PI);
  SourceRadial(cr, c.x, c.y, 46, {{0, Hex(0x3a4048)}, {1, Hex(0x23272d)}});
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.6, 0.62, 0.66, 0.3);
  cairo_set_line_width(cr, 0.7);
  // Paving lines begin at 22 px, inside the tower's half-width of 24, so the tower drawn later
  // covers their inner ends.
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    cairo_move_to(cr, c.x + std::cos(a) * 22, c.y + std::sin(a) * 22);
    cairo_line_to(cr, c.x + std::cos(a) * 45, c.y + std::sin(a) * 45);
  }
  cairo_stroke(cr);
  // Ring windows.
  for (int i = 0; i < 36; ++i) {
    const double a = i * 2 * M_PI / 36;
    WindowRow(cr, c.x + std::cos(a) * 62 - 1, c.y + std::sin(a) * 62 - 1, 1, 0, 0, 2.2, 2.2, damage,
              40 + i);
  }
  // Stepped tower.
  for (int step = 0; step < 3; ++step) {
    // Half-widths are 24, 17 and 10, each step a little lighter than the one below, which suggests
    // height.
    const double s = 24 - step * 7;
    RoundedRect(cr, c.x - s, c.y - s, 2 * s, 2 * s, 2);
    // Only the lowest step casts a shadow, so only it needs its outline traced again before the
    // fill.
    if (step == 0) PathShadow(cr, 3, 4, 0.5);
    if (step == 0) RoundedRect(cr, c.x - s, c.y - s, 2 * s, 2 * s, 2);
    ArmourDeck(cr, Shade(kDeckLight, 1 + step * 0.12), c.x - s, c.y - s, c.x + s, c.y + s, 8,
               50 + step);
  }
  // Both window rows lie on the 7 px ledge between the lowest step's edge at 24 and the second
  // step's at 17.
  WindowRow(cr, c.x - 20, c.y + 18, 9, 5, 0, 2.4, 2, damage, 60);
  WindowRow(cr, c.x - 20, c.y - 20, 9, 5, 0, 2.4, 2, damage, 61);
  Reactor(cr, c, 5.5, kCrimson);
  for (const Point& s : kStationSockets) Bastion(cr, s, 18, kDeckLight);
  Mast(cr, {208, 130}, 9);
  Mast(cr, {214, 166}, 7);
  Walkway(cr, {170, 110}, {206, 132}, 6, kDeck);
  Walkway(cr, {206, 132}, {214, 166}, 6, kDeck);
  Finish(cr, stage, stages - 1, 23, kStationSockets, 1.0);
}

// ---- Mega-stations, 300 x 280 ----

constexpr int kMegaW = 300, kMegaH = 280;

// The citadel that carries the six turrets; `shift` moves it left for the third mega-station.
void Citadel(cairo_t* cr, double shift, double damage, std::uint32_t seed, Rgba reactor) {
  // Everything in the citadel is placed relative to this centre, so the shift moves it whole: 0
  // gives x = 198 and -50 gives x = 148.
  const Point c{198 + shift, 138};
  Octagon(cr, c, 92);
  PathShadow(cr, 5, 6, 0.45);
  Octagon(cr, c, 92);
  ArmourDeck(cr, kDeck, c.x - 92, c.y - 92, c.x + 92, c.y + 92, 13, seed);
  RimWindows(cr, c, 86, 8, M_PI / 8, 9, damage, seed + 1);
  // Armour blocks along the rim with hazard-marked gates at the four quarters.
  for (int i = 0; i < 48; ++i) {
    const double a = i * 2 * M_PI / 48;
    // Picks blocks 0, 12, 24 and 36, at right, bottom, left and top. The rest alternate between
    // light for even and dark for odd numbers.
    const bool gate = i % 12 == 0;
    // Each block is drawn about the origin in its own rotated frame. Without the save and restore
    // the moves would pile up from one block to the next.
    cairo_save(cr);
    cairo_translate(cr, c.x + std::cos(a) * 78, c.y + std::sin(a) * 78);
    cairo_rotate(cr, a);
    cairo_rectangle(cr, -2.5, -3.5, 5, 7);
    if (gate) {
      SetColor(cr, kAmber);
    } else {
      cairo_set_source_rgba(cr, i % 2 ? 0.16 : 0.5, i % 2 ? 0.17 : 0.53, i % 2 ? 0.2 : 0.58, 0.8);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Buttresses between the outer wall and the upper deck, with pipes along them.
  for (int i = 0; i < 8; ++i) {
    // Buttresses point at the middles of the flat sides and stop at 84 px, just inside the outer
    // wall at about 85.
    const double a = i * M_PI / 4;
    const Point p0{c.x + std::cos(a) * 66, c.y + std::sin(a) * 66};
    const Point p1{c.x + std::cos(a) * 84, c.y + std::sin(a) * 84};
    Walkway(cr, p0, p1, 9, kDeckDark);
  }
  Octagon(cr, c, 70);
  cairo_set_source_rgba(cr, 0.9, 0.92, 0.95, 0.22);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Octagon(cr, c, 64);
  ArmourDeck(cr, kDeckLight, c.x - 64, c.y - 64, c.x + 64, c.y + 64, 10, seed + 2);
  RimWindows(cr, c, 60, 8, M_PI / 8, 6, damage, seed + 3);
  // Command dome between the turrets.
  const Point dome{c.x + 2, c.y + 14};
  // The dome sits off centre to fit between turrets: unshifted it is at {200, 152}, with the
  // nearest sockets, {202, 116} and {196, 186}, about 36 and 34 px away.
  Reactor(cr, dome, 13, reactor);
  Emblem(cr, {c.x - 28, c.y + 48}, 6);
  Vents(cr, c.x + 26, c.y - 62, 22, 10, 4);
  Vents(cr, c.x - 72, c.y + 18, 10, 26, 6);
  for (const Point& b :
       {Point{c.x - 90, c.y}, Point{c.x + 90, c.y}, Point{c.x, c.y - 90}, Point{c.x, c.y + 90}}) {
    Beacon(cr, b.x, b.y, 1.3, Rgba{1, 0.25, 0.2, 1});
  }
}

void DrawMega1(cairo_t* cr, int stage, int stages, int, int) {
  const double damage = static_cast<double>(stage) / (stages - 1);
  // Dock arm with bays, a dish platform and a tank farm on one low armoured base.
  auto base = [&] {
    Poly(cr, {22, 12, 98, 14, 128, 70, 128, 200, 112, 262, 62, 276, 16, 252, 6, 172, 8, 60});
  };
  base();
  PathShadow(cr, 5, 6, 0.45);
  base();
  ArmourDeck(cr, kDeckDark, 6, 12, 128, 276, 14, 70);
  WindowRow(cr, 14, 64, 9, 0, 5, 2.2, 2.6, damage, 76);
  WindowRow(cr, 118, 176, 6, 0, 5, 2.2, 2.6, damage, 77);
  Walkway(cr, {60, 90}, {120, 120}, 16, kDeck);
  RoundedRect(cr, 6, 112, 120, 58, 6);
  PathShadow(cr, 4, 5, 0.45);
  RoundedRect(cr, 6, 112, 120, 58, 6);
  ArmourDeck(cr, kDeck, 6, 112, 126, 170, 10, 71);
  for (int i = 0; i < 4; ++i) {
    // Bays start at 14, 41, 68 and 95, each 20 px wide with 7 px between, which keeps them within
    // the dock's span from 6 to 126.
    const double x = 14 + i * 27;
    RoundedRect(cr, x, 122, 20, 38, 3);
    SourceLinear(cr, 0, 122, 0, 160, {{0, Hex(0x15181c)}, {1, Hex(0x2c3036)}});
    cairo_fill(cr);
    cairo_rectangle(cr, x + 2, 157, 16, 2.5);
    SetColor(cr, i % 2 ? Rgba{0.5, 0.95, 1, 1} : kAmber);
    cairo_fill(cr);
    // A parked shuttle in some bays.
    if (i != 2) {
      // The third bay stays empty. Elsewhere the points describe the right half of a hull,
      // mirrored about x + 10, the middle of the bay; it reaches 7 px each way, which is why the
      // gradient runs from x + 3 to x + 17.
      cairo_new_path(cr);
      MirrorPoly(cr, x + 10, {x + 10, 126, x + 14, 134, x + 17, 146, x + 12, 150});
      SourceLinear(cr, x + 3, 0, x + 17, 0,
                   {{0, Hex(0x707880)}, {0.5, Hex(0xd0d6dc)}, {1, Hex(0x606870)}});
      cairo_fill(cr);
    }
  }
  WindowRow(cr, 12, 115, 22, 5, 0, 2.4, 2, damage, 72);
  cairo_new_path(cr);
  cairo_arc(cr, 56, 58, 40, 0, 2 * M_PI);
  PathShadow(cr, 4, 5, 0.45);
  cairo_new_path(cr);
  cairo_arc(cr, 56, 58, 40, 0, 2 * M_PI);
  ArmourDeck(cr, kDeckDark, 16, 18, 96, 98, 9, 73);
  Dish(cr, {56, 58}, 30, 0.9);
  // The far end lies inside the tank platform, whose top edge is at y = 182, so the platform
  // painted next covers it.
  Walkway(cr, {60, 170}, {70, 214}, 12, kDeck);
  cairo_new_path(cr);
  cairo_arc(cr, 66, 226, 44, 0, 2 * M_PI);
  PathShadow(cr, 4, 5, 0.45);
  cairo_new_path(cr);
  cairo_arc(cr, 66, 226, 44, 0, 2 * M_PI);
  ArmourDeck(cr, kDeck, 22, 182, 110, 270, 10, 74);
  for (const Point& t : {Point{46, 208}, Point{78, 204}, Point{50, 242}, Point{84, 238}}) {
    Tank(cr, t, 13, Hex(0xc4cad2));
    Emblem(cr, t, 3);
  }
  // Comes after the dock arm because the citadel's left wall, near x = 113, overlaps the base,
  // which extends to 128; painting it later hides the seam.
  Citadel(cr, 0, damage, 75, kAmber);
  for (const Point& s : MegaSockets(0)) Bastion(cr, s, 17, kDeckLight);
  Finish(cr, stage, stages - 1, 81, MegaSockets(0), 1.2);
}

void DrawMega2(cairo_t* cr, int stage, int stages, int, int) {
  const double damage = static_cast<double>(stage) / (stages - 1);
  // A flight deck running down the left side.
  Poly(cr, {8, 20, 96, 10, 120, 60, 120, 230, 92, 272, 8, 262});
  PathShadow(cr, 4, 5, 0.45);
  Poly(cr, {8, 20, 96, 10, 120, 60, 120, 230, 92, 272, 8, 262});
  ArmourDeck(cr, kDeckDark, 8, 10, 120, 272, 12, 91);
  // Two runways, 24 px wide, centred on these x values. The later chevron loop repeats the same
  // pair, so both lists must agree.
  for (const double x : {34.0, 78.0}) {
    cairo_rectangle(cr, x - 12, 24, 24, 236);
    cairo_set_source_rgba(cr, 0.14, 0.15, 0.17, 1);
    cairo_fill(cr);
    for (double y = 30; y < 256; y += 14) {
      cairo_rectangle(cr, x - 1, y, 2, 7);
      cairo_set_source_rgba(cr, 0.95, 0.95, 0.9, 0.75);
      cairo_fill(cr);
    }
    // Edge lights get half the damage value, reaching 0.5 at the last stage. Adding x to the seed
    // gives the four rows different seeds: 126, 127, 170 and 171.
    WindowRow(cr, x - 13.5, 26, 24, 0, 10, 1.6, 1.6, damage * 0.5, 92 + static_cast<int>(x));
    WindowRow(cr, x + 11.8, 26, 24, 0, 10, 1.6, 1.6, damage * 0.5, 93 + static_cast<int>(x));
  }
  // Threshold chevrons and a fighter on the deck.
  for (const double x : {34.0, 78.0}) {
    for (int k = 0; k < 3; ++k) {
      // Three chevrons pointing up the deck, with tips at y = 244, 238 and 232, gathered into one
      // path and stroked together.
      cairo_move_to(cr, x - 8, 250 - k * 6);
      cairo_line_to(cr, x, 244 - k * 6);
      cairo_line_to(cr, x + 8, 250 - k * 6);
    }
    cairo_set_source_rgba(cr, 1, 0.83, 0.3, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // The fighter is mirrored about x = 78, the centre line of the right runway, and drawn after the
  // markings so it lies over them.
  MirrorPoly(cr, 78, {78, 120, 82, 130, 92, 140, 92, 146, 82, 146, 80, 152});
  SourceLinear(cr, 0, 120, 0, 152, {{0, Hex(0x8a3ea1)}, {1, Hex(0x4a2070)}});
  cairo_fill(cr);
  Tank(cr, {106, 36}, 9, Hex(0xc4cad2));
  Citadel(cr, 0, damage, 95, Hex(0x50e0ff));
  for (const Point& s : MegaSockets(0)) Bastion(cr, s, 17, kDeckLight);
  Finish(cr, stage, stages - 1, 97, MegaSockets(0), 1.2);
}

void DrawMega3(cairo_t* cr, int stage, int stages, int, int) {
  const double damage = static_cast<double>(stage) / (stages - 1);
  // Radiator wings either side of a centred citadel, and spires above and below.
  for (const double x : {4.0, 250.0}) {
    // The spine runs down the middle of the 46 px wide panels and is painted first, so it shows
    // only in the gaps and beyond the ends.
    Walkway(cr, {x + 23, 30}, {x + 23, 250}, 7, kDeckDark);
    // The inner end depends on the side: 70 on the left and 230 on the right. Both fall just
    // within the shifted citadel, which spans about 63 to 233, so it hides the joints.
    Walkway(cr, {x + 23, 138}, {x < 100 ? 70.0 : 230.0, 138}, 16, kDeck);
    // Panels begin at y = 40, 110 and 180; being 58 px high, they leave 12 px between them.
    for (int k = 0; k < 3; ++k) SolarArray(cr, x, 40 + k * 70, 46, 58);
  }
  // The spires stand at x = 148, the centre of the citadel after its shift, and their inner ends
  // at y = 60 and 216 are covered by it.
  Walkway(cr, {148, 4}, {148, 60}, 14, kDeck);
  Walkway(cr, {148, 216}, {148, 276}, 14, kDeck);
  Mast(cr, {148, 10}, 8);
  Tank(cr, {148, 262}, 11, Hex(0xc4cad2));
  // This -50 must match the two MegaSockets calls below it and the place where the cannons are
  // put.
  Citadel(cr, -50, damage, 105, Hex(0xff5a3c));
  for (const Point& s : MegaSockets(-50)) Bastion(cr, s, 17, kDeckLight);
  Finish(cr, stage, stages - 1, 107, MegaSockets(-50), 1.2);
}

// These objects come last because globals in one source file are built in order, so the colours
// and socket list exist before registration. The number before the Draw function is the stage
// count, from which damage is worked out.
const Registrar kStation1{
    Picture{Archive::Play, "station1", kStationW, kStationH, 4, DrawStation1}};
const Registrar kStation2{
    Picture{Archive::Play, "station2", kStationW, kStationH, 4, DrawStation2}};
const Registrar kStation3{
    Picture{Archive::Play, "station3", kStationW, kStationH, 4, DrawStation3}};
// Five stages make the damage fraction rise in quarters: 0, 0.25, 0.5, 0.75 and 1.
const Registrar kMega1{Picture{Archive::Play, "megastation1", kMegaW, kMegaH, 5, DrawMega1}};
const Registrar kMega2{Picture{Archive::Play, "megastation2", kMegaW, kMegaH, 5, DrawMega2}};
const Registrar kMega3{Picture{Archive::Play, "megastation3", kMegaW, kMegaH, 5, DrawMega3}};

}  // namespace
}  // namespace art::ships
