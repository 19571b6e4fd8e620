// Image archives: what the writer packs the reader gives back, every value form the reader
// accepts, and what a collection holds (and which message shows) after each kind of damage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/VornelImageList.h"
#include "engine/VornelImageListArchive.h"
#include "oilpack/OilWriter.h"
#include "platform/App.h"
#include "platform/Encoding.h"
#include "platform/ImageTestFiles.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

namespace {

using engine::TImageListCollection;
using engine::TImageListItem;

// The two texts tell apart the two ways a load can fail. This one is for bytes that cannot be
// parsed, and by then the old items are gone.
const char* const kMalformed = "The stream could not be loaded, either it is corrupt or encrypted!";
// Shown when the file, or the base it names, cannot be read. The collection then keeps what it
// held before.
const char* const kFileError = "Cannot be loaded - file error or file crypted!";

// One colour for the whole picture. The default is opaque magenta, the same 0xFF00FF that an item
// with the transparent key reads back as its colour.
std::vector<std::uint8_t> SmallPng(int width, int height, std::uint32_t color = 0xFFFF00FF) {
  platform::Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.texels.assign(static_cast<std::size_t>(width) * height, color);
  return testfiles::EncodeOrDie(pixels);
}

// The values list has one entry per pixel, 3 x 2 = 6, so a change of size needs a change of the
// list.
std::vector<std::uint8_t> SmallBmp() {
  testfiles::BmpRecipe recipe;
  recipe.width = 3;
  recipe.height = 2;
  recipe.values = {0xFF00FF, 1, 2, 3, 4, 5};
  return testfiles::MakeBmp(recipe);
}

// With the default tile the 16 x 8 picture splits into two tiles of 8 x 8.
oil::ArchiveItem PngItem(const std::string& name, int tile = 8) {
  oil::ArchiveItem item;
  item.name = name;
  item.graphic = SmallPng(16, 8);
  item.tileWidth = tile;
  item.tileHeight = tile;
  return item;
}

// The stream up to the first item: header, signature, root and the opening of "List".
oil::StreamWriter ArchiveStart() {
  oil::StreamWriter out;
  out.Header();
  out.Signature();
  out.ShortString("TImageListCollectionComponent");
  // The root's own name, left empty here. The prefix test below writes a real name and loads just
  // as well.
  out.ShortString("");
  out.PropertyName("List");
  // From here each item is opened by vaList and closed by vaNull. Callers write the items and then
  // call ArchiveEnd.
  out.Byte(oil::vaCollection);
  return out;
}

// Closes what ArchiveStart left open, innermost first: the "List" collection, the root's
// properties, then the root's children. The header is finished last, when the whole stream has
// been written. Nothing may be added after this call.
void ArchiveEnd(oil::StreamWriter& out) {
  out.Byte(oil::vaNull);
  out.Byte(oil::vaNull);
  out.Byte(oil::vaNull);
  out.FinishHeader();
}

// The list lives for one test but is shared by all loads within it, so tests can see what a later
// load does to items already there.
class ImageArchive : public testing::Test {
 protected:
  // Shown messages are kept outside the fixture, so one left over from an earlier test would be
  // counted here.
  void SetUp() override { platform::ClearShownMessages(); }

  void Load(std::vector<std::uint8_t> stream) { list.LoadFromStream(std::move(stream)); }
  void ExpectNoMessage() { EXPECT_TRUE(platform::ShownMessages().empty()); }
  // Requires exactly one message and then forgets it, so loops can call this once per load. If the
  // count is wrong, the assertion leaves this helper before the clearing, and the message stays
  // for the next check.
  void ExpectMalformed() {
    ASSERT_EQ(platform::ShownMessages().size(), 1u);
    EXPECT_EQ(platform::ShownMessages()[0].text, kMalformed);
    EXPECT_EQ(platform::ShownMessages()[0].caption, "Error!");
    platform::ClearShownMessages();
  }
  // Puts one known item in the list before a load, so the count afterwards shows whether the old
  // content was dropped.
  void FillWithOldItem() {
    list.Clear();
    list.Add()->Name = "old";
  }

