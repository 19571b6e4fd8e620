// The world table page's pictures as the service serves them: written as PNG files, the title
// whole inside its picture in both languages, the sky solid behind the whole page.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "../support/TempDir.h"
#include "Art.h"

namespace {

// Draws the table page's pictures into a temporary folder, loads the PNG files back through cairo
// and judges them by their pixels. Png owns one loaded surface from construction to destruction,
// and a failed load shows only in Ok(), so Ok() has to be asserted before sizes or pixels are
// read. A second test covers the failure result.
struct Png {
  cairo_surface_t* s;
  explicit Png(const std::string& file) : s(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(s); }
  bool Ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(s); }
  int Height() const { return cairo_image_surface_get_height(s); }
  // Cairo keeps a pixel as a native-endian 32-bit word with alpha in the top byte, so 0x80FF0000
  // gives 128. Rows are stepped by the stride, in bytes, which may exceed four times the width.
  unsigned Alpha(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
  }
};

TEST(UiArtTable, TitlesAreWholeInBothLanguagesAndTheSkyIsSolid) {
  testsupport::TempDir dir;
  const std::string out = dir.Path().string() + "/table";
  ASSERT_TRUE(art::DrawTablePictures(out));
  for (const char* name : {"title-ru.png", "title-en.png"}) {
    const Png title(out + "/" + name);
    ASSERT_TRUE(title.Ok()) << name;
    // Highest alpha on the four border lines; under 24 of 255 still lets a glow fade out there.
    unsigned edge = 0;
    int inked = 0;
    for (int x = 0; x < title.Width(); ++x) {
      edge = std::max({edge, title.Alpha(x, 0), title.Alpha(x, title.Height() - 1)});
      for (int y = 0; y < title.Height(); ++y) inked += title.Alpha(x, y) > 128;
    }
    for (int y = 0; y < title.Height(); ++y)
      edge = std::max({edge, title.Alpha(0, y), title.Alpha(title.Width() - 1, y)});
    EXPECT_LT(edge, 24u) << name << ": the lettering or its glow is cut at the edge";
    // A 400 by 100 title needs more than 4000 pixels above half opacity.
    EXPECT_GT(inked, title.Width() * title.Height() / 10) << name << ": hardly any lettering";
  }
  const Png ru(out + "/title-ru.png"), en(out + "/title-en.png");
  EXPECT_NE(std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(ru.s)),
                        cairo_image_surface_get_stride(ru.s) * ru.Height()),
            std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(en.s)),
                        cairo_image_surface_get_stride(en.s) * en.Height()))
      << "one title for both languages";
  const Png sky(out + "/sky.png"), icon(out + "/icon.png");
  ASSERT_TRUE(sky.Ok() && icon.Ok());
  // Cairo loads a PNG as RGB24 only when it carries no transparency.
  EXPECT_EQ(cairo_image_surface_get_format(sky.s), CAIRO_FORMAT_RGB24) << "the page shows through";
  EXPECT_GE(sky.Width(), 1280);
  EXPECT_EQ(icon.Width(), 64);
}

TEST(UiArtTable, AnUnwritableFolderIsAFailure) {
  // /proc refuses new folders even to root, so this fails under any user.
  EXPECT_FALSE(art::DrawTablePictures("/proc/no-such-folder"));
}

}  // namespace
