// Image lists: lookup, tiles, textures with colour key, and the quads the draw calls produce.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/VornelImageList.h"
#include "engine/VornelScreenFixture.h"
#include "platform/App.h"

namespace {

using engine::TImageListItem;

// Names are matched with regard to case, and of two items with the same name the one added earlier
// is returned.
TEST_F(DrawingFixture, FindIsExactAndFirst) {
  auto* first = AddItem("player", testpics::Solid(4, 4, 0xFFFFFF));
  AddItem("player", testpics::Solid(4, 4, 0xFFFFFF));
  AddItem("Shot", testpics::Solid(4, 4, 0xFFFFFF));
  EXPECT_EQ(images->Find("player"), first);
  EXPECT_EQ(images->Find("Player"), nullptr);
  EXPECT_EQ(images->Find("shot"), nullptr);
  EXPECT_NE(images->Find("Shot"), nullptr);
  EXPECT_EQ(images->Find(""), nullptr);
  // Three items make 0 to 2 the valid indexes, so 3 is the first one past the end. A bad index
  // throws, whereas a name that is not found gives null.
  EXPECT_THROW(images->ImageList().Items(3), std::out_of_range);
  EXPECT_THROW(images->ImageList().Items(-1), std::out_of_range);
}

TEST(VornelImageListItem, TileSettersAndPatternCounts) {
  engine::TImageListCollection list;
  TImageListItem* item = list.Add();
  EXPECT_EQ(item->TileWidth, 1);
  EXPECT_EQ(item->TileHeight, 1);
  EXPECT_EQ(item->PatternColumns, 0);
  // A tile of 0 means the whole image, which is still 0 wide until a picture arrives.
  EXPECT_THROW(item->SetTileWidth(0), std::runtime_error);
  EXPECT_THROW(item->SetTileHeight(0), std::runtime_error);

  // Setting the picture also sets the tile width to the full image width and works out the texture
  // size: 64 is already a power of two, while the height of 40 goes up to 64.
  item->SetPicture(testpics::Solid(64, 40, 0x123456));
  EXPECT_EQ(item->ImageWidth, 64);
  EXPECT_EQ(item->TileWidth, 64);
  EXPECT_EQ(item->TexWidth, 64);
  EXPECT_EQ(item->TexHeight, 64);
  item->SetTileWidth(20);
  item->SetTileHeight(20);
  // Whole tiles alone are counted: 64 / 20 gives 3 columns with 4 pixels left over, and 40 / 20
  // gives exactly 2 rows.
  EXPECT_EQ(item->PatternColumns, 3);
  EXPECT_EQ(item->PatternRows, 2);
  // The same call threw before there was a picture. Now 0 resolves to the image width of 64, which
  // leaves a single column.
  item->SetTileWidth(0);
  EXPECT_EQ(item->TileWidth, 64);
  EXPECT_EQ(item->PatternColumns, 1);

  // The texture size is estimated once: each side doubled from 2 until it holds the image.
  TImageListItem* small = list.Add();
  small->SetPicture(testpics::Solid(1, 3, 0));
  // The doubling starts at 2, so a side of 1 still gets 2, and a side of 3 needs one more step to
  // 4.
  EXPECT_EQ(small->GetTexWidth(), 2);
  EXPECT_EQ(small->GetTexHeight(), 4);
}

TEST_F(DrawingFixture, TextureHoldsPictureUnscaledInPowerOfTwoTexture) {
  // Each pixel carries its own coordinates, x in the green byte and y in the blue one, so a
  // shifted or scaled copy would show up as a wrong texel value.
  auto* item = AddItem("pic", testpics::Picture(100, 40, [](int x, int y) {
                         return static_cast<std::uint32_t>((x << 8) | y);
                       }));
  ASSERT_NE(item->Texture, nullptr);
  EXPECT_EQ(item->Renderer, &images->Renderer());
  EXPECT_EQ(item->TexWidth, 128);
  EXPECT_EQ(item->TexHeight, 64);
  const platform::Texture& t = *item->Texture;
  EXPECT_EQ(t.Format(), platform::TextureFormat::A8R8G8B8);
  // Rows are Pitch() bytes apart, which need not equal width * 4, and a texel takes four bytes.
  // memcpy reads the value without relying on the alignment of the byte pointer.
  auto texel = [&](int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, t.Bits() + y * t.Pitch() + x * 4, 4);
    return v;
  };
  EXPECT_EQ(texel(0, 0), 0xFF000000u);
  // x = 99 is 0x63 and y = 39 is 0x27, and the picture's pixels get full alpha: 0xFF006327.
  EXPECT_EQ(texel(99, 39), 0xFF006327u);
  EXPECT_EQ(texel(100, 0), 0u);  // outside the picture: transparent black
  EXPECT_EQ(texel(0, 40), 0u);
}