  TImageListCollection list;
};

TEST_F(ImageArchive, WriterAndReaderAgree) {
  std::vector<oil::ArchiveItem> items;
  items.push_back(PngItem("player", 8));
  // Reads back as Transparent with the colour 0xFF00FF; the items without it read back as false
  // and 0.
  items.back().transparentKey = true;
  oil::ArchiveItem bitmap;
  bitmap.name = platform::Utf8ToCp1251("щит");
  bitmap.graphicClass = "TBitmap";
  bitmap.graphic = SmallBmp();
  // In eight bits -32 is 256 - 32 = 224, or $E0, so the reader has to extend the sign to get it
  // back.
  bitmap.tileWidth = -32;  // stored as $02 $E0
  items.push_back(bitmap);
  oil::ArchiveItem bare;  // no picture, no tile sizes
  bare.name = "bare";
  items.push_back(bare);

  // The order integers are optional in the format and must not change what is read.
  for (const bool orderIntegers : {false, true}) {
    SCOPED_TRACE(orderIntegers ? "with order integers" : "without order integers");
    // Without the clearing done by the load, the count below would be 4 instead of 3.
    FillWithOldItem();
    oil::ArchiveOptions options;
    options.orderIntegers = orderIntegers;
    Load(oil::WriteArchive(items, options));
    ExpectNoMessage();
    ASSERT_EQ(list.Count(), 3);

    const TImageListItem* player = list.Items(0);
    EXPECT_EQ(player->Name, "player");
    EXPECT_EQ(player->Picture.Format(), platform::PictureFormat::Png);
    // The encoded file is kept byte for byte, not decoded and packed again.
    EXPECT_EQ(player->Picture.Bytes(), items[0].graphic);
    EXPECT_EQ(player->Picture.Width(), 16);
    EXPECT_EQ(player->TileWidth, 8);
    EXPECT_EQ(player->TileHeight, 8);
    EXPECT_TRUE(player->Transparent);
    EXPECT_EQ(player->TransparentColor, 0xFF00FFu);
    // The picture came without the picture setter: sizes wait for LoadTexture.
    EXPECT_EQ(player->ImageWidth, 0);
    EXPECT_EQ(player->PatternColumns, 0);

    const TImageListItem* shield = list.Items(1);
    // The name stays in Windows-1251, one byte for each of its three letters.
    EXPECT_EQ(shield->Name, "\xF9\xE8\xF2");
    EXPECT_EQ(shield->Picture.Format(), platform::PictureFormat::Bitmap);
    EXPECT_EQ(shield->Picture.Height(), 2);
    EXPECT_EQ(shield->TileWidth, -32);
    EXPECT_EQ(shield->TileHeight, 1);  // missing: the value every new item starts with
    EXPECT_FALSE(shield->Transparent);
    EXPECT_EQ(shield->TransparentColor, 0u);

    EXPECT_TRUE(list.Items(2)->Picture.Empty());
    EXPECT_EQ(list.Items(2)->TileWidth, 1);
  }
}

// Spells out the type bytes as numbers instead of using the writer's constants and value helpers,
// so an error in those could not cancel out against the reader.
TEST_F(ImageArchive, ReadsTheDocumentedOneItemExample) {
  const auto png = SmallPng(32, 32);
  oil::StreamWriter out;
  // The length is passed because the text holds zero bytes: 3 + 2 + 2 + 4 = 11. The literal is
  // split before "A" because a hex escape would otherwise take the letter as one more digit.
  out.Raw(
      "\xFF\x0A\x00"
      "A\x00"
      "\x30\x10"
      "\x12\x34\x56\x78",
      11);  // arbitrary flags, size
  out.Raw("TPF0");
  out.ShortString("TImageListCollectionComponent");
  // A zero length byte, which is an empty root name.
  out.Byte(0);
  out.ShortString("List");
  // $0E opens the collection and the $01 after it opens its first item; further down, $06 marks a
  // short string, $0A binary data and $02 an 8-bit integer.
  out.Byte(0x0E);
  out.Byte(0x01);
  out.ShortString("Name");
  out.Byte(0x06);
  out.ShortString("player");
  out.ShortString("Picture.Data");
  out.Byte(0x0A);
  // The binary value covers the class name as well as the picture: one length byte plus the ten
  // letters of TPNGObject make the 11. The PNG follows with no byte count of its own, unlike a
  // bitmap.
  out.Dword(static_cast<std::uint32_t>(11 + png.size()));
  out.ShortString("TPNGObject");
  out.Raw(png);
  out.ShortString("TileWidth");
  out.Raw("\x02\x20", 2);
  out.ShortString("TileHeight");
  out.Raw("\x02\x20", 2);
  // Four ends in a row: the item, the collection, the root's properties and the root's children.
  out.Raw(std::string(4, '\0'));
  Load(out.Take());
  ExpectNoMessage();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->Name, "player");
  EXPECT_EQ(list.Items(0)->TileWidth, 32);
  EXPECT_EQ(list.Items(0)->Picture.Width(), 32);
}

