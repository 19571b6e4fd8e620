// Image archive reader: the header, the "TPF0" component stream, the collection of image items
// and their pictures. Every length is checked against the bytes left, so damaged archives end
// in an ArchiveError, never in a read past the end or an allocation larger than the file.
#include "engine/VornelImageListArchive.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/VornelImageList.h"
#include "platform/App.h"
#include "platform/Encoding.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace engine {

namespace {

constexpr std::uint8_t kChildPosFlag = 0x02;
// Pictures decoded at once when an archive is loaded: start-up waits for the menu archive.
constexpr std::size_t kDecodingThreads = 4;

struct NamedColor {
  const char* name;
  std::uint32_t value;
};

// The form library's colour constants: plain colours as $00BBGGRR, system colours as
// $80000000 + the system colour index, and its two special values.
constexpr NamedColor kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
};

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Utf16ToCp1251(const std::uint8_t* units, std::size_t count) {
  std::string result;
  result.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t code = static_cast<char32_t>(units[2 * i] | (units[2 * i + 1] << 8));
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < count) {
      const char32_t low = static_cast<char32_t>(units[2 * i + 2] | (units[2 * i + 3] << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    const int ansi = platform::CodePointToCp1251(code);
    result.push_back(ansi < 0 ? '?' : static_cast<char>(ansi));
  }
  return result;
}

// A cursor over the stream that refuses to step past its end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Left() const { return size_ - position_; }
  std::size_t Position() const { return position_; }

  const std::uint8_t* Take(std::size_t count) {
    if (count > Left()) throw ArchiveError("stream read error");
    const std::uint8_t* at = data_ + position_;
    position_ += count;
    return at;
  }
  std::uint8_t PeekByte() const {
    if (Left() == 0) throw ArchiveError("stream read error");
    return data_[position_];
  }
  std::uint8_t Byte() { return *Take(1); }
  std::uint16_t Word() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::uint32_t Dword() {
    const std::uint8_t* p = Take(4);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::string Bytes(std::size_t count) {
    const std::uint8_t* p = Take(count);
    return std::string(reinterpret_cast<const char*>(p), count);
  }
  std::string ShortString() { return Bytes(Byte()); }

  // The value-type byte that ends lists, collections and property lists.
  bool EndOfList() const { return PeekByte() == vaNull; }
  void ReadListEnd() {
    if (Byte() != vaNull) throw ArchiveError("list end expected");
  }

  std::int32_t IntegerPayload(std::uint8_t type) {
    switch (type) {
      case vaInt8:
        return static_cast<std::int8_t>(Byte());
      case vaInt16:
        return static_cast<std::int16_t>(Word());
      case vaInt32:
        return static_cast<std::int32_t>(Dword());
      default:
        throw ArchiveError("invalid property value");
    }
  }
  std::int32_t Integer() { return IntegerPayload(Byte()); }

  // Any of the four string forms, as Windows-1251 bytes.
  std::string String() {
    const std::uint8_t type = Byte();
    switch (type) {
      case vaString:
        return ShortString();
      case vaLString:
        return Bytes(Dword());
      case vaWString: {
        const std::uint32_t units = Dword();
        if (units > Left() / 2) throw ArchiveError("stream read error");
        return Utf16ToCp1251(Take(static_cast<std::size_t>(units) * 2), units);
      }
      case vaUTF8String:
        return platform::Utf8ToCp1251(Bytes(Dword()));
      default:
        throw ArchiveError("invalid property value");
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// The payload of "Picture.Data": graphic class name, then the graphic in its own format.
platform::Picture ReadPictureData(Reader& reader, bool decode) {
  const std::uint32_t length = reader.Dword();
  if (length > reader.Left()) throw ArchiveError("stream read error");
  Reader data(reader.Take(length), length);
  const std::string graphicClass = data.ShortString();

  platform::PictureFormat format = platform::PictureFormat::None;
  std::vector<std::uint8_t> bytes;
  if (graphicClass == "TBitmap") {
    const std::uint32_t count = data.Dword();
    if (count > data.Left()) throw ArchiveError("bitmap data truncated");
    if (count == 0) return {};
    const std::uint8_t* p = data.Take(count);
    bytes.assign(p, p + count);
    format = platform::PictureFormat::Bitmap;
  } else if (graphicClass == "TPNGObject") {
    const std::size_t count = data.Left();
    const std::uint8_t* p = data.Take(count);
    bytes.assign(p, p + count);
    format = platform::PictureFormat::Png;
  } else {
    // A graphic class nobody registered: the item simply has no picture.
    return {};
  }

  platform::Canvas canvas;
  std::string why;
  if (decode && !platform::DecodeToCanvas(bytes.data(), bytes.size(), format, canvas, &why))
    throw ArchiveError("picture does not decode: " + why);
  platform::Picture picture;
  if (!picture.Assign(format, std::move(bytes), &why)) throw ArchiveError("picture header: " + why);
  if (decode) picture.KeepDecoded(std::move(canvas));
  return picture;
}

void ReadItemProperty(Reader& reader, ArchiveSink& sink, bool decode) {
  const std::string name = reader.ShortString();
  if (name == "Name") {
    sink.SetName(reader.String());
  } else if (name == "Filepath") {
    sink.SetFilepath(reader.String());
  } else if (name == "TileWidth") {
    sink.SetTileWidth(reader.Integer());
  } else if (name == "TileHeight") {
    sink.SetTileHeight(reader.Integer());
  } else if (name == "TransparentColor") {
    const std::uint8_t type = reader.Byte();
    if (type == vaIdent) {
      const auto color = ColorFromIdent(reader.ShortString());
      if (!color) throw ArchiveError("invalid property value");
      sink.SetTransparentColor(*color);
    } else {
      sink.SetTransparentColor(static_cast<std::uint32_t>(reader.IntegerPayload(type)));
    }
  } else if (name == "Transparent") {
    const std::uint8_t type = reader.Byte();
    if (type != vaFalse && type != vaTrue) throw ArchiveError("invalid property value");
    sink.SetTransparent(type == vaTrue);
  } else if (name == "Picture.Data") {
    if (reader.Byte() != vaBinary) throw ArchiveError("invalid property value");
    sink.SetPicture(ReadPictureData(reader, decode));
  } else {
    throw ArchiveError("error reading " + name + ": property does not exist");
  }
}

void ReadCollection(Reader& reader, ArchiveSink& sink, bool decode) {
  while (!reader.EndOfList()) {
    const std::uint8_t next = reader.PeekByte();
    if (next == vaInt8 || next == vaInt16 || next == vaInt32) reader.Integer();
    // The item exists before its list begins, so a damaged item still stays in the collection.
    sink.BeginItem();
    if (reader.Byte() != vaList) throw ArchiveError("invalid property value");
    while (!reader.EndOfList()) ReadItemProperty(reader, sink, decode);
    reader.ReadListEnd();
  }
  reader.ReadListEnd();
}

void ReadHeader(Reader& reader) {
  if (reader.Left() < 3 || reader.Byte() != 0xFF || reader.Word() != 10)
    throw ArchiveError("Invalid stream format");
  while (reader.Byte() != 0) {
  }
  reader.Word();   // flags
  reader.Dword();  // size
}

}  // namespace

std::string OverlayBase(const std::vector<std::uint8_t>& stream) {
  if (stream.size() < 4 || stream[0] != 0xFF || stream[1] != 0x0A || stream[2] != 0x00 ||
      stream[3] != static_cast<std::uint8_t>(kOverlayMark))
    return {};
  const auto end = std::find(stream.begin() + 4, stream.end(), 0);
  if (end == stream.end()) return {};
  return std::string(stream.begin() + 4, end);
}

std::optional<std::uint32_t> ColorFromIdent(std::string_view ident) {
  for (const NamedColor& color : kColors)
    if (SameText(ident, color.name)) return color.value;
  return std::nullopt;
}

void ReadImageArchive(const std::vector<std::uint8_t>& stream, ArchiveSink& sink,
                      bool decodePictures) {
  Reader reader(stream.data(), stream.size());
  ReadHeader(reader);
  if (reader.Left() < 4 || std::memcmp(reader.Take(4), "TPF0", 4) != 0)
    throw ArchiveError("Invalid stream format");

  if ((reader.PeekByte() & 0xF0) == 0xF0) {
    const std::uint8_t flags = reader.Byte() & 0x0F;
    if (flags & kChildPosFlag) reader.Integer();
  }
  reader.ShortString();  // class name, taken on trust
  sink.SetRootName(reader.ShortString());

  while (!reader.EndOfList()) {
    const std::string property = reader.ShortString();
    if (property != "List")
      throw ArchiveError("error reading " + property + ": property does not exist");
    if (reader.Byte() != vaCollection) throw ArchiveError("invalid property value");
    ReadCollection(reader, sink, decodePictures);
  }
  reader.ReadListEnd();
  // The root of an image archive owns no components.
  if (!reader.EndOfList()) throw ArchiveError("unexpected child component");
  reader.ReadListEnd();
}

namespace {

// Fills a collection as the archive is read: each item is added when its entry begins and
// takes each property as soon as it arrives.
class CollectionSink : public ArchiveSink {
 public:
  explicit CollectionSink(TImageListCollectionComponent& root) : root_(root) {}

  void SetRootName(const std::string& name) override { root_.ComponentName = name; }
  void BeginItem() override { item_ = root_.List->Add(); }
  void SetName(const std::string& name) override { item_->Name = name; }
  // Straight into the picture object: the item's size and patterns stay 0 until LoadTexture.
  void SetPicture(platform::Picture picture) override { item_->Picture = std::move(picture); }
  void SetTileWidth(int value) override { item_->SetTileWidth(value); }
  void SetTileHeight(int value) override { item_->SetTileHeight(value); }
  void SetTransparentColor(std::uint32_t color) override { item_->SetTransparentColor(color); }
  void SetTransparent(bool value) override { item_->Transparent = value; }
  void SetFilepath(const std::string& path) override { item_->Filepath = path; }

 private:
  TImageListCollectionComponent& root_;
  TImageListItem* item_ = nullptr;
};

// A directory, a FIFO or a device is a file error too, found without waiting on it.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  int error = 0;
  return platform::ReadRegularFile(path, bytes, error);
}

// Decodes the pictures of the items from `first` on, on a few threads at once, and keeps each
// canvas with its picture. False when one of them does not decode (the canvases are then
// dropped).
bool DecodeAllPictures(TImageListCollection& list, int first) {
  std::vector<platform::Picture*> pictures;
  for (int i = first; i < list.Count(); ++i) {
    platform::Picture& picture = list.Items(i)->Picture;
    if (!picture.Empty() && !picture.HasDecoded()) pictures.push_back(&picture);
  }
  std::vector<platform::Canvas> canvases(pictures.size());
  std::vector<std::uint8_t> decoded(pictures.size(), 0);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < pictures.size(); i = next++) {
      decoded[i] =
          platform::DecodeToCanvas(pictures[i]->Bytes().data(), pictures[i]->Bytes().size(),
                                   pictures[i]->Format(), canvases[i]);
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>({cores, kDecodingThreads, pictures.size()});
  std::vector<std::thread> threads;
  try {
    for (std::size_t i = 1; i < helpers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one do the work.
  }
  work();
  for (std::thread& thread : threads) thread.join();
  if (std::find(decoded.begin(), decoded.end(), 0) != decoded.end()) return false;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    pictures[i]->KeepDecoded(std::move(canvases[i]));
  return true;
}

// Pictures come and go by the megabyte whenever the game swaps archives. glibc raises its
// threshold for mapping a block from the system each time such a block is freed, after which
// they come from the heap and stay with the process when freed (resident memory grew by a tenth
// over a dozen trips between the menus and play): a fixed threshold gives them back every time.
void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
  static const bool once = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
  (void)once;
#endif
}

}  // namespace

bool TImageListCollection::LoadFromFile(const std::string& fileName) {
  std::vector<std::uint8_t> stream;
  if (!ReadWholeFile(platform::HostPath(fileName), stream)) {
    // The collection keeps what it had: nothing has been cleared yet.
    platform::ShowMessageBox("Cannot be loaded - file error or file crypted!",
                             platform::Application::Instance().Title());
    return false;
  }
  const std::string base = OverlayBase(stream);
  if (base.empty()) return LoadFromStream(std::move(stream));
  // The archive it adds to first (itself no overlay: one step only), then its own items, each
  // in the place of the base's item of that name or after them all.
  const std::size_t slash = fileName.find_last_of("\\/");
  const std::string basePath =
      (slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1)) + base;
  std::vector<std::uint8_t> baseStream;
  if (!ReadWholeFile(platform::HostPath(basePath), baseStream) ||
      !OverlayBase(baseStream).empty()) {
    platform::ShowMessageBox("Cannot be loaded - file error or file crypted!",
                             platform::Application::Instance().Title());
    return false;
  }
  if (!LoadFromStream(std::move(baseStream))) return false;
  TImageListCollection own(owner_);
  const bool complete = own.LoadFromStream(std::move(stream));
  for (int i = 0; i < own.Count(); ++i) {
    const TImageListItem& item = *own.Items(i);
    TImageListItem* target = Find(item.Name);
    (target ? target : Add())->Assign(item);
  }
  return complete;
}

bool TImageListCollection::LoadFromStream(std::vector<std::uint8_t> stream) {
  KeepLargeBlocksMapped();
  Clear();
#if defined(__GLIBC__)
  // The pages the old pictures' small blocks freed go back to the system, not only the top.
  malloc_trim(0);
#endif
  TImageListCollectionComponent root;
  root.List = this;
  const auto damaged = [] {
    // Whatever was read before the damage stays in the collection.
    platform::ShowMessageBox("The stream could not be loaded, either it is corrupt or encrypted!",
                             "Error!", platform::MessageButtons::OkCancel);
    return false;
  };
  try {
    if (StreamHook) stream = StreamHook(std::move(stream));
  } catch (const std::exception&) {
    return damaged();
  }
  // The pictures are decoded side by side once the stream is read; a damaged archive is read
  // again one picture after the other, so that it keeps exactly the items before the damage.
  try {
    CollectionSink sink(root);
    ReadImageArchive(stream, sink, false);
    if (DecodeAllPictures(*this, 0)) return true;
  } catch (const std::exception&) {
  }
  Clear();
  try {
    CollectionSink sink(root);
    ReadImageArchive(stream, sink);
    return true;
  } catch (const std::exception&) {
    return damaged();
  }
}

}  // namespace engine