TEST_F(DrawingFixture, ColourKeyMakesTexelsTransparentBlack) {
  auto magentaCorner = [](int x, int y) -> std::uint32_t {
    return x < 2 && y < 2 ? 0xFF00FF : 0x00FF00;
  };
  // $FF00FF is magenta either way round ($00BBGGRR or RGB).
  auto* keyed = AddItem("keyed", testpics::Picture(4, 4, magentaCorner), 0, 0, true, 0xFF00FF);
  // The same key colour with the transparency flag off: the key must be ignored and the magenta
  // stay opaque.
  auto* plain = AddItem("plain", testpics::Picture(4, 4, magentaCorner), 0, 0, false, 0xFF00FF);
  // Reads the top row alone, so the pitch is not needed. x = 0 lies in the magenta corner and x =
  // 3 outside it.
  auto first = [](const TImageListItem* item, int x) {
    std::uint32_t v;
    std::memcpy(&v, item->Texture->Bits() + x * 4, 4);
    return v;
  };
  EXPECT_EQ(first(keyed, 0), 0u);
  EXPECT_EQ(first(keyed, 3), 0xFF00FF00u);
  EXPECT_EQ(first(plain, 0), 0xFFFF00FFu);

  // The key is a form-library colour: $000000FF is red.
  auto* red = AddItem("red", testpics::Solid(2, 2, 0xFF0000), 0, 0, true, 0x0000FF);
  // The picture's red is 0xFF0000 (RGB) and the key's red is 0x0000FF, so they match only if the
  // key's bytes are swapped before comparing.
  EXPECT_EQ(first(red, 0), 0u);
}

TEST_F(DrawingFixture, ArchiveItemGetsSizesAtLoadTexture) {
  // The archive reader fills the picture directly, without the picture setter.
  TImageListItem* item = images->ImageList().Add();
  item->Name = "raw";
  item->Picture = testpics::Solid(100, 40, 0xFFFFFF);
  // A tile size set before the image size is known is kept, but the pattern counts stay 0 until
  // the texture is loaded.
  item->SetTileWidth(20);
  item->SetTileHeight(20);
  EXPECT_EQ(item->ImageWidth, 0);
  EXPECT_EQ(item->PatternColumns, 0);
  // Loading takes the sizes from the picture and then counts the patterns with the tile set
  // earlier: 100 / 20 = 5 columns and 40 / 20 = 2 rows.
  images->Init();
  EXPECT_EQ(item->ImageWidth, 100);
  EXPECT_EQ(item->ImageHeight, 40);
  EXPECT_EQ(item->PatternColumns, 5);
  EXPECT_EQ(item->PatternRows, 2);
  EXPECT_EQ(item->TexWidth, 128);

  // A negative tile stays as it is read; the picture stays in memory.
  TImageListItem* odd = images->ImageList().Add();
  odd->Picture = testpics::Solid(64, 32, 0xFFFFFF);
  odd->SetTileWidth(-32);
  odd->LoadTexture();
  EXPECT_EQ(odd->TileWidth, 64);  // below 1: the picture's width
  EXPECT_FALSE(odd->Picture.Empty());
}

TEST_F(DrawingFixture, TexturesSurviveUninitAndAreFreedOnRequest) {
  auto* item = AddItem("pic", testpics::Solid(8, 8, 0xFFFFFF));
  // The address is kept to show that Init() takes up the existing texture again and does not build
  // a second one.
  platform::Texture* before = item->Texture.get();
  // With false the item lets go of its renderer and device but keeps the texture; with true,
  // further down, the texture goes as well.
  images->Uninit(false);
  EXPECT_EQ(item->Renderer, nullptr);
  EXPECT_EQ(item->Device, nullptr);
  EXPECT_EQ(item->Texture.get(), before);
  images->Init();
  EXPECT_EQ(item->Texture.get(), before);
  EXPECT_NE(item->Renderer, nullptr);
  images->Uninit(true);
  EXPECT_EQ(item->Texture, nullptr);
}

