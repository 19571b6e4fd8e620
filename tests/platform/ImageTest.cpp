// Picture decoders: every BMP layout against the same expected pixels, PNG colour types through
// libpng, the colour key, pictures' header sizes, and damaged files of both kinds.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/ImageTestFiles.h"
#include "support/TempDir.h"

namespace {

using platform::DecodePicture;
using platform::MakeCanvas;
using platform::Picture;
using platform::PictureFormat;
using platform::Pixels;
using testfiles::BmpRecipe;
using testfiles::MakeBmp;
using testfiles::MakePng;
using testfiles::PngRecipe;

// 5 x 3: odd width so every row of every depth needs padding.
constexpr int kW = 5;
constexpr int kH = 3;
// Entries are 0xRRGGBB without alpha; the expected pixels add 0xFF on top.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF00FF, 0x123456, 0xFFFFFF};
// One palette index per pixel, top row first. The count must stay kW * kH, and the values below 4,
// the palette's size.
const std::vector<std::uint32_t> kIndices = {0, 1, 2, 3, 0,  //
                                             1, 1, 0, 0, 3,  //
                                             3, 2, 1, 0, 2};

// Takes a plain function pointer, so only lambdas without captures fit. They can still read
// kPalette because it lives at namespace scope.
std::vector<std::uint32_t> ExpectedFromIndices(std::uint32_t (*mapIndex)(std::uint32_t)) {
  std::vector<std::uint32_t> expected;
  for (std::uint32_t i : kIndices) expected.push_back(mapIndex(i));
  return expected;
}

// Decodes a file that is expected to be good. A failure is reported with the decoder's message but
// does not stop the caller, which then compares whatever pixels came back. Key 0 means no colour
// key.
Pixels DecodeOk(const std::vector<std::uint8_t>& file, PictureFormat format,
                std::uint32_t key = 0) {
  Pixels pixels;
  std::string error;
  EXPECT_TRUE(DecodePicture(file.data(), file.size(), format, pixels, &error, key)) << error;
  return pixels;
}

struct BmpCase {
  const char* label;
  BmpRecipe recipe;
  std::vector<std::uint32_t> expected;  // 0xAARRGGBB, top row first
};

// Builds the table by copying a recipe and changing a few fields, so each case inherits everything
// its predecessor set. Reordering the steps changes later cases.
std::vector<BmpCase> BmpCases() {
  std::vector<BmpCase> cases;
  const auto opaque = [](std::uint32_t i) { return 0xFF000000u | kPalette[i]; };
  const auto paletted = [&](const char* label, int bits, bool topDown, int headerSize) {
    BmpRecipe recipe;
    recipe.bits = bits;
    recipe.width = kW;
    recipe.height = kH;
    recipe.topDown = topDown;
    recipe.headerSize = headerSize;
    recipe.palette = kPalette;
    recipe.values = kIndices;
    // Indices 2 and 3 fold to 0 and 1, so the first row 0 1 2 3 0 becomes 0 1 0 1 0. This must
    // happen before the expected pixels are derived from the same values.
    if (bits == 1)  // two colours: black and magenta
      for (auto& v : recipe.values) v &= 1;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t v : recipe.values) expected.push_back(opaque(v));
    cases.push_back({label, recipe, expected});
  };
  paletted("1 bit", 1, false, 40);
  paletted("4 bits", 4, false, 40);
  paletted("8 bits", 8, false, 40);
  paletted("8 bits top-down", 8, true, 40);
  // The 12-byte core header has 16-bit dimensions and three-byte palette entries, unlike the
  // 40-byte header of the cases above.
  paletted("8 bits core header", 8, false, 12);

  BmpRecipe rgb;
  rgb.bits = 24;
  rgb.width = kW;
  rgb.height = kH;
  for (std::uint32_t i : kIndices) rgb.values.push_back(kPalette[i]);
  const auto expectedRgb =
      ExpectedFromIndices([](std::uint32_t i) { return 0xFF000000u | kPalette[i]; });
  // The case stores its own copy of the recipe, so the edits to rgb that follow do not reach it.
  cases.push_back({"24 bits", rgb, expectedRgb});
  rgb.topDown = true;
  cases.push_back({"24 bits top-down", rgb, expectedRgb});
  // Goes back to bottom-up rows so that the next case differs from the first one by its header
  // size alone.
  rgb.topDown = false;
  rgb.headerSize = 124;
  cases.push_back({"24 bits v5 header", rgb, expectedRgb});