// Each case writes a single property into an archive of one item, so a failure points at one value
// form. The load must be silent as well as give the right value.
TEST_F(ImageArchive, AcceptsEveryValueFormOfEachProperty) {
  struct Case {
    const char* label;
    std::function<void(oil::StreamWriter&)> write;
    std::function<void(const TImageListItem&)> check;
  };
  // The wide and the UTF-8 form must both end up as the same Windows-1251 text, including whatever
  // stands in for the character that has no code.
  const std::string shieldCp1251 = platform::Utf8ToCp1251("Щит ✓");  // ✓ has no code
  const std::vector<Case> cases = {
      {"short string",
       [](auto& w) {
         w.PropertyName("Name");
         w.StringValue("a");
       },
       [](auto& i) { EXPECT_EQ(i.Name, "a"); }},
      {"long string",
       [](auto& w) {
         w.PropertyName("Name");
         w.LongStringValue("long");
       },
       [](auto& i) { EXPECT_EQ(i.Name, "long"); }},
      {"wide string",
       [](auto& w) {
         w.PropertyName("Name");
         w.WideStringValue(u"Щит ✓");
       },
       [&](auto& i) { EXPECT_EQ(i.Name, shieldCp1251); }},
      {"wide string with a surrogate pair",
       [](auto& w) {
         w.PropertyName("Name");
         // This character takes two UTF-16 units but must become one question mark, so the name is
         // three bytes long and not four.
         w.WideStringValue(u"a\U0001F600b");
       },
       [](auto& i) { EXPECT_EQ(i.Name, "a?b"); }},
      {"UTF-8 string",
       [](auto& w) {
         w.PropertyName("Name");
         w.Utf8StringValue("Щит ✓");
       },
       [&](auto& i) { EXPECT_EQ(i.Name, shieldCp1251); }},
      {"tile width 8 bits",
       [](auto& w) {
         w.PropertyName("TileWidth");
         w.Int8Value(-32);
       },
       [](auto& i) { EXPECT_EQ(i.TileWidth, -32); }},
      {"tile height 16 bits",
       [](auto& w) {
         w.PropertyName("TileHeight");
         // Too small for 8 bits, whose lowest value is -128, so the 16-bit form is really needed.
         w.Int16Value(-300);
       },
       [](auto& i) { EXPECT_EQ(i.TileHeight, -300); }},
      {"tile width 32 bits",
       [](auto& w) {
         w.PropertyName("TileWidth");
         // Above 32767, so it would be cut if the reader kept just 16 bits.
         w.Int32Value(70000);
       },
       [](auto& i) { EXPECT_EQ(i.TileWidth, 70000); }},
      {"colour as integer",
       [](auto& w) {
         w.PropertyName("TransparentColor");
         w.Int32Value(0x00123456);
       },
       [](auto& i) { EXPECT_EQ(i.TransparentColor, 0x123456u); }},
      {"colour name",
       [](auto& w) {
         w.PropertyName("TransparentColor");
         w.IdentValue("clFuchsia");
       },
       [](auto& i) { EXPECT_EQ(i.TransparentColor, 0xFF00FFu); }},
      {"colour name in other case",
       [](auto& w) {
         w.PropertyName("TransparentColor");
         // Colour names are matched without regard to case.
         w.IdentValue("CLRED");
       },
       [](auto& i) { EXPECT_EQ(i.TransparentColor, 0x0000FFu); }},
      {"clNone",
       [](auto& w) {
         w.PropertyName("TransparentColor");
         // The value is wider than 24 bits and must not be masked down to a plain colour.
         w.IdentValue("clNone");
       },
       [](auto& i) { EXPECT_EQ(i.TransparentColor, 0x1FFFFFFFu); }},
      {"transparent false",
       [](auto& w) {
         w.PropertyName("Transparent");
         w.BoolValue(false);
       },
       [](auto& i) { EXPECT_FALSE(i.Transparent); }},
      {"transparent true",
       [](auto& w) {
         w.PropertyName("Transparent");
         w.BoolValue(true);
       },
       [](auto& i) { EXPECT_TRUE(i.Transparent); }},
      {"file path",
       [](auto& w) {
         w.PropertyName("Filepath");
         w.StringValue("wdata\\a.bmp");
       },
       [](auto& i) { EXPECT_EQ(i.Filepath, "wdata\\a.bmp"); }},
      {"empty bitmap",
       [](auto& w) {
         w.PropertyName("Picture.Data");
         // A class name with no picture bytes is a valid way to store "no picture".
         w.BinaryValue(oil::PictureData("TBitmap", {}));
       },
       [](auto& i) { EXPECT_TRUE(i.Picture.Empty()); }},
      {"unknown graphic class",
       [](auto& w) {
         w.PropertyName("Picture.Data");
         // A class the reader does not know leaves the picture empty without a message. Bad data
         // under a known class is an error, as the damage test below shows.
         w.BinaryValue(oil::PictureData("TJPEGImage", {1, 2, 3}));
       },
       [](auto& i) { EXPECT_TRUE(i.Picture.Empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    oil::StreamWriter out = ArchiveStart();
    out.Byte(oil::vaList);
    c.write(out);
    out.Byte(oil::vaNull);
    ArchiveEnd(out);
    Load(out.Take());
    ExpectNoMessage();
    ASSERT_EQ(list.Count(), 1);
    c.check(*list.Items(0));
  }
}

TEST_F(ImageArchive, ColourNamesOfTheFormLibrary) {
  // Blue is in the high byte and red in the low one, so clRed is 0x0000FF and clBlue is 0xFF0000.
  // The last three values do not fit in 24 bits; the high bit of clBtnFace marks a system colour
  // index, here 15, instead of a mixed colour.
  const std::pair<const char*, std::uint32_t> colors[] = {
      {"clBlack", 0x000000},  {"clMaroon", 0x000080},    {"clGreen", 0x008000},
      {"clOlive", 0x008080},  {"clNavy", 0x800000},      {"clPurple", 0x800080},
      {"clTeal", 0x808000},   {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},    {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
      {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},    {"clWhite", 0xFFFFFF},
      {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000}, {"clBtnFace", 0x8000000F},
  };
  for (const auto& [name, value] : colors) EXPECT_EQ(engine::ColorFromIdent(name), value) << name;
  // A name outside the table gives a result that tests false. The damage test loads the same
  // clPink from a stream and expects it to be malformed.
  EXPECT_FALSE(engine::ColorFromIdent("clPink"));
  EXPECT_FALSE(engine::ColorFromIdent(""));
}

TEST_F(ImageArchive, PrefixByteBeforeTheRootIsSkipped) {
  // The prefix is told from the length byte of the class name by its high half, $F. Bit 1 of the
  // low half says that a position integer follows: $F0 stands alone, $F2 is followed by an 8-bit
  // 5, and $F6 by a 16-bit 1. The explicit lengths keep the zero byte at the end of the last one.
  for (const std::string& prefix : {std::string("\xF0", 1), std::string("\xF2\x02\x05", 3),
                                    std::string("\xF6\x03\x01\x00", 4)}) {
    oil::StreamWriter out;
    out.Header();
    out.Signature();
    out.Raw(prefix);
    out.ShortString("TImageListCollectionComponent");
    out.ShortString("VornelImageList1");
    out.PropertyName("List");
    out.Byte(oil::vaCollection);
    out.Byte(oil::vaList);
    out.PropertyName("Name");
    out.StringValue("x");
    out.Byte(oil::vaNull);
    ArchiveEnd(out);
    Load(out.Take());
    ExpectNoMessage();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Name, "x");
  }
}

// Damage ahead of the root leaves no item to keep, and the old item must be gone too: a malformed
// stream does not bring back the previous content.
TEST_F(ImageArchive, BadHeaderOrSignatureGivesAnEmptyCollection) {
  const auto good = oil::WriteArchive({PngItem("a")});
  const std::string tpf0 = "TPF0";
  // The signature is searched for because the header before it holds a resource name of variable
  // length.
  const auto signature =
      std::search(good.begin(), good.end(), tpf0.begin(), tpf0.end()) - good.begin();
  struct Damage {
    const char* label;
    std::vector<std::uint8_t> stream;
  };
  std::vector<Damage> damages = {{"empty", {}}, {"two bytes", {0xFF, 0x0A}}};
  // Flips the lowest bit of one leading byte at a time, always on a new copy: $FF becomes $FE, $0A
  // becomes $0B and $00 becomes $01.
  for (std::size_t at : {0, 1, 2}) {
    auto stream = good;
    stream[at] ^= 0x01;
    damages.push_back({"header byte", stream});
  }
  // The search for the zero that ends the name must stop at the end of the stream.
  auto noZero = std::vector<std::uint8_t>{0xFF, 0x0A, 0x00, 'A', 'B', 'C'};
  damages.push_back({"resource name without end", noZero});
  auto badSignature = good;
  badSignature[signature + 3] = '1';
  damages.push_back({"TPF1", badSignature});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    FillWithOldItem();
    Load(d.stream);
    ExpectMalformed();
    EXPECT_EQ(list.Count(), 0);
  }
}

// The first item is whole, the second is damaged after its name and the third is whole again.
// Reading stops at the damage: the second item stays with the name it already had, and the third
// is never reached, which gives a count of 2.
TEST_F(ImageArchive, DamageKeepsTheItemsReadSoFar) {
  struct Damage {
    const char* label;
    std::function<void(oil::StreamWriter&)> write;  // the second item's properties
    int items;                                      // left in the collection
  };
  const std::vector<Damage> damages = {
      {"stored tile width 0",
       [](auto& w) {
         w.PropertyName("TileWidth");
         // A stored 0 is refused, while a size that is missing altogether becomes 1.
         w.Int8Value(0);
       },
       2},
      {"stored tile height 0 after a picture",
       [](auto& w) {
         w.PropertyName("Picture.Data");
         w.BinaryValue(oil::PictureData("TPNGObject", SmallPng(4, 4)));
         w.PropertyName("TileHeight");
         w.Int8Value(0);
       },
       2},
      {"unknown property",
       [](auto& w) {
         // An unknown property ends the load; it is not skipped, even though its value is well
         // formed.
         w.PropertyName("Colour");
         w.Int8Value(1);
       },
       2},
      {"name as integer",
       [](auto& w) {
         w.PropertyName("Name");
         w.Int8Value(1);
       },
       2},
      {"tile width as string",
       [](auto& w) {
         w.PropertyName("TileWidth");
         // No conversion between types: the text "8" is not taken for the number 8.
         w.StringValue("8");
       },
       2},
      {"transparent as integer",
       [](auto& w) {
         w.PropertyName("Transparent");
         // The flag has to be stored as a boolean; an integer 1 does not count as true.
         w.Int8Value(1);
       },
       2},
      {"unknown colour name",
       [](auto& w) {
         w.PropertyName("TransparentColor");
         w.IdentValue("clPink");
       },
       2},
      {"picture data not binary",
       [](auto& w) {
         w.PropertyName("Picture.Data");
         w.StringValue("TBitmap");
       },
       2},
      {"PNG that does not decode",
       [](auto& w) {
         auto png = SmallPng(4, 4);
         // The closing chunk takes the last 12 bytes and the CRC of the image data the 4 before
         // it, so this offset falls on the last four data bytes.
         png[png.size() - 20] ^= 0xFF;  // inside the image data chunk, breaks its CRC
         w.PropertyName("Picture.Data");
         w.BinaryValue(oil::PictureData("TPNGObject", png));
       },
       2},
      {"BMP that does not decode",
       [](auto& w) {
         auto bmp = SmallBmp();
         // The file header is 14 bytes long and the bit count sits 14 bytes into the next one. No
         // bitmap has 7 bits per pixel.
         bmp[28] = 7;  // bit count
         w.PropertyName("Picture.Data");
         w.BinaryValue(oil::PictureData("TBitmap", bmp));
       },
       2},
      {"bitmap byte count beyond its value",
       [](auto& w) {
         auto data = oil::PictureData("TBitmap", SmallBmp());
         // The class name takes 1 + 7 = 8 bytes, so the count is in bytes 8 to 11, lowest first.
         // $7F in byte 10 makes it at least 0x7F0000, over eight million bytes, far more than the
         // value holds.
         data[10] = 0x7F;  // third byte of the count
         w.PropertyName("Picture.Data");
         w.BinaryValue(data);
       },
       2},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    oil::StreamWriter out = ArchiveStart();
    out.Byte(oil::vaList);
    out.PropertyName("Name");
    out.StringValue("first");
    out.Byte(oil::vaNull);
    out.Byte(oil::vaList);
    out.PropertyName("Name");
    out.StringValue("second");
    // Runs after the name has been written, so the checks below can tell the damaged item from its
    // neighbours.
    d.write(out);
    out.Byte(oil::vaNull);
    out.Byte(oil::vaList);
    out.PropertyName("Name");
    out.StringValue("third");
    out.Byte(oil::vaNull);
    ArchiveEnd(out);
    Load(out.Take());
    ExpectMalformed();
    ASSERT_EQ(list.Count(), d.items);
    EXPECT_EQ(list.Items(0)->Name, "first");
    EXPECT_EQ(list.Items(1)->Name, "second");
  }
}

TEST_F(ImageArchive, RootWithOtherPropertiesOrChildrenIsMalformed) {
  {
    oil::StreamWriter out;
    out.Header();
    out.Signature();
    out.ShortString("TImageListCollectionComponent");
    out.ShortString("");
    // The root may carry "List" and nothing else, so even a well-formed integer under another name
    // is refused.
    out.PropertyName("Tag");
    out.Int8Value(1);
    out.Byte(oil::vaNull);
    out.Byte(oil::vaNull);
    Load(out.Take());
    ExpectMalformed();
  }
  {
    auto stream = oil::WriteArchive({PngItem("a")});
    // The last byte closes the root's children. The item list before it is untouched, which is why
    // one item is still there after the error.
    stream.back() = 0x05;  // a child component where the list should end
    stream.insert(stream.end(), {'T', 'X', 0});
    Load(stream);
    ExpectMalformed();
    EXPECT_EQ(list.Count(), 1);
  }
}

TEST_F(ImageArchive, EveryTruncationFailsWithoutCrashing) {
  const auto full = oil::WriteArchive({PngItem("a"), PngItem("b")},
                                      {.orderIntegers = true, .rootName = "root", .basedOn = ""});
  int lastCount = 0;
  // Stops one byte short of the full size: even an archive that lacks just its last zero must be
  // reported as malformed.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    // An exact-size copy, so reads past the end show under the address sanitizer.
    Load(std::vector<std::uint8_t>(full.begin(), full.begin() + cut));
    ExpectMalformed();
    // Items appear in order as more of the stream survives.
    EXPECT_GE(list.Count(), lastCount) << "cut at " << cut;
    EXPECT_LE(list.Count(), 2);
    lastCount = list.Count();
  }
  // The last cut loses nothing but the final end mark, so both items had already been read.
  EXPECT_EQ(lastCount, 2);
  Load(full);
  ExpectNoMessage();
}

TEST_F(ImageArchive, StreamHookReplacesTheStream) {
  const auto real = oil::WriteArchive({PngItem("hooked")});
  // The hook gets the bytes passed in, and what it returns is parsed in their place. It holds the
  // archive by reference, so the archive must outlive each load made with it.
  list.StreamHook = [&](std::vector<std::uint8_t> original) {
    EXPECT_EQ(original, std::vector<std::uint8_t>({1, 2, 3}));
    return real;
  };
  // Three bytes that are no archive: a load without a message proves that the hook's result was
  // used.
  Load({1, 2, 3});
  ExpectNoMessage();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->Name, "hooked");
}