TEST_F(DrawingFixture, TextureFailureIsReportedAndItemNotDrawn) {
  // The limit has to be in place before AddItem, because the texture is created during that call.
  // A picture 100 wide needs a texture 128 wide, which is over 64.
  Device().SetMaxTextureSize(64);
  platform::ClearShownMessages();
  auto* item = AddItem("huge", testpics::Solid(100, 10, 0xFFFFFF));
  EXPECT_EQ(item->Texture, nullptr);
  EXPECT_EQ(item->Renderer, nullptr);
  ASSERT_EQ(platform::ShownMessages().size(), 1u);
  EXPECT_EQ(platform::ShownMessages()[0].text, "Error creating texture huge");
  EXPECT_EQ(platform::ShownMessages()[0].caption, "Error");
  EXPECT_TRUE(platform::Application::Instance().Terminated());
  // The failed load has asked the application to terminate. The application is a single shared
  // instance, so that state is reset before going on.
  platform::Application::Instance().Reset();
  // Earlier records are dropped so that an empty list proves the draw call itself was skipped for
  // an item without a texture.
  Device().ClearRecords();
  item->DrawPattern(0, 0, 0);
  EXPECT_TRUE(Device().Draws().empty());
}

TEST_F(DrawingFixture, FilepathPictureIsReadAndNotKept) {
  const std::string file = std::string(ZV_BINARY_DIR) + "/imagelist_test_file.bmp";
  const auto bytes = testpics::Bmp24(6, 3, [](int, int) { return 0x0000FF; });
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadTexture() opens the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  TImageListItem* item = images->ImageList().Add();
  // The blanks around the path must be trimmed, and the trimmed path is stored back in the item.
  item->Filepath = "  " + file + " ";
  item->LoadTexture();
  EXPECT_EQ(item->Filepath, file);
  ASSERT_NE(item->Texture, nullptr);
  EXPECT_EQ(item->ImageWidth, 6);
  EXPECT_EQ(item->TileWidth, 1);  // as created: one-pixel tiles unless set
  EXPECT_EQ(item->PatternColumns, 6);
  EXPECT_TRUE(item->Picture.Empty());

  TImageListItem* missing = images->ImageList().Add();
  missing->Filepath = file + ".missing";
  // A file that is not there leaves the item without texture and renderer, and the call must not
  // throw.
  missing->LoadTexture();
  EXPECT_EQ(missing->Texture, nullptr);
  EXPECT_EQ(missing->Renderer, nullptr);
  std::remove(file.c_str());
}

// Texture coordinates of the last recorded quad, vertex by vertex.
struct Quad {
  // Vertices run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3 bottom
  // left. The tests below index by this order, so 0 and 2 are opposite corners.
  float x[4], y[4], u[4], v[4];
  std::uint32_t color[4];
};
// Returns a zeroed quad, with the failure recorded, when nothing was drawn, since back() on an
// empty list is undefined. EXPECT is used because ASSERT cannot leave a function that returns a
// value.
Quad LastQuad(platform::HeadlessGraphicsDevice& device) {
  Quad q{};
  EXPECT_FALSE(device.Draws().empty());
  if (device.Draws().empty()) return q;
  const auto& vertices = device.Draws().back().vertices;
  for (int i = 0; i < 4; ++i) {
    q.x[i] = vertices[i].x;
    q.y[i] = vertices[i].y;
    q.u[i] = vertices[i].u;
    q.v[i] = vertices[i].v;
    q.color[i] = vertices[i].color;
  }
  return q;
}