  // 32 bits without bit fields: the fourth byte is padding, the picture stays opaque.
  BmpRecipe x8 = rgb;
  x8.bits = 32;
  // The recipe was copied while its header size was 124, so it has to be set back here.
  x8.headerSize = 40;
  // Puts 0x12 in the fourth byte. Magenta is stored as 0x12FF00FF and must still decode to
  // 0xFFFF00FF; a decoder taking that byte for alpha would return 0x12.
  for (auto& v : x8.values) v |= 0x12000000;
  cases.push_back({"32 bits padding byte", x8, expectedRgb});

  BmpRecipe argb = x8;
  argb.bitfields = true;
  argb.headerSize = 124;
  argb.masks[0] = 0x00FF0000;
  argb.masks[1] = 0x0000FF00;
  argb.masks[2] = 0x000000FF;
  // The same 0x12 byte as in the previous case now counts as alpha, because a mask claims it. The
  // stored values are therefore the expected pixels without any change, for example 0x12123456.
  argb.masks[3] = 0xFF000000;
  std::vector<std::uint32_t> expectedArgb;
  for (auto v : argb.values) expectedArgb.push_back(v);
  cases.push_back({"32 bits with alpha mask", argb, expectedArgb});

  // 16 bits, default 5-5-5, and 5-6-5 through bit fields after a 40-byte header.
  BmpRecipe w555;
  w555.bits = 16;
  w555.width = 2;
  w555.height = 2;
  // Red, green and blue at their full 31 of 31, then all three together with the unused top bit
  // clear.
  w555.values = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
  cases.push_back({"16 bits 5-5-5", w555, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}});
  BmpRecipe w565 = w555;
  w565.bitfields = true;
  w565.masks[0] = 0xF800;
  w565.masks[1] = 0x07E0;
  w565.masks[2] = 0x001F;
  // The two middle values tell rounding from truncation: 32 * 255 / 63 is about 129.5 and 16 * 255
  // / 31 about 131.6, so cutting off the fraction would give 129 and 131.
  w565.values = {0xF800, 0x0400, 0x0010, 0xFFFF};
  // 0x0400 is green 32 of 63 -> 130; 0x0010 is blue 16 of 31 -> 132.
  cases.push_back({"16 bits 5-6-5", w565, {0xFFFF0000, 0xFF008200, 0xFF000084, 0xFFFFFFFF}});
  // A channel whose mask is empty reads as 0 rather than dividing by its zero range.
  BmpRecipe noRed = w565;
  // The bits of 0xF800 now belong to no mask, so the first pixel turns black and the last one,
  // 0xFFFF, keeps only green and blue.
  noRed.masks[0] = 0;
  cases.push_back(
      {"16 bits without red mask", noRed, {0xFF000000, 0xFF008200, 0xFF000084, 0xFF00FFFF}});
  return cases;
}

// Runs each layout through both routes: the full decode, and Assign, which must report the same
// size. For the top-down case both have to give a positive height.
TEST(ImageBmp, DecodesEveryLayout) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.label);
    const auto file = MakeBmp(c.recipe);
    const Pixels pixels = DecodeOk(file, PictureFormat::Bitmap);
    EXPECT_EQ(pixels.width, c.recipe.width);
    EXPECT_EQ(pixels.height, c.recipe.height);
    EXPECT_EQ(pixels.texels, c.expected);
    Picture picture;
    ASSERT_TRUE(picture.Assign(PictureFormat::Bitmap, file));
    EXPECT_EQ(picture.Width(), c.recipe.width);
    EXPECT_EQ(picture.Height(), c.recipe.height);
  }
}