TEST_F(ImageArchive, LoadFromFileKeepsOldItemsWhenTheFileCannotBeRead) {
  testsupport::TempDir dir;
  // A directory with an archive's name: the path exists, but there is no file to read.
  std::filesystem::create_directories("Data/folder.oil");
  const auto archive = oil::WriteArchive({PngItem("menu"), PngItem("logo")});
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before it is loaded.
  std::ofstream("Data/data.oil", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()),
             static_cast<std::streamsize>(archive.size()));

  // Written with a slash above and loaded with a backslash: the loader must accept the backslash
  // as a separator on this platform too.
  list.LoadFromFile("Data\\data.oil");
  ExpectNoMessage();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(1)->Name, "logo");

  for (const char* bad : {"Data\\missing.oil", "Data\\folder.oil"}) {
    SCOPED_TRACE(bad);
    list.LoadFromFile(bad);
    ASSERT_EQ(platform::ShownMessages().size(), 1u);
    EXPECT_EQ(platform::ShownMessages()[0].text, kFileError);
    // File errors carry the application's title as caption, while malformed streams carry
    // "Error!".
    EXPECT_EQ(platform::ShownMessages()[0].caption, platform::Application::Instance().Title());
    platform::ClearShownMessages();
    EXPECT_EQ(list.Count(), 2);
  }
}