TEST_F(DrawingFixture, PatternTextureCoordinates) {
  auto* item = AddItem("tiles", testpics::Solid(100, 40, 0xFFFFFF), 20, 20);
  ASSERT_EQ(item->TexWidth, 128);
  ASSERT_EQ(item->TexHeight, 64);
  struct Case {
    int pattern;
    float u1, v1, u2, v2;
  };
  // Five columns and two rows give patterns 0 to 9, counted along the rows. Pattern 9 is column 4,
  // row 1, so u starts at 4 * 20 = 80 and v at 20. The coordinates are divided by the texture's
  // 128 x 64, not by the picture's 100 x 40.
  const Case cases[] = {
      {0, 0, 0, 0.15625f, 0.3125f},
      {9, 80 / 128.0f, 20 / 64.0f, 100 / 128.0f, 40 / 64.0f},
      {12, 80 / 128.0f, 20 / 64.0f, 100 / 128.0f, 40 / 64.0f},  // clamped to the last
      {6, 20 / 128.0f, 20 / 64.0f, 40 / 128.0f, 40 / 64.0f},
      {-1, 0, 0, 100 / 128.0f, 40 / 64.0f},  // the whole picture
  };
  for (const Case& c : cases) {
    item->DrawPattern(10, 20, c.pattern);
    const Quad q = LastQuad(Device());
    EXPECT_FLOAT_EQ(q.u[0], c.u1) << c.pattern;
    EXPECT_FLOAT_EQ(q.v[0], c.v1) << c.pattern;
    EXPECT_FLOAT_EQ(q.u[2], c.u2) << c.pattern;
    EXPECT_FLOAT_EQ(q.v[2], c.v2) << c.pattern;
    EXPECT_FLOAT_EQ(q.u[1], c.u2);
    EXPECT_FLOAT_EQ(q.v[3], c.v2);
    // Always a tile-sized quad at (10, 20), half-pixel rule applied.
    EXPECT_FLOAT_EQ(q.x[0], 9.5f);
    EXPECT_FLOAT_EQ(q.y[0], 19.5f);
    // The half-pixel shift applies to the left and top edges alone: the right edge is 10 + 20 =
    // 30, not 29.5.
    EXPECT_FLOAT_EQ(q.x[2], 30);
    EXPECT_FLOAT_EQ(q.y[2], 40);
    // Each colour channel above 0 reaches the vertex one lower, so white 0xFF becomes 0xFE. The
    // other colour checks here follow the same rule, and a channel of 0 stays 0.
    EXPECT_EQ(q.color[0], 0xFEFEFEFEu);
  }
}

TEST_F(DrawingFixture, DrawColorsFlipsRotationAndBlend) {
  auto* item = AddItem("tiles", testpics::Solid(64, 64, 0xFFFFFF), 32, 32);
  // After the position come angle, centre, scale and one colour per corner. The two flags are the
  // vertical and then the horizontal flip, followed by the pattern and the blend mode. Pattern 0
  // covers v from 0 to 0.5.
  item->DrawColors(100, 100, 0, 0, 0, 1, 1, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF, true,
                   false, 0, 2);
  Quad q = LastQuad(Device());
  EXPECT_EQ(q.color[0], 0xFE0000FEu);
  EXPECT_EQ(q.color[3], 0x7FFEFEFEu);
  // Vertical flip: the top-left vertex takes the bottom-left texture corner.
  EXPECT_FLOAT_EQ(q.v[0], 0.5f);
  EXPECT_FLOAT_EQ(q.v[3], 0.0f);
  EXPECT_EQ(Device().Draws().back().srcBlend, platform::BLEND_SRCALPHA);
  EXPECT_EQ(Device().Draws().back().destBlend, platform::BLEND_ONE);
  EXPECT_EQ(Device().Draws().back().texture, item->Texture.get());

  // Half a turn about the tile's middle, scale 0 taken as 1: the quad lands on itself.
  item->DrawColor(100, 100, 180, 0.5f, 0.5f, 0, 0, 0xFFFFFFFF, false, false, 0, -1);
  q = LastQuad(Device());
  // The turn is about x = 100 + 0.5 * 32 = 116. The left edge at 99.5 goes to 132.5 and the right
  // edge at 132 goes to 100, so the half-pixel shift turns with the quad.
  EXPECT_NEAR(q.x[0], 132.5f, 1e-3);
  EXPECT_NEAR(q.y[0], 132.5f, 1e-3);
  EXPECT_NEAR(q.x[2], 100.0f, 1e-3);
  EXPECT_EQ(Device().Draws().back().destBlend, platform::BLEND_ONE);  // -1 kept mode 2

  // The rectangle is left, top, right, bottom, and the two numbers after it in the call are an
  // offset. The quad takes its size from the rectangle, not from the 32-pixel tile: x runs from 10
  // + 5 - 0.5 = 14.5 to 50 + 5 = 55.
  engine::TRect rect{10, 20, 50, 30};
  item->DrawRect(rect, 5, 5, 0, 0, 0, 1, 1, 255, 0, 0, 255, false, true, 1, 0);
  q = LastQuad(Device());
  EXPECT_FLOAT_EQ(q.x[0], 14.5f);
  EXPECT_FLOAT_EQ(q.y[0], 24.5f);
  EXPECT_FLOAT_EQ(q.x[2], 55);
  EXPECT_FLOAT_EQ(q.y[2], 35);
  EXPECT_EQ(q.color[0], 0xFEFE0000u);
  EXPECT_FLOAT_EQ(q.u[0], 1.0f);  // horizontal flip of pattern 1 (u 0.5 .. 1)
}