// Starts from a valid file and overwrites one header field per case, so that a refusal can be
// traced to that field. DecodePicture and Picture::Assign both have to refuse it.
TEST(ImageBmp, RejectsDamagedHeaders) {
  BmpRecipe recipe;
  recipe.width = 2;
  recipe.height = 2;
  recipe.values = {1, 2, 3, 4};
  const auto good = MakeBmp(recipe);
  struct Damage {
    const char* label;
    std::size_t at;
    std::uint32_t value;
    int bytes;
  };
  // Offsets count from the start of the file: the 14-byte file header comes first, then the info
  // header. Signed fields are written as raw bits: 0xFFFFFFFE is a width of -2, and 0x80000000 is
  // the one height whose sign cannot be flipped in 32 bits. The huge width would overflow a row's
  // bit count kept in 32 bits.
  const Damage damages[] = {
      {"magic", 0, 'X', 1},
      {"header size beyond the file", 14, 0x7FFFFFFF, 4},
      {"unknown header size", 14, 20, 4},
      {"width 0", 18, 0, 4},
      {"negative width", 18, 0xFFFFFFFE, 4},
      {"height 0", 22, 0, 4},
      {"most negative height", 22, 0x80000000, 4},
      {"height beyond the data", 22, 3, 4},
      {"huge width", 18, 0x40000000, 4},
      {"bit count 7", 28, 7, 2},
      {"run-length compression", 30, 1, 4},
      {"bit fields on 24 bits", 30, 3, 4},
      {"pixel offset beyond the file", 10, 0xFFFFFFF0, 4},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    auto file = good;
    // BMP fields are little-endian, so the lowest byte goes first: bit count 7 is written as 07 00
    // at offset 28.
    for (int i = 0; i < d.bytes; ++i)
      file[d.at + i] = static_cast<std::uint8_t>(d.value >> (8 * i));
    Pixels pixels;
    std::string error;
    EXPECT_FALSE(DecodePicture(file.data(), file.size(), PictureFormat::Bitmap, pixels, &error));
    EXPECT_FALSE(error.empty());
    Picture picture;
    EXPECT_FALSE(picture.Assign(PictureFormat::Bitmap, file));
    // A refused file leaves nothing behind in the picture, not even its bytes.
    EXPECT_TRUE(picture.Empty());
  }
}

// Tries each length from zero to one byte short. Rows of five one-byte pixels are padded to eight,
// so the longest cut loses nothing but padding and must fail too.
TEST(ImageBmp, EveryTruncationFailsCleanly) {
  BmpRecipe recipe;
  recipe.bits = 8;
  recipe.width = kW;
  recipe.height = kH;
  recipe.palette = kPalette;
  recipe.values = kIndices;
  const auto file = MakeBmp(recipe);
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    // A copy of exactly `cut` bytes, so a read past the end shows under the sanitizers.
    std::vector<std::uint8_t> part(file.begin(), file.begin() + cut);
    Pixels pixels;
    EXPECT_FALSE(DecodePicture(part.data(), part.size(), PictureFormat::Bitmap, pixels))
        << "cut at " << cut;
  }
}

// The half-transparent and nearly transparent texels would expose premultiplication: 0x01020304
// has alpha 1, and scaling its colours by 1/255 would round them to 0.
TEST(ImagePng, RoundTripKeepsStraightAlpha) {
  Pixels source;
  source.width = 3;
  source.height = 2;
  source.texels = {0xFFFF00FF, 0x80112233, 0x00000000, 0xFF000000, 0x7FFFFFFF, 0x01020304};
  const auto file = testfiles::EncodeOrDie(source);
  const Pixels decoded = DecodeOk(file, PictureFormat::Png);
  EXPECT_EQ(decoded.width, 3);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.texels, source.texels);
}

