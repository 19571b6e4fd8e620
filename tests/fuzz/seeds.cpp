// Writes the starting corpus of the fuzz targets: small archives, PNG and BMP files of the
// layouts the readers know. Usage: fuzz_seeds <corpus dir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "oilpack/OilWriter.h"
#include "platform/Image.h"
#include "platform/ImageTestFiles.h"

namespace {

// Builds small sample inputs in memory and writes them below the folder given on the command line,
// with one subfolder for each kind of reader. The pictures come first because the archives embed
// them: the RGBA PNG and the first BMP are kept and reused as graphics of archive items. A further
// archive is written value by value through a StreamWriter, so that its property encodings can be
// chosen by hand. The finished bytes go through Save, which replaces an existing file and needs
// the file's folder to exist.
void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Appends 0xAARRGGBB texels row by row. With alpha the column sets the top byte, so four columns
// give 0, 37, 74 and 111; without it the top byte is 0xFF throughout.
platform::Pixels Gradient(int width, int height, bool alpha) {
  platform::Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.texels.push_back((alpha ? (x * 37u & 0xFF) << 24 : 0xFF000000u) |
                              (x * 16u & 0xFF) << 16 | (y * 16u & 0xFF) << 8 | 0x40);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];
  // The folders must exist before the first Save, because an ofstream does not create missing
  // directories. Folders left by an earlier run are accepted.
  for (const char* sub : {"archive", "png", "bmp", "share_config", "shortcut"})
    std::filesystem::create_directories(root / sub);

  std::vector<std::uint8_t> png;
  platform::EncodePng(Gradient(4, 3, true), png);
  Save(root / "png" / "rgba.png", png);
  std::vector<std::uint8_t> opaque;
  platform::EncodePng(Gradient(3, 2, false), opaque);
  Save(root / "png" / "rgb.png", opaque);
  testfiles::PngRecipe palette{
      3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{255, 0, 255}, {1, 2, 3}}, {0}, {{0, 1, 0}}};
  Save(root / "png" / "palette.png", testfiles::MakePng(palette));
  testfiles::PngRecipe grey{4, 4, PNG_COLOR_TYPE_GRAY, 4, true, {}, {}, {}};
  // Four 4-bit samples fill two bytes, so 0x12, 0x34 gives a row the samples 1, 2, 3, 4.
  for (int y = 0; y < 4; ++y) grey.rows.push_back({0x12, 0x34});
  Save(root / "png" / "grey-interlaced.png", testfiles::MakePng(grey));

  std::vector<std::uint8_t> bmpFirst;
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    testfiles::BmpRecipe recipe;
    recipe.bits = bits;
    recipe.width = 3;
    recipe.height = 2;
    recipe.topDown = bits == 8;
    if (bits <= 8) recipe.palette = {0x000000, 0xFF00FF};
    // Six values for 3 by 2 pixels, all 0 or 1, so they fit 1-bit pixels and stay inside the
    // two-colour palette.
    recipe.values = {0, 1, 1, 0, 1, 0};
    // A 108-byte header is the version 4 bitmap header, which has a field for the alpha mask
    // beside the three colour masks.
    if (bits == 32) {
      recipe.bitfields = true;
      recipe.headerSize = 108;
      recipe.masks[0] = 0xFF0000;
      recipe.masks[1] = 0xFF00;
      recipe.masks[2] = 0xFF;
      recipe.masks[3] = 0xFF000000;
    }
    const auto bmp = testfiles::MakeBmp(recipe);
    if (bmpFirst.empty()) bmpFirst = bmp;
    Save(root / "bmp" / (std::to_string(bits) + ".bmp"), bmp);
  }

  oil::ArchiveItem pngItem;
  pngItem.name = "player";
  pngItem.graphic = png;
  // Tiles of 2 by 3 cut the 4 by 3 picture into two, side by side.
  pngItem.tileWidth = 2;
  pngItem.tileHeight = 3;
  pngItem.transparentKey = true;
  oil::ArchiveItem bmpItem;
  bmpItem.name = "bmp";
  bmpItem.graphicClass = "TBitmap";
  bmpItem.graphic = bmpFirst;
  oil::ArchiveItem other;
  other.name = "other";
  other.graphicClass = "TJPEGImage";
  other.graphic = {1, 2, 3};
  Save(root / "archive" / "png.oil", oil::WriteArchive({pngItem}));
  Save(root / "archive" / "mixed.oil",
       oil::WriteArchive({pngItem, bmpItem, other}, {true, "x", ""}));

  oil::StreamWriter forms;
  forms.Header("A");
  forms.Signature();
  forms.Raw("\xF2\x02\x01", 3);
  forms.ShortString("TImageListCollectionComponent");
  forms.ShortString("");
  forms.PropertyName("List");
  forms.Byte(oil::vaCollection);
  forms.Int16Value(0);
  forms.Byte(oil::vaList);
  forms.PropertyName("Name");
  forms.WideStringValue(u"\u0429\u0438\u0442");
  forms.PropertyName("Filepath");
  forms.Utf8StringValue("a.png");
  forms.PropertyName("TileWidth");
  forms.Int32Value(-32);
  forms.PropertyName("TransparentColor");
  forms.Int32Value(0xFF00FF);
  forms.PropertyName("Transparent");
  forms.BoolValue(false);
  // In Delphi component streams these four marks close, from the inside out, the item's
  // properties, the collection, the component's properties and its list of children.
  forms.Byte(oil::vaNull);
  forms.Byte(oil::vaNull);
  forms.Byte(oil::vaNull);
  forms.Byte(oil::vaNull);
  forms.FinishHeader();
  Save(root / "archive" / "forms.oil", forms.Bytes());

  // Promotion screen definitions naming the files the fuzz target puts beside them.
  const std::string definition =
      "2\nw\\p.png\n1 2 3 4\n 1 2 3 4\nw\\p.png\nw\\p.png\nw\\s.url\n600 500 150 50\n"
      "600 500 150 50\n600 500 150 50\nw\\p.png\nw\\p.png\nw\\p.png\n400 300\n3\n"
      "255 0 0\n";
  const auto text = [](const std::string& value) {
    return std::vector<std::uint8_t>(value.begin(), value.end());
  };
  Save(root / "share_config" / "custom-font.ini", text(definition + "TRUE\n20\n"));
  Save(root / "share_config" / "exit-font.ini", text(definition + "FALSE\r\n"));
  Save(root / "shortcut" / "plain.url", text("[InternetShortcut]\nURL=http://a.example/\n"));
  // BASEURL in the first section also ends in "URL=", so a reader has to match the section and the
  // whole key to find the right line.
  Save(root / "shortcut" / "windows.url",
       text("[DEFAULT]\r\nBASEURL=https://b.example/\r\n[InternetShortcut]\r\n"
            "IconIndex=0\r\nURL=https://a.example/x?y=1\r\n"));
  return 0;
}