TEST_F(DrawingFixture, DrawRGBAWritesDestBlendPastTheCache) {
  auto* item = AddItem("glow", testpics::Solid(8, 8, 0xFFFFFF));
  // Puts mode 0 in the cache, so that the mode 0 passed to the next draw counts as unchanged and
  // does not overwrite the destination factor written for the additive flag.
  screen->SetBlendMode(0);
  item->DrawRGBA(0, 0, 0, 0, 0, 1, 1, 10, 20, 30, 40, true, 0, 0);
  EXPECT_EQ(Device().Draws().back().destBlend, platform::BLEND_ONE);
  // Red, green, blue and alpha of 10, 20, 30 and 40 are packed with alpha on top, each one lower:
  // 39, 9, 19, 29.
  EXPECT_EQ(LastQuad(Device()).color[0], 0x2709131Du);
  // The same cached mode leaves the additive destination in force for the next draw.
  item->DrawPattern(0, 0, 0);
  EXPECT_EQ(Device().Draws().back().destBlend, platform::BLEND_ONE);
  // Another mode goes through the cache and sets both factors.
  item->DrawRGBA(0, 0, 0, 0, 0, 1, 1, 10, 20, 30, 40, true, 0, 3);
  EXPECT_EQ(Device().Draws().back().destBlend, platform::BLEND_INVSRCCOLOR);
  // -1 selects no mode, so the flag alone decides: false writes INVSRCALPHA over the INVSRCCOLOR
  // left by mode 3.
  item->DrawRGBA(0, 0, 0, 0, 0, 1, 1, 10, 20, 30, 40, false, 0, -1);
  EXPECT_EQ(Device().Draws().back().destBlend, platform::BLEND_INVSRCALPHA);
}