// Each recipe gives its rows as the raw bytes a PNG of that type and depth stores, while the
// expected texels are always 8-bit ARGB.
TEST(ImagePng, DecodesOtherColourTypes) {
  struct Case {
    const char* label;
    PngRecipe recipe;
    std::vector<std::uint32_t> expected;
  };
  std::vector<Case> cases;
  {
    PngRecipe grey{2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {{0, 255}, {128, 7}}};
    cases.push_back({"grey 8", grey, {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF070707}});
  }
  {
    // One byte holds four samples, the leftmost in the highest bits: 00 01 10 11 is 0, 1, 2, 3.
    // Scaling by 255 / 3 = 85 gives 00, 55, AA and FF.
    PngRecipe grey2{4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {}, {}, {{0b00011011}}};
    cases.push_back({"grey 2", grey2, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}});
  }
  {
    // The alpha list covers only the first two of three palette entries, and the last stays
    // opaque. Entry 0 keeps its magenta although its alpha is 0.
    PngRecipe pal{3,        1,          PNG_COLOR_TYPE_PALETTE,
                  8,        false,      {{255, 0, 255}, {1, 2, 3}, {9, 9, 9}},
                  {0, 128}, {{0, 1, 2}}};
    cases.push_back({"palette with tRNS", pal, {0x00FF00FF, 0x80010203, 0xFF090909}});
  }
  {
    // Samples are two bytes each, high byte first, and the high byte is what survives: 12 34, AB
    // CD, FF FF, 80 00 become red 12, green AB, blue FF, alpha 80.
    PngRecipe deep{1,
                   1,
                   PNG_COLOR_TYPE_RGB_ALPHA,
                   16,
                   false,
                   {},
                   {},
                   {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x80, 0x00}}};
    cases.push_back({"RGBA 16", deep, {0x8012ABFF}});
  }
  {
    // Interlacing works in 8 x 8 tiles, so a 9 x 9 picture also has partial tiles at the right and
    // bottom edges. Its rows are filled below.
    PngRecipe adam{9, 9, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 9; ++y) {
      std::vector<std::uint8_t> row;
      for (int x = 0; x < 9; ++x) {
        // The row bytes and the expected texel come from the same formula, which gives each
        // position its own colour: x = 3, y = 2 is 0xFF3C2807. The largest value, 8 * 20 = 160,
        // still fits a byte.
        row.insert(row.end(), {std::uint8_t(x * 20), std::uint8_t(y * 20), 7});
        expected.push_back(0xFF000000u | (x * 20) << 16 | (y * 20) << 8 | 7);
      }
      adam.rows.push_back(row);
    }
    cases.push_back({"interlaced RGB", adam, expected});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto file = MakePng(c.recipe);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(DecodeOk(file, PictureFormat::Png).texels, c.expected);
  }
}

// The key is compared with the whole texel, alpha included, and a match becomes 0 in all four
// channels rather than merely losing its alpha.
TEST(ImagePng, ColourKeyMatchesOnlyTheOpaqueColour) {
  Pixels source;
  source.width = 4;
  source.height = 1;
  // Exact magenta, magenta half transparent, nearly magenta, black.
  source.texels = {0xFFFF00FF, 0x80FF00FF, 0xFFFE00FF, 0xFF000000};
  const auto png = testfiles::EncodeOrDie(source);
  EXPECT_EQ(DecodeOk(png, PictureFormat::Png, 0xFFFF00FF).texels,
            (std::vector<std::uint32_t>{0, 0x80FF00FF, 0xFFFE00FF, 0xFF000000}));
  // Black made opaque is a key of its own, not "no key".
  EXPECT_EQ(DecodeOk(png, PictureFormat::Png, 0xFF000000).texels,
            (std::vector<std::uint32_t>{0xFFFF00FF, 0x80FF00FF, 0xFFFE00FF, 0}));
  EXPECT_EQ(DecodeOk(png, PictureFormat::Png, 0).texels, source.texels);

  BmpRecipe bmp;
  bmp.width = 2;
  bmp.height = 1;
  bmp.values = {0xFF00FF, 0x00FF00};
  // The file stores magenta without alpha, yet the opaque key matches it, so the key has to be
  // applied after the decoder has filled in 0xFF.
  EXPECT_EQ(DecodeOk(MakeBmp(bmp), PictureFormat::Bitmap, 0xFFFF00FF).texels,
            (std::vector<std::uint32_t>{0, 0xFF00FF00}));
}

