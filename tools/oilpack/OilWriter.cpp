// Image archive writer: primitives of the component stream and the whole-archive layout.
#include "oilpack/OilWriter.h"

#include <stdexcept>

namespace oil {

// The low byte goes first whatever the machine's own byte order, so 0x1030 is stored as 30 10.
void StreamWriter::Word(std::uint16_t value) {
  Byte(static_cast<std::uint8_t>(value));
  Byte(static_cast<std::uint8_t>(value >> 8));
}

void StreamWriter::Dword(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
}

void StreamWriter::Raw(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

// The length is checked before anything is appended, so a throw from here adds no bytes of its
// own.
void StreamWriter::ShortString(std::string_view text) {
  if (text.size() > 255) throw std::length_error("short string longer than 255 bytes");
  Byte(static_cast<std::uint8_t>(text.size()));
  Raw(text);
}

// Remembers where the size field starts and fills it with zeros, as the size is unknown until the
// stream is written. With the default 29-letter name on an empty writer, the field sits at offset
// 35 and the stream proper starts at 39.
void StreamWriter::Header(std::string_view resourceName) {
  Byte(0xFF);
  Word(10);
  Raw(resourceName);
  Byte(0);
  Word(0x1030);  // moveable, pure, discardable
  sizeField_ = bytes_.size();
  Dword(0);
  hasHeader_ = true;
}

// Counts the bytes after the four-byte size field: 139 bytes in all with the field at 35 give 139
// - 35 - 4 = 100. Without an earlier Header call it does nothing, so a bare stream may pass
// through too.
void StreamWriter::FinishHeader() {
  if (!hasHeader_) return;
  const auto size = static_cast<std::uint32_t>(bytes_.size() - sizeField_ - 4);
  for (int i = 0; i < 4; ++i) bytes_[sizeField_ + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

// The signed range picks the width: 127 fits one byte, 128 and -129 need two, 32768 needs four.
void StreamWriter::IntegerValue(std::int32_t value) {
  if (value >= -128 && value <= 127)
    Int8Value(static_cast<std::int8_t>(value));
  else if (value >= -32768 && value <= 32767)
    Int16Value(static_cast<std::int16_t>(value));
  else
    Int32Value(value);
}

void StreamWriter::Int8Value(std::int8_t value) {
  Byte(vaInt8);
  Byte(static_cast<std::uint8_t>(value));
}

void StreamWriter::Int16Value(std::int16_t value) {
  Byte(vaInt16);
  Word(static_cast<std::uint16_t>(value));
}

void StreamWriter::Int32Value(std::int32_t value) {
  Byte(vaInt32);
  Dword(static_cast<std::uint32_t>(value));
}

void StreamWriter::StringValue(std::string_view text) {
  if (text.size() > 255) return LongStringValue(text);
  Byte(vaString);
  ShortString(text);
}

void StreamWriter::LongStringValue(std::string_view text) {
  Byte(vaLString);
  Dword(static_cast<std::uint32_t>(text.size()));
  Raw(text);
}

// The count is in UTF-16 units, not bytes: three units store a count of 3, then six bytes.
void StreamWriter::WideStringValue(std::u16string_view text) {
  Byte(vaWString);
  Dword(static_cast<std::uint32_t>(text.size()));
  for (char16_t unit : text) Word(static_cast<std::uint16_t>(unit));
}

void StreamWriter::Utf8StringValue(std::string_view utf8) {
  Byte(vaUTF8String);
  Dword(static_cast<std::uint32_t>(utf8.size()));
  Raw(utf8);
}

void StreamWriter::IdentValue(std::string_view ident) {
  Byte(vaIdent);
  ShortString(ident);
}

void StreamWriter::BinaryValue(const std::vector<std::uint8_t>& data) {
  Byte(vaBinary);
  Dword(static_cast<std::uint32_t>(data.size()));
  Raw(data);
}

std::vector<std::uint8_t> PictureData(std::string_view graphicClass,
                                      const std::vector<std::uint8_t>& file) {
  StreamWriter out;
  out.ShortString(graphicClass);
  if (graphicClass == "TBitmap") out.Dword(static_cast<std::uint32_t>(file.size()));
  out.Raw(file);
  return out.Take();
}

std::vector<std::uint8_t> WriteArchive(const std::vector<ArchiveItem>& items,
                                       const ArchiveOptions& options) {
  StreamWriter out;
  if (options.basedOn.empty())
    out.Header();
  else
    out.Header(std::string(1, engine::kOverlayMark) + options.basedOn);
  out.Signature();
  out.ShortString("TImageListCollectionComponent");
  out.ShortString(options.rootName);
  out.PropertyName("List");
  out.Byte(vaCollection);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ArchiveItem& item = items[i];
    // The integer is the item's position in the list, counted from 0, and stands before the item's
    // opening vaList.
    if (options.orderIntegers) out.IntegerValue(static_cast<std::int32_t>(i));
    out.Byte(vaList);
    out.PropertyName("Name");
    out.StringValue(item.name);
    // The property is left out only for an empty graphic of the default class. An empty graphic of
    // another class still writes its class name, and "TBitmap" a zero count after it.
    if (!item.graphic.empty() || item.graphicClass != "TPNGObject") {
      out.PropertyName("Picture.Data");
      out.BinaryValue(PictureData(item.graphicClass, item.graphic));
    }
    if (item.tileWidth) {
      out.PropertyName("TileWidth");
      out.IntegerValue(*item.tileWidth);
    }
    if (item.tileHeight) {
      out.PropertyName("TileHeight");
      out.IntegerValue(*item.tileHeight);
    }
    if (item.transparentKey) {
      out.PropertyName("Transparent");
      out.BoolValue(true);
      out.PropertyName("TransparentColor");
      out.IdentValue("clFuchsia");
    }
    out.Byte(vaNull);  // end of the item
  }
  out.Byte(vaNull);  // end of the collection
  out.Byte(vaNull);  // end of the root's properties
  out.Byte(vaNull);  // no child components
  // Must follow the last byte written, or the size would fall short, and precede Take, which moves
  // the buffer out.
  out.FinishHeader();
  return out.Take();
}

}  // namespace oil
