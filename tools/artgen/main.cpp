// artgen <output dir> [ru|en]: draws every picture of both archives, their words in Russian
// (the default) or English. artgen --table <dir>: the world table page's pictures.
// Writes <out>/data/<name>.png and <out>/data1/<name>.png, the lists <out>/data.list and
// <out>/data1.list ("name|file|tileWidth|tileHeight|transparentKey" per line, archive order,
// glyph sheet first) for the archive writer, <out>/contact_sheet.png, and the desktop icon
// in its sizes, <out>/icons/<n>.png.
#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"

namespace {

// One rendered sheet. `picture` is borrowed from Book(). `surface` has no destructor behind it, so
// copies share the same surface and main releases it once at the end.
struct Laid {
  const art::Picture* picture;
  int columns;
  int rows;
  cairo_surface_t* surface;
};

// Columns are capped at the number of patterns. With `columns` at 0 a row may grow to 2048 px:
// tiles 96 px wide would fit 21 across, so 7 patterns lie in one row of 7. A tile wider than 2048
// px still gets one column.
int ColumnsOf(const art::Picture& p) {
  if (p.columns > 0) return std::min(p.columns, p.patterns);
  const int fit = std::max(1, 2048 / std::max(1, p.tileWidth));
  return std::max(1, std::min(fit, p.patterns));
}

// cairo keeps premultiplied ARGB; its PNG writer un-premultiplies into straight alpha, and a
// premultiplied texel with alpha 0 is all zero, so fully transparent texels come out as 0 (which
// additive blending needs).
bool WritePng(cairo_surface_t* surface, const std::string& path) {
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Laid Render(const art::Picture& p) {
  const int columns = ColumnsOf(p);
  // Rounds up so that a partly filled last row gets its space: 7 patterns in 4 columns give (7 +
  // 3) / 4 = 2 rows.
  const int rows = (p.patterns + columns - 1) / columns;
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * p.tileWidth, rows * p.tileHeight);
  for (int i = 0; i < p.patterns; ++i) {
    // Each pattern gets its own surface, so its drawing starts with a fresh cairo state at (0, 0),
    // is cut at the tile's edge, and helpers that read texels back, such as AlphaAt, see this tile
    // alone.
    cairo_surface_t* tile =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.tileWidth, p.tileHeight);
    cairo_t* cr = cairo_create(tile);
    p.draw(cr, i, p.patterns, p.tileWidth, p.tileHeight);
    cairo_destroy(cr);
    cairo_t* out = cairo_create(sheet);
    // Cells fill row by row: pattern 5 in 4 columns goes to column 1, row 1.
    cairo_rectangle(out, (i % columns) * p.tileWidth, (i / columns) * p.tileHeight, p.tileWidth,
                    p.tileHeight);
    cairo_clip(out);
    cairo_set_source_surface(out, tile, (i % columns) * p.tileWidth, (i / columns) * p.tileHeight);
    cairo_paint(out);
    cairo_destroy(out);
    cairo_surface_destroy(tile);
  }
  // The sheet passes to the caller, who must destroy it.
  return {&p, columns, rows, sheet};
}

