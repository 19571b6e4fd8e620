// The world table page's pictures: the game's title in both languages, in the menus' chrome
// lettering, and the sky the page stands on (the menus' stars over the sea's deep teal).
#include <cairo.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

// Drawn at twice the size the page shows them, for screens of two pixels a point.
constexpr int kTitleWidth = 1000, kTitleHeight = 200;
constexpr int kSkyWidth = 1600, kSkyHeight = 1000;

void DrawTitle(cairo_t* cr) {
  ui::TitleLettering(cr, kTitleWidth / 2.0, 150, 140);
}

void DrawSky(cairo_t* cr) {
  // Night above, the sea's navy and teal glow low on the horizon.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kSkyHeight);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.012, 0.024, 0.07);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.031, 0.063, 0.15);
  cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.024, 0.165, 0.227);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.043, 0.31, 0.424);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  ui::StarField(cr, 0, 0, kSkyWidth, kSkyHeight * 0.8, 420, 2027);
  // A far sun and a planet's glow, as in the menus' sky.
  Glow(cr, kSkyWidth * 0.82, kSkyHeight * 0.16, 260, Hex(0x3fd0ff, 0.22));
  Glow(cr, kSkyWidth * 0.82, kSkyHeight * 0.16, 40, Hex(0xffffff, 0.8));
  Glow(cr, kSkyWidth * 0.12, kSkyHeight * 0.7, 420, Hex(0x6a3ea1, 0.18));
  // The horizon's thin bright line.
  cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, kSkyWidth, 0);
  cairo_pattern_add_color_stop_rgba(line, 0.0, 0.12, 0.56, 0.69, 0.0);
  cairo_pattern_add_color_stop_rgba(line, 0.5, 0.12, 0.56, 0.69, 0.7);
  cairo_pattern_add_color_stop_rgba(line, 1.0, 0.12, 0.56, 0.69, 0.0);
  cairo_rectangle(cr, 0, kSkyHeight * 0.86, kSkyWidth, 2);
  cairo_set_source(cr, line);
  cairo_fill(cr);
  cairo_pattern_destroy(line);
}

bool Write(const std::string& file, int width, int height, void (*draw)(cairo_t*),
           cairo_format_t format) {
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written) std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
  return written;
}

}  // namespace

bool DrawTablePictures(const std::string& dir) {
  mkdir(dir.c_str(), 0755);
  bool written = true;
  for (const Language language : {Language::Russian, Language::English}) {
    DrawLanguage() = language;
    const std::string file =
        dir + (language == Language::English ? "/title-en.png" : "/title-ru.png");
    written = Write(file, kTitleWidth, kTitleHeight, DrawTitle, CAIRO_FORMAT_ARGB32) && written;
  }
  written = Write(dir + "/sky.png", kSkyWidth, kSkyHeight, DrawSky, CAIRO_FORMAT_RGB24) && written;
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(icon);
  DrawIcon(cr, 64);
  cairo_destroy(cr);
  written = cairo_surface_write_to_png(icon, (dir + "/icon.png").c_str()) == CAIRO_STATUS_SUCCESS &&
            written;
  cairo_surface_destroy(icon);
  return written;
}

}  // namespace art