TEST_F(DrawingFixture, SparsePicturesAreDrawnByTheirInkedPartsWhereBlankTexelsChangeNothing) {
  // Two white dots on black, with black as the colour key, so all other texels are transparent
  // black.
  auto* item = AddItem(
      "stars",
      testpics::Picture(128, 64,
                        [](int x, int y) {
                          return (x == 10 && y == 10) || (x == 100 && y == 50) ? 0xFFFFFFu : 0u;
                        }),
      0, 0, true, 0);
  struct Case {
    const char* what;
    int blendMode;
    bool blending;
    bool mirrored;
    std::uint32_t lastCorner;
    float angle;
    bool byParts;
  };
  // Drawing by parts is expected where blending is on, the mode leaves the target unchanged under
  // blank texels, nothing is mirrored and the four corners share one colour. A gradient spans the
  // whole quad, so a part given the same corner colours would be shaded wrongly.
  const Case cases[] = {
      {"blended", 0, true, false, 0xFFFFFFFF, 0, true},
      {"additive, turned", 1, true, false, 0xFFFFFFFF, 30, true},
      {"darkening: blank texels darken too", 5, true, false, 0xFFFFFFFF, 0, false},
      {"unblended: blank texels are written", 0, false, false, 0xFFFFFFFF, 0, false},
      {"mirrored", 0, true, true, 0xFFFFFFFF, 0, false},
      {"colour gradient", 0, true, false, 0x80FFFFFF, 0, false},
  };
  for (const Case& c : cases) {
    // The whole quad as drawn in one piece, for its map of texels to pixels.
    item->DrawColors(50, 20, c.angle, 0.5f, 0.5f, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                     0xFFFFFFFF, false, false, 0, 5);
    // Mode 5 is drawn in one piece, as the third case expects, so the last record is the entire
    // quad at the position and angle of the draw under test.
    const Quad whole = LastQuad(Device());
    // Switched after the reference draw and set back to 1 right after the tested one, so the next
    // case starts with blending on.
    Device().SetRenderState(platform::RenderState::AlphaBlendEnable, c.blending ? 1 : 0);
    Device().ClearRecords();
    item->DrawColors(50, 20, c.angle, 0.5f, 0.5f, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                     c.lastCorner, false, c.mirrored, 0, c.blendMode);
    Device().SetRenderState(platform::RenderState::AlphaBlendEnable, 1);
    const auto& draws = Device().Draws();
    if (!c.byParts) {
      EXPECT_EQ(draws.size(), 1u) << c.what;
      continue;
    }
    ASSERT_GE(draws.size(), 2u) << c.what;
    // Measured in texture coordinates, where the whole 128 x 64 picture is 1. The limit of 0.05
    // below is about 409 of its 8192 texels.
    double area = 0;
    int dotsCovered = 0;
    for (const platform::RecordedDraw& draw : draws) {
      const auto& v = draw.vertices;
      ASSERT_EQ(v.size(), 4u);
      area += (v[2].u - v[0].u) * (v[2].v - v[0].v);
      // The dots are tested at their texel centres, hence 10.5 and 100.5. The count runs over all
      // parts, so parts overlapping on a dot would push it above 2.
      for (const auto& [du, dv] : {std::pair{10.5 / 128, 10.5 / 64}, {100.5 / 128, 50.5 / 64}}) {
        dotsCovered += du > v[0].u && du < v[2].u && dv > v[0].v && dv < v[2].v;
      }
      // Every corner of a part sits where the whole quad puts that texel.
      for (const platform::Vertex& corner : v) {
        // fx and fy are the corner's fractions along the top and left edges of the whole quad.
        // Adding both edge vectors keeps the check valid for the turned case. Unturned, the quad
        // is 128.5 pixels wide for 128 texels, because the left edge alone is shifted, so a part
        // placed by plain texel offsets would be up to half a pixel off.
        const double fx = (corner.u - whole.u[0]) / (whole.u[1] - whole.u[0]);
        const double fy = (corner.v - whole.v[0]) / (whole.v[3] - whole.v[0]);
        EXPECT_NEAR(corner.x,
                    whole.x[0] + fx * (whole.x[1] - whole.x[0]) + fy * (whole.x[3] - whole.x[0]),
                    1e-3)
            << c.what;
        EXPECT_NEAR(corner.y,
                    whole.y[0] + fx * (whole.y[1] - whole.y[0]) + fy * (whole.y[3] - whole.y[0]),
                    1e-3)
            << c.what;
      }
    }
    EXPECT_EQ(dotsCovered, 2) << c.what;
    EXPECT_LT(area, 0.05) << c.what << ": a small share of the picture is drawn";
  }
}

TEST(VornelImageListCollection, AssignCopiesSettings) {
  engine::TVornelImageList source;
  TImageListItem* item = source.ImageList().Add();
  item->Name = "a";
  item->SetPicture(testpics::Solid(40, 20, 0xFFFFFF));
  item->SetTileWidth(10);
  item->Transparent = true;
  item->SetTransparentColor(0xFF00FF);
  engine::TVornelImageList copy;
  copy.SetImageList(source.ImageList());
  ASSERT_EQ(copy.ImageList().Count(), 1);
  const TImageListItem* copied = copy.ImageList().Items(0);
  EXPECT_EQ(copied->Name, "a");
  // The tile width must be copied along with the picture: 40 / 10 = 4 columns.
  EXPECT_EQ(copied->PatternColumns, 4);
  EXPECT_EQ(copied->Picture.Width(), 40);
  EXPECT_TRUE(copied->Transparent);
  EXPECT_EQ(copied->TransparentColor, 0xFF00FFu);
  // The copy belongs to the new list; a pointer still leading to the source collection would
  // dangle once that list is gone.
  EXPECT_EQ(copied->Collection(), &copy.ImageList());
  EXPECT_EQ(copy.SamplingValues[3], -0.5f);
}

}  // namespace
