// Image archives (.oil): a resource-style header, then a component stream whose root carries
// the collection of image items. The reader walks the stream and hands every item and property
// to a sink as soon as it is read, so whatever came before an error has already been applied.
// TImageListCollection::LoadFromFile/LoadFromStream (declared with the image list) are built on
// it; the sink here is the seam that lets the format be tested on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image.h"

namespace engine {

// Value-type bytes of the component stream (shared with the archive writer in tools/).
enum ValueType : std::uint8_t {
  vaNull = 0x00,
  vaList = 0x01,
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaString = 0x06,
  vaIdent = 0x07,
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaBinary = 0x0A,
  vaLString = 0x0C,
  vaCollection = 0x0E,
  vaWString = 0x12,
  vaUTF8String = 0x14,
};

// A malformed stream: bad header or signature, truncated data, unknown property, wrong value
// type, or a picture that does not decode.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Receives what the reader finds, in stream order. Item calls always follow a BeginItem.
// Any exception a sink throws ends the read and counts as a malformed stream.
class ArchiveSink {
 public:
  virtual ~ArchiveSink() = default;
  virtual void SetRootName(const std::string& name) = 0;
  virtual void BeginItem() = 0;
  virtual void SetName(const std::string& nameCp1251) = 0;
  // An empty picture when the item's data holds an empty bitmap or an unknown graphic class.
  virtual void SetPicture(platform::Picture picture) = 0;
  virtual void SetTileWidth(int value) = 0;
  virtual void SetTileHeight(int value) = 0;
  // A form-library colour, $00BBGGRR (or a special value such as clNone).
  virtual void SetTransparentColor(std::uint32_t color) = 0;
  virtual void SetTransparent(bool value) = 0;
  virtual void SetFilepath(const std::string& pathCp1251) = 0;
};

// An archive whose header's resource name starts with this mark holds only what it adds to, or
// replaces in, another archive, named after the mark by its path from the archive's own folder
// ("..\\data.oil"). LoadFromFile reads that one first; pictures without words are so stored
// once for every language. Names written by the form library never start with it.
inline constexpr char kOverlayMark = '+';

// The archive named in an overlay's header, or empty for any other stream.
std::string OverlayBase(const std::vector<std::uint8_t>& stream);

// Reads a whole archive into the sink. Throws ArchiveError on a malformed stream. Pictures are
// decoded as they are read (a picture that does not decode is a malformed stream), or, with
// `decodePictures` false, only their headers are checked and the decoding is left to the caller.
void ReadImageArchive(const std::vector<std::uint8_t>& stream, ArchiveSink& sink,
                      bool decodePictures = true);

// The form library's colour identifiers ("clFuchsia" -> $00FF00FF), compared without regard
// to letter case; nullopt for a name it does not know.
std::optional<std::uint32_t> ColorFromIdent(std::string_view ident);

}  // namespace engine