TEST(ImagePng, DamagedFilesFailWithoutCrashing) {
  Pixels source;
  source.width = 16;
  source.height = 16;
  // A gradient of distinct colours. From i = 254 on the product spills into the alpha byte, where
  // the OR has already set those bits, so the pixels stay opaque.
  for (int i = 0; i < 256; ++i) source.texels.push_back(0xFF000000u | i * 0x010307u);
  const auto file = testfiles::EncodeOrDie(source);
  // Each cut tested loses at least one byte ahead of IEND. A file damaged only within that last
  // chunk is not asserted either way.
  for (std::size_t cut = 0; cut < file.size() - 12; ++cut) {  // the last 12 bytes are IEND
    std::vector<std::uint8_t> part(file.begin(), file.begin() + cut);
    Pixels pixels;
    std::string error;
    EXPECT_FALSE(DecodePicture(part.data(), part.size(), PictureFormat::Png, pixels, &error))
        << "cut at " << cut;
  }
  // Flipped bytes: CRC and zlib checks catch them, or the picture decodes to other pixels.
  for (std::size_t at = 0; at < file.size(); at += 3) {
    auto damaged = file;
    damaged[at] ^= 0x5A;
    Pixels pixels;
    // The result is left unchecked because a flipped byte may or may not be fatal; the call merely
    // has to return.
    DecodePicture(damaged.data(), damaged.size(), PictureFormat::Png, pixels);
  }
}

TEST(ImagePng, HeaderPromisingMoreThanItsDataIsRefusedBeforeAllocating) {
  Pixels tiny;
  tiny.width = 1;
  tiny.height = 1;
  tiny.texels = {0xFFFFFFFF};
  auto file = testfiles::EncodeOrDie(tiny);
  // IHDR width and height become 16000 x 16000 (1 GB of pixels) on a file of ~70 bytes; the
  // CRC is fixed up so that the size check, not the CRC, has to refuse it.
  const std::uint8_t size[4] = {0x00, 0x00, 0x3E, 0x80};
  // After the 8-byte signature and the chunk's 4-byte length and 4-byte type, the width starts at
  // 16 and the height at 20. Both are big-endian, hence 00 00 3E 80 for 16000.
  std::copy(size, size + 4, file.begin() + 16);
  std::copy(size, size + 4, file.begin() + 20);
  // A chunk's CRC covers its type and data but not its length: 4 + 13 bytes from offset 12. It is
  // stored right after them, at 29, highest byte first.
  const std::uint32_t crc = crc32(crc32(0, nullptr, 0), file.data() + 12, 17);
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  Pixels pixels;
  std::string error;
  EXPECT_FALSE(DecodePicture(file.data(), file.size(), PictureFormat::Png, pixels, &error));
  // The exact text matters here, since any other refusal would also make the decode return false.
  EXPECT_EQ(error, "PNG size exceeds its data");
}

// Assign takes the size from the file's header and keeps the file's bytes unchanged. The declared
// format must agree with the content.
TEST(ImagePicture, AssignReadsSizeAndRefusesForeignData) {
  const auto png = testfiles::EncodeOrDie({7, 3, std::vector<std::uint32_t>(21, 0xFF00FF00)});
  Picture picture;
  ASSERT_TRUE(picture.Assign(PictureFormat::Png, png));
  EXPECT_EQ(picture.Format(), PictureFormat::Png);
  EXPECT_EQ(picture.Width(), 7);
  EXPECT_EQ(picture.Height(), 3);
  EXPECT_EQ(picture.Bytes(), png);

  std::string error;
  EXPECT_FALSE(picture.Assign(PictureFormat::Bitmap, png, &error));
  // The failed Assign also drops the PNG held before it; the picture does not fall back to its
  // earlier content.
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(picture.Assign(PictureFormat::Png, {}));
  EXPECT_FALSE(picture.Assign(PictureFormat::None, png));
}

