// Writer of image archives (.oil): the resource-style header, the component stream and the
// collection of image items with their pictures, in the form the game's reader accepts.
// StreamWriter holds the primitives so that tests can also build damaged or unusual archives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/VornelImageListArchive.h"

namespace oil {

// Value-type bytes of the component stream, as the reader knows them.
using ValueType = engine::ValueType;
using enum engine::ValueType;

class StreamWriter {
 public:
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }
  std::size_t Size() const { return bytes_.size(); }

  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void Word(std::uint16_t value);
  void Dword(std::uint32_t value);
  void Raw(const void* data, std::size_t size);
  void Raw(std::string_view text) { Raw(text.data(), text.size()); }
  void Raw(const std::vector<std::uint8_t>& data) { Raw(data.data(), data.size()); }
  // Length byte + text (at most 255 bytes; longer text is an error of the caller).
  void ShortString(std::string_view text);

  // FF 0A 00, a resource name ended by zero, flags and the size of everything after the
  // header; the size is patched by FinishHeader once the stream is complete.
  void Header(std::string_view resourceName = "TIMAGELISTCOLLECTIONCOMPONENT");
  void FinishHeader();
  void Signature() { Raw("TPF0"); }

  // Typed values.
  void IntegerValue(std::int32_t value);  // the smallest of $02, $03, $04
  void Int8Value(std::int8_t value);
  void Int16Value(std::int16_t value);
  void Int32Value(std::int32_t value);
  void StringValue(std::string_view text);      // $06, or $0C beyond 255 bytes
  void LongStringValue(std::string_view text);  // $0C
  void WideStringValue(std::u16string_view text);
  void Utf8StringValue(std::string_view utf8);
  void IdentValue(std::string_view ident);
  void BoolValue(bool value) { Byte(value ? vaTrue : vaFalse); }
  void BinaryValue(const std::vector<std::uint8_t>& data);

  void PropertyName(std::string_view name) { ShortString(name); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t sizeField_ = 0;
  bool hasHeader_ = false;
};

// The payload of "Picture.Data": graphic class name, then (for "TBitmap") a 32-bit byte count,
// then the graphic file.
std::vector<std::uint8_t> PictureData(std::string_view graphicClass,
                                      const std::vector<std::uint8_t>& file);

struct ArchiveItem {
  std::string name;  // Windows-1251
  std::string graphicClass = "TPNGObject";
  std::vector<std::uint8_t> graphic;  // PNG or BMP file; empty writes no picture property
  std::optional<int> tileWidth;
  std::optional<int> tileHeight;
  bool transparentKey = false;  // Transparent = True, TransparentColor = clFuchsia
};

struct ArchiveOptions {
  bool orderIntegers = false;  // an order integer before each item, as some writers store
  std::string rootName;        // the root component's name
  // The archive this one only adds to and replaces items of ("..\\data.oil", from this
  // archive's folder; engine::kOverlayMark before it in the header's resource name).
  std::string basedOn;
};

std::vector<std::uint8_t> WriteArchive(const std::vector<ArchiveItem>& items,
                                       const ArchiveOptions& options = {});

}  // namespace oil