// An archive that only adds to another: that one is read first, then its items take the places
// of the base's items of the same name or come after them.
TEST_F(ImageArchive, AnOverlayIsReadOverTheArchiveItNames) {
  testsupport::TempDir dir;
  std::filesystem::create_directories("Data/en");
  const auto save = [](const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  save("Data/data.oil", oil::WriteArchive({PngItem("font"), PngItem("logo"), PngItem("more")}));
  oil::ArchiveOptions over;
  // Resolved from the overlay's own folder: from Data/en this leads to Data/data.oil.
  over.basedOn = "..\\data.oil";
  // The base holds three items. "logo" replaces the one at index 1 and "extra" goes to the end, so
  // 3 + 2 - 1 = 4 items remain. The tile size of 4 instead of 8 shows whose logo is kept.
  const auto overlay = oil::WriteArchive({PngItem("logo", 4), PngItem("extra")}, over);
  save("Data/en/data.oil", overlay);
  // Its base is the data.oil next to it, which is an overlay itself. One step is allowed, not a
  // chain.
  save("Data/en/chain.oil", oil::WriteArchive({PngItem("x")}, [] {
         oil::ArchiveOptions chain;
         chain.basedOn = "data.oil";
         return chain;
       }()));
  // The overlay above is already written, so the options can be reused for a base that does not
  // exist.
  over.basedOn = "..\\none.oil";
  save("Data/en/orphan.oil", oil::WriteArchive({PngItem("x")}, over));

  ASSERT_TRUE(list.LoadFromFile("Data\\en\\data.oil"));
  ExpectNoMessage();
  ASSERT_EQ(list.Count(), 4);
  const char* names[] = {"font", "logo", "more", "extra"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.Items(i)->Name, names[i]);
    EXPECT_TRUE(list.Items(i)->Picture.HasDecoded()) << names[i];
  }
  EXPECT_EQ(list.Items(1)->TileWidth, 4) << "the overlay's own logo";

  // A base that cannot be read, or is an overlay itself: a file error, the old items kept.
  for (const char* bad : {"Data\\en\\orphan.oil", "Data\\en\\chain.oil"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(list.LoadFromFile(bad));
    ASSERT_EQ(platform::ShownMessages().size(), 1u);
    EXPECT_EQ(platform::ShownMessages()[0].text, kFileError);
    platform::ClearShownMessages();
    EXPECT_EQ(list.Count(), 4);
  }
  // As a stream the same bytes are an archive like any other: the header's name is skipped.
  Load(overlay);
  ExpectNoMessage();
  // Just the overlay's own two items, since a stream has no folder from which to look for a base.
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace

namespace {

// Gives the tool's exit code, or -1 if it did not end by exiting. std::system returns a wait
// status, not the code itself, so it has to be unpacked. The arguments pass through the shell and
// need its quoting.
int RunOilpack(const std::string& arguments) {
  const std::string command = std::string(ZV_BINARY_DIR) + "/tools/oilpack/oilpack " + arguments +
                              " 2>/dev/null >/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ImageArchive, OilpackPacksAListFileTheReaderLoads) {
  testsupport::TempDir dir;
  WriteFile("ship.png", SmallPng(12, 6));
  WriteFile("shield.png", SmallPng(5, 5, 0xFF00FF00));
  // The fields are name, picture, tile width, tile height and transparent key. The Windows line
  // end and the blank line are there on purpose, and the second name is UTF-8, which the tool has
  // to convert.
  std::ofstream("pictures.list") << "ship|ship.png|4|3|1\r\n"
                                 << "\n"
                                 << "щит|shield.png|0|0|0\n";
  ASSERT_EQ(RunOilpack("pictures.list data.oil"), 0);

  list.LoadFromFile("data.oil");
  ExpectNoMessage();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->Name, "ship");
  // Width and height differ so that swapping them would show.
  EXPECT_EQ(list.Items(0)->TileWidth, 4);
  EXPECT_EQ(list.Items(0)->TileHeight, 3);
  EXPECT_TRUE(list.Items(0)->Transparent);
  EXPECT_EQ(list.Items(0)->TransparentColor, 0xFF00FFu);
  EXPECT_EQ(list.Items(1)->Name, "\xF9\xE8\xF2");  // Windows-1251
  // A tile size of 0 is stored as the picture's size: a stored 0 could not be loaded.
  EXPECT_EQ(list.Items(1)->TileWidth, 5);
  EXPECT_FALSE(list.Items(1)->Transparent);
}

TEST_F(ImageArchive, OilpackOverABaseKeepsOnlyWhatDiffers) {
  testsupport::TempDir dir;
  std::filesystem::create_directories("en");
  WriteFile("sea.png", SmallPng(12, 6));
  WriteFile("word.png", SmallPng(5, 5, 0xFF00FF00));
  WriteFile("en/word.png", SmallPng(5, 5, 0xFF0000FF));
  std::ofstream("ru.list") << "sea|sea.png|4|3|0\n"
                           << "word|word.png|0|0|0\n";
  // The same sea picture, but once with other tiles: that one differs too.
  std::ofstream("en.list") << "sea|sea.png|4|3|0\n"
                           << "word|en/word.png|0|0|0\n"
                           << "tiles|sea.png|6|6|0\n";
  ASSERT_EQ(RunOilpack("ru.list data.oil"), 0);
  // Items are compared with ru.list, while the last argument is the base path stored in the
  // overlay. The quotes keep the shell from eating the backslash. "sea" is the same in both lists
  // and is left out; "word" has another picture and "tiles" is a name the base lacks, so these two
  // are packed.
  ASSERT_EQ(RunOilpack("en.list en/data.oil --base ru.list '..\\data.oil'"), 0);

  // Loaded as raw bytes first, because LoadFromFile would add the base's items and hide what was
  // really packed.
  Load([] {
    std::ifstream in("en/data.oil", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->Name, "word");
  EXPECT_EQ(list.Items(1)->Name, "tiles");
  list.LoadFromFile("en/data.oil");
  ExpectNoMessage();
  // "sea" comes from the base, "word" replaces the base's own and "tiles" is added at the end.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->Name, "sea");
  EXPECT_EQ(list.Items(1)->Picture.Bytes().size() > 0, true);
}

TEST_F(ImageArchive, OilpackRefusesBadListsAndWritesNothing) {
  testsupport::TempDir dir;
  WriteFile("ok.png", SmallPng(2, 2));
  // A bitmap under a PNG name, so the tool has to judge the picture by its content.
  WriteFile("fake.png", SmallBmp());
  const std::pair<const char*, const char*> lists[] = {
      {"missing field", "a|ok.png|1|1\n"},
      {"tile size not a number", "a|ok.png|x|1|0\n"},
      {"key other than 0 or 1", "a|ok.png|1|1|2\n"},
      {"empty name", "|ok.png|1|1|0\n"},
      {"missing picture", "a|none.png|1|1|0\n"},
      {"picture that is no PNG", "a|fake.png|1|1|0\n"},
  };
  for (const auto& [label, text] : lists) {
    SCOPED_TRACE(label);
    // A good line comes first, so the tool has already accepted an item when it meets the bad one.
    // Even then neither the archive nor its temporary file may remain.
    std::ofstream("bad.list") << "good|ok.png|1|1|0\n" << text;
    EXPECT_NE(RunOilpack("bad.list out.oil"), 0);
    EXPECT_FALSE(std::filesystem::exists("out.oil"));
    EXPECT_FALSE(std::filesystem::exists("out.oil.tmp"));
  }
  EXPECT_NE(RunOilpack("missing.list out.oil"), 0);
  // The output name is missing here, which must be an error of its own.
  EXPECT_NE(RunOilpack("bad.list"), 0);
}

// The archives the build makes from the picture generator load without a message, and every
// item carries a picture, already decoded for its texture, and a usable tile size.
TEST_F(ImageArchive, GameArchivesLoadCleanly) {
  for (const char* name : {"data.oil", "data1.oil", "en/data.oil", "en/data1.oil"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(ZV_RUN_DIR) + "/Data/" + name;
    // The skip leaves the whole test, not just this round, so archives later in the list are not
    // loaded either.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " not built";
    EXPECT_TRUE(list.LoadFromFile(path));
    ExpectNoMessage();
    EXPECT_GT(list.Count(), 0);
    for (int i = 0; i < list.Count(); ++i) {
      const TImageListItem* item = list.Items(i);
      SCOPED_TRACE(item->Name);
      EXPECT_FALSE(item->Name.empty());
      EXPECT_EQ(item->Picture.Format(), platform::PictureFormat::Png);
      EXPECT_TRUE(item->Picture.HasDecoded());
      EXPECT_GT(item->TileWidth, 0);
      EXPECT_GT(item->TileHeight, 0);
      // A tile larger than its picture would leave no whole tile to draw.
      EXPECT_LE(item->TileWidth, item->Picture.Width());
      EXPECT_LE(item->TileHeight, item->Picture.Height());
    }
  }
}

}  // namespace