TEST(ImagePicture, LoadFromFileChoosesByExtension) {
  testsupport::TempDir dir;
  BmpRecipe recipe;
  recipe.width = 2;
  recipe.height = 1;
  recipe.values = {0x010203, 0x040506};
  const auto bmp = MakeBmp(recipe);
  // The temporary stream closes at the end of the statement, so the data is on disk before
  // LoadFromFile reads it. The upper-case extension checks that letter case is ignored.
  std::ofstream("a.BMP", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  ASSERT_TRUE(platform::WritePng("b.png", {3, 1, {0xFF000000, 0xFF000000, 0xFF000000}}));
  std::ofstream("c.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  Picture picture;
  ASSERT_TRUE(picture.LoadFromFile("a.BMP"));
  EXPECT_EQ(picture.Format(), PictureFormat::Bitmap);
  EXPECT_EQ(picture.Width(), 2);
  ASSERT_TRUE(picture.LoadFromFile("b.png"));
  EXPECT_EQ(picture.Format(), PictureFormat::Png);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_FALSE(picture.LoadFromFile("c.png"));  // BMP bytes behind a .png name
  EXPECT_FALSE(picture.LoadFromFile("missing.png"));
  EXPECT_FALSE(picture.LoadFromFile("b.txt"));
}

TEST(ImagePicture, KeptPixelsAreHandedOutOnceThenTheFileIsDecoded) {
  const Pixels fromFile{1, 1, {0xFF112233}};
  Picture picture;
  ASSERT_TRUE(picture.Assign(PictureFormat::Png, testfiles::EncodeOrDie(fromFile)));
  // Different pixels than the file holds show which path answered.
  picture.KeepDecoded(MakeCanvas({1, 1, {0xFFFF00FF}}));
  // Copied while the decoded pixels are still held, before the first decode below takes them from
  // the original.
  const Picture copy = picture;

  Pixels out;
  ASSERT_TRUE(DecodePicture(picture, out, nullptr, 0xFFFF00FF));
  EXPECT_EQ(out.texels, std::vector<std::uint32_t>{0});  // kept pixels, with the key applied
  // The first decode used up the kept pixels, so this one has to go back to the file and finds
  // 0xFF112233.
  ASSERT_TRUE(DecodePicture(picture, out));
  EXPECT_EQ(out.texels, fromFile.texels);
  // The copy shared the kept pixels; taking them from the original left the copy's intact.
  ASSERT_TRUE(DecodePicture(copy, out));
  EXPECT_EQ(out.texels, std::vector<std::uint32_t>{0xFFFF00FF});

  picture.KeepDecoded(MakeCanvas({1, 1, {0}}));
  picture.Clear();
  // Clear drops the kept pixels along with the file, leaving the decode below neither source.
  EXPECT_FALSE(picture.HasDecoded());
  EXPECT_FALSE(DecodePicture(picture, out));
}

}  // namespace

namespace {

// The canvas of a picture against the plain decode of the same file: the picture in the corner,
// zero everywhere else, the key applied only where the picture is.
void ExpectCanvasHolds(const platform::Canvas& canvas, const Pixels& picture, int width,
                       int height) {
  // A failed ASSERT returns from this helper only, and the caller carries on. The size checks come
  // first because the loops below index by these sizes.
  ASSERT_EQ(canvas.width, width);
  ASSERT_EQ(canvas.height, height);
  ASSERT_EQ(canvas.pictureWidth, picture.width);
  ASSERT_EQ(canvas.pictureHeight, picture.height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool inside = x < picture.width && y < picture.height;
      const std::uint32_t expected =
          inside ? picture.texels[static_cast<std::size_t>(y) * picture.width + x] : 0;
      ASSERT_EQ(canvas.Row(y)[x], expected) << "at " << x << "," << y;
    }
}

TEST(ImageCanvas, PicturesLandInTheCornerOfAPowerOfTwoCanvas) {
  using platform::Canvas;
  using platform::DecodeToCanvas;
  Pixels small{kW, kH, {}};
  // Odd positions are magenta, even ones translucent and all different. With an odd width the
  // pattern shifts from row to row, so a wrong stride shows up.
  for (int i = 0; i < kW * kH; ++i) small.texels.push_back(i % 2 ? 0xFFFF00FF : 0x80123456u + i);
  // Large enough for a block of its own pages; power of two in one direction only.
  Pixels large{600, 256, std::vector<std::uint32_t>(600 * 256, 0xFF336699)};
  large.texels[5] = 0xFFFF00FF;

  struct Case {
    const char* label;
    std::vector<std::uint8_t> file;
    PictureFormat format;
    int width, height;
  };
  BmpRecipe bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.values = {0xFF00FF, 0x00FF00, 0x0000FF, 0x123456, 0xFF00FF, 0xFFFFFF};
  // Each side grows to the next power of two on its own: 5 x 3 becomes 8 x 4, 600 x 256 becomes
  // 1024 x 256 with the height kept, and 3 x 2 becomes 4 x 2.
  const std::vector<Case> cases = {
      {"small png", testfiles::EncodeOrDie(small), PictureFormat::Png, 8, 4},
      {"large png", testfiles::EncodeOrDie(large), PictureFormat::Png, 1024, 256},
      {"bmp", MakeBmp(bmp), PictureFormat::Bitmap, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (std::uint32_t key : {0u, 0xFFFF00FFu}) {
      Canvas canvas;
      std::string error;
      ASSERT_TRUE(DecodeToCanvas(c.file.data(), c.file.size(), c.format, canvas, &error, key))
          << error;
      // The reference is DecodePicture on the same bytes and key, so this proves that both
      // decoders agree; the decoded values themselves are checked by the tests above.
      ExpectCanvasHolds(canvas, DecodeOk(c.file, c.format, key), c.width, c.height);
    }
  }

  // A picture keeps its canvas for the next taker; a copy of the picture gets its own.
  Picture picture;
  ASSERT_TRUE(picture.Assign(PictureFormat::Png, cases[0].file));
  Canvas kept;
  ASSERT_TRUE(DecodeToCanvas(cases[0].file.data(), cases[0].file.size(), PictureFormat::Png, kept));
  picture.KeepDecoded(std::move(kept));
  const Picture copy = picture;
  Canvas fromCopy;
  Canvas fromPicture;
  // The copy is decoded with the key first, then the original without one. If both wrote to the
  // same texels, the keyed zeros would show up in fromPicture.
  ASSERT_TRUE(DecodeToCanvas(copy, fromCopy, nullptr, 0xFFFF00FF));
  ASSERT_TRUE(DecodeToCanvas(picture, fromPicture));
  ExpectCanvasHolds(fromCopy, DecodeOk(cases[0].file, PictureFormat::Png, 0xFFFF00FF), 8, 4);
  ExpectCanvasHolds(fromPicture, small, 8, 4);

  Canvas none;
  std::string error;
  // Forty bytes cover the signature and the whole IHDR chunk, 8 + 25 = 33, and end inside the next
  // chunk. The size is readable but the pixels are not.
  const std::vector<std::uint8_t> damaged(cases[0].file.begin(), cases[0].file.begin() + 40);
  EXPECT_FALSE(DecodeToCanvas(damaged.data(), damaged.size(), PictureFormat::Png, none, &error));
  EXPECT_FALSE(error.empty());
}

// The test program remembers decoded pictures; a picture decoded again shares the remembered
// texels, and whoever writes into them (the colour key, a texture locked for writing) gets its
// own copy, so neither the memory nor the other holders see the change.
TEST(ImageCanvas, RememberedTexelsAreSharedUntilSomebodyWrites) {
  using platform::Canvas;
  using platform::DecodeToCanvas;
  // Both sides are already powers of two, so the canvas has no margin and equals the picture.
  const Pixels source{2, 1, {0xFFFF00FF, 0xFF336699}};
  const auto file = testfiles::EncodeOrDie(source);
  const auto decode = [&](std::uint32_t key) {
    Canvas canvas;
    EXPECT_TRUE(DecodeToCanvas(file.data(), file.size(), PictureFormat::Png, canvas, nullptr, key));
    return canvas;
  };
  Canvas first = decode(0);
  Canvas second = decode(0);
  // Comparing addresses, not contents, is what proves the sharing; two separate decodes would hold
  // equal texels as well.
  EXPECT_EQ(first.texels.Data(), second.texels.Data());

  const Canvas keyed = decode(0xFFFF00FF);
  EXPECT_EQ(keyed.Row(0)[0], 0u);
  EXPECT_EQ(second.Row(0)[0], 0xFFFF00FFu);

  // The texture takes over the first canvas, whose texels second still shares. From here on first
  // must not be read.
  platform::Texture texture(std::move(first));
  platform::LockedRect rect;
  ASSERT_TRUE(texture.Lock(rect, false));
  // The cast relies on the canvas holding 32-bit texels. Index 1 is the blue-grey pixel, and
  // second must still show its old value afterwards.
  reinterpret_cast<std::uint32_t*>(rect.bits)[1] = 0xFF000000;
  texture.Unlock();
  EXPECT_EQ(second.Row(0)[1], 0xFF336699u);
  // A further decode must still match the source, which shows that neither the key nor the texture
  // write reached the remembered texels.
  ExpectCanvasHolds(decode(0), source, 2, 1);
}

}  // namespace