void ContactSheet(const std::vector<Laid>& laid, const std::string& path) {
  // Pictures scaled to at most 360 px wide, packed in rows of a 1600 px sheet with labels.
  const int sheetWidth = 1600, pad = 14, label = 18;
  struct Cell {
    const Laid* l;
    double scale;
    int x, y, w, h;
  };
  // Placement is settled first and drawn later, because the sheet's height is known only after the
  // last row. Cells point into `laid`, which must not change meanwhile.
  std::vector<Cell> cells;
  int x = pad, y = pad, rowHeight = 0;
  for (const Laid& l : laid) {
    const int w0 = cairo_image_surface_get_width(l.surface);
    const int h0 = cairo_image_surface_get_height(l.surface);
    // Height is limited too, to 300 px, and small sheets are not enlarged: 768x128 gets scale
    // 0.46875 and becomes 360x60.
    const double scale = std::min({1.0, 360.0 / w0, 300.0 / h0});
    const int w = std::max(1, static_cast<int>(w0 * scale));
    const int h = std::max(1, static_cast<int>(h0 * scale));
    // Narrow pictures still take 150 px, which leaves room for the label.
    const int cw = std::max(w, 150);
    // A picture is at most 360 px wide, so it fits once moved to a new row. The tallest picture of
    // the finished row sets how far y moves.
    if (x + cw + pad > sheetWidth) {
      x = pad;
      y += rowHeight + label + pad;
      rowHeight = 0;
    }
    cells.push_back({&l, scale, x, y, w, h});
    x += cw + pad;
    rowHeight = std::max(rowHeight, h);
  }
  const int sheetHeight = y + rowHeight + label + pad;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, sheetHeight);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.09, 0.09, 0.11);
  cairo_paint(cr);
  for (const Cell& c : cells) {
    // Checkerboard behind each picture shows its transparency.
    for (int cy = 0; cy < c.h; cy += 8) {
      for (int cx = 0; cx < c.w; cx += 8) {
        const bool dark = ((cx / 8) + (cy / 8)) % 2;
        cairo_set_source_rgb(cr, dark ? 0.16 : 0.22, dark ? 0.16 : 0.22, dark ? 0.18 : 0.24);
        cairo_rectangle(cr, c.x + cx, c.y + cy, std::min(8, c.w - cx), std::min(8, c.h - cy));
        cairo_fill(cr);
      }
    }
    // The scaled coordinates serve the picture and its grid; the label below needs sheet pixels
    // again.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, c.scale, c.scale);
    cairo_set_source_surface(cr, c.l->surface, 0, 0);
    cairo_paint(cr);
    // Tile grid.
    const art::Picture& p = *c.l->picture;
    cairo_set_source_rgba(cr, 1, 0.3, 0.8, 0.6);
    // Cancels the scale: at 0.5 the width is 2 units, which is 1 px on the sheet.
    cairo_set_line_width(cr, 1.0 / c.scale);
    // The outlines go into one path with one stroke, so the translucent edges that neighbours
    // share are not blended twice.
    for (int i = 0; i < p.patterns; ++i) {
      cairo_rectangle(cr, (i % c.l->columns) * p.tileWidth, (i / c.l->columns) * p.tileHeight,
                      p.tileWidth, p.tileHeight);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    char text[200];
    std::snprintf(text, sizeof text, "%s%s %dx%d x%d",
                  p.archive == art::Archive::Menu ? "" : "1:", p.name.c_str(), p.tileWidth,
                  p.tileHeight, p.patterns);
    art::TextAt(cr, text, c.x, c.y + c.h + 13, 11, art::Hex(0xdddddd), false);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(sheet, path.c_str());
  cairo_surface_destroy(sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--table") {
    return art::DrawTablePictures(argv[2]) ? 0 : 1;
  }
  const std::string language = argc == 3 ? argv[2] : "ru";
  if ((argc != 2 && argc != 3) || (language != "ru" && language != "en")) {
    std::fprintf(stderr, "usage: artgen <output dir> [ru|en] | artgen --table <dir>\n");
    return 2;
  }
  art::DrawLanguage() = language == "en" ? art::Language::English : art::Language::Russian;
  const std::string out = argv[1];
  mkdir(out.c_str(), 0755);
  std::vector<const art::Picture*> order;
  for (const art::Picture& p : art::Book()) order.push_back(&p);
  // Archive order: glyph sheet first, then by name, so that builds are reproducible.
  std::stable_sort(order.begin(), order.end(), [](const art::Picture* a, const art::Picture* b) {
    if (a->glyphSheet != b->glyphSheet) return a->glyphSheet;
    return a->name < b->name;
  });
  std::vector<Laid> laid;
  int failures = 0;
  for (const art::Archive archive : {art::Archive::Menu, art::Archive::Play}) {
    const std::string dirName = archive == art::Archive::Menu ? "data" : "data1";
    const std::string dir = out + "/" + dirName;
    mkdir(dir.c_str(), 0755);
    std::ofstream list(out + "/" + dirName + ".list");
    for (const art::Picture* p : order) {
      if (p->archive != archive) continue;
      Laid l = Render(*p);
      const std::string file = dir + "/" + p->name + ".png";
      if (!WritePng(l.surface, file)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
        ++failures;
      }
      list << p->name << '|' << file << '|' << p->tileWidth << '|' << p->tileHeight << '|'
           << (p->transparentKey ? 1 : 0) << '\n';
      laid.push_back(l);
    }
  }
  // The desktop icon in every size the installation takes: <out>/icons/<n>.png.
  mkdir((out + "/icons").c_str(), 0755);
  for (const int size : art::kIconSizes) {
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(icon);
    art::DrawIcon(cr, size);
    cairo_destroy(cr);
    const std::string file = out + "/icons/" + std::to_string(size) + ".png";
    if (!WritePng(icon, file)) {
      std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
      ++failures;
    }
    cairo_surface_destroy(icon);
  }
  ContactSheet(laid, out + "/contact_sheet.png");
  for (Laid& l : laid) cairo_surface_destroy(l.surface);
  std::printf("artgen: %zu pictures\n", laid.size());
  return failures == 0 ? 0 : 1;
}
