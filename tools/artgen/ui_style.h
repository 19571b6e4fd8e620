// The look shared by every menu and panel picture: dark navy glass with thin cyan bevelled
// borders, bold sans labels, and a hover look with a brighter edge and an orange accent.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Art.h"

namespace art::ui {

// Palette of the interface.
inline const Rgba kGlass = Hex(0x0b1630);
inline const Rgba kGlassLight = Hex(0x16305a);
inline const Rgba kCyan = Hex(0x3fd0ff);
inline const Rgba kCyanPale = Hex(0xbff2ff);
inline const Rgba kOrange = Hex(0xff8a1f);
inline const Rgba kWhite = Hex(0xffffff);

enum class Face { Regular, Bold, CondensedBold };

void SelectFace(cairo_t* cr, Face face, double size);
double TextWidth(cairo_t* cr, const std::string& utf8, Face face, double size);

// A rectangle with its four corners cut at 45 degrees by `cut` pixels.
void ChamferPath(cairo_t* cr, double x, double y, double w, double h, double cut);

struct PanelStyle {
  double cut = 18;        // corner chamfer
  double opacity = 0.97;  // glass opacity
  bool corners = true;    // bright brackets on the corners
  bool grid = true;       // faint scan lines inside the glass
};
// A glass panel filling (x, y, w, h) with its border; the shape stays inside the rectangle.
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& style = {});

// A panel heading: centred text with a glow and a thin rule underneath.
void Heading(cairo_t* cr, const std::string& utf8, double cx, double baseline, double size);

// Label text with a soft dark shadow for legibility over glass.
void Label(cairo_t* cr, const std::string& utf8, double x, double baseline, double size, Rgba color,
           Face face = Face::Bold);
void CentredLabel(cairo_t* cr, const std::string& utf8, double cx, double baseline, double size,
                  Rgba color, Face face = Face::Bold);
// Fits the text into `maxWidth` by shrinking the size; returns the size used.
double FitSize(cairo_t* cr, const std::string& utf8, Face face, double size, double maxWidth);

// Word-wrapped paragraph; returns the baseline after the last line.
double Paragraph(cairo_t* cr, const std::string& utf8, double x, double baseline, double width,
                 double size, double leading, Rgba color, Face face = Face::Regular,
                 bool centred = false);

// A menu button in its normal (hover = false) or mouse-over look, filling the tile.
void Button(cairo_t* cr, int width, int height, const std::string& label, bool hover,
            double textSize = 0);

// A small lamp: lit in the given colour or dark.
void Lamp(cairo_t* cr, double cx, double cy, double r, Rgba color, bool lit);

// The star-and-ring mark of the studio, centred at (cx, cy) with outer radius r.
void StudioMark(cairo_t* cr, double cx, double cy, double r);

// The game's title "Звездолом" in chrome lettering with a cyan glow, centred on cx.
void TitleLettering(cairo_t* cr, double cx, double baseline, double size);

// A field of small stars over (x, y, w, h), the same for the same seed.
void StarField(cairo_t* cr, double x, double y, double w, double h, int count, std::uint32_t seed);

}  // namespace art::ui
