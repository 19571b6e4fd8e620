// The BMP reader: 1, 4, 8, 16, 24 and 32 bits, uncompressed or with bit-field masks, bottom-up
// or top-down, every offset checked against the file size before it is read.
#include <algorithm>
#include <bit>
#include <iterator>

#include "platform/ImageCodecs.h"

namespace platform::imaging {

namespace {

// Both entry points go through ParseBmp, which checks the headers and fills a BmpLayout.
// ReadBmpSize stops there, while DecodeBmp goes on to turn each row into 32-bit texels with alpha
// in the top byte, then red, green and blue, top row first. The pixel loops do no bounds checks of
// their own: they rely on ParseBmp having shown that the palette and all rows lie inside the
// buffer. Numbers are put together byte by byte, so neither host byte order nor alignment matters.
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

// What ParseBmp learned from the headers. Both offsets count from the start of the file, and a
// zero mask means the channel is absent.
struct BmpLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool topDown = false;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::size_t paletteOffset = 0;
  std::uint32_t paletteEntries = 0;
  std::uint32_t paletteEntrySize = 4;
  std::size_t pixelOffset = 0;
  std::size_t rowStride = 0;
};

bool ParseBmp(const std::uint8_t* data, std::size_t size, BmpLayout& layout, std::string* error) {
  // 14 bytes of file header plus 12 for the smallest info header; this also keeps `size - 14`
  // below from wrapping.
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') {
    SetError(error, "not a BMP file");
    return false;
  }
  const std::uint32_t headerSize = Le32(data + 14);
  if (headerSize < 12 || headerSize > size - 14) {
    SetError(error, "BMP header truncated");
    return false;
  }
  const std::uint8_t* dib = data + 14;
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (headerSize == 12) {
    width = Le16(dib + 4);
    height = static_cast<std::int16_t>(Le16(dib + 6));
    layout.bitCount = Le16(dib + 10);
    layout.paletteEntrySize = 3;
  } else if (headerSize >= 40) {
    width = static_cast<std::int32_t>(Le32(dib + 4));
    height = static_cast<std::int32_t>(Le32(dib + 8));
    layout.bitCount = Le16(dib + 14);
    layout.compression = Le32(dib + 16);
    layout.paletteEntries = Le32(dib + 32);
  } else {
    SetError(error, "unknown BMP header");
    return false;
  }
  // Dimensions are held in 64 bits, so negating even the lowest 32-bit height cannot overflow. A
  // negative height is legal and means top-down rows.
  if (width <= 0 || height == 0 || width > kMaxDimension || height > kMaxDimension ||
      height < -static_cast<std::int64_t>(kMaxDimension)) {
    SetError(error, "bad BMP dimensions");
    return false;
  }
  layout.width = static_cast<std::uint32_t>(width);
  layout.topDown = height < 0;
  layout.height = static_cast<std::uint32_t>(height < 0 ? -height : height);

  switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      SetError(error, "unsupported BMP bit count");
      return false;
  }
  const bool bitfields =
      layout.compression == kBiBitfields || layout.compression == kBiAlphaBitfields;
  if (layout.compression != kBiRgb && !bitfields) {
    SetError(error, "compressed BMP not supported");
    return false;
  }
  if (bitfields && layout.bitCount != 16 && layout.bitCount != 32) {
    SetError(error, "bit fields need 16 or 32 bits");
    return false;
  }

  std::size_t afterHeader = 14 + static_cast<std::size_t>(headerSize);
  if (bitfields) {
    // Masks live inside the larger headers, or right after the 40-byte one.
    const std::size_t maskCount = layout.compression == kBiAlphaBitfields ? 4 : 3;
    std::size_t maskOffset = 14 + 40;
    // A header too short to contain the masks is followed by them, so they must fit in the file
    // and whatever comes next starts after them.
    if (headerSize < 40 + 4 * maskCount) {
      if (afterHeader + 4 * maskCount > size) {
        SetError(error, "BMP bit masks truncated");
        return false;
      }
      afterHeader += 4 * maskCount;
    }
    for (std::size_t i = 0; i < maskCount; ++i) layout.masks[i] = Le32(data + maskOffset + 4 * i);
    // A header of 56 bytes or more has room for a fourth mask, so alpha is taken from it even when
    // the compression value promises three.
    if (maskCount == 3 && headerSize >= 56) layout.masks[3] = Le32(data + maskOffset + 12);
  } else if (layout.bitCount == 16) {
    // Five bits per channel; the top bit belongs to no mask, and with the alpha mask left at 0 the
    // picture decodes as opaque.
    layout.masks[0] = 0x7C00;
    layout.masks[1] = 0x03E0;
    layout.masks[2] = 0x001F;
  } else if (layout.bitCount == 32) {
    // The fourth byte of a plain 32-bit bitmap is padding: such pictures are opaque.
    layout.masks[0] = 0x00FF0000;
    layout.masks[1] = 0x0000FF00;
    layout.masks[2] = 0x000000FF;
  }

  if (layout.bitCount <= 8) {
    const std::uint32_t maxEntries = 1u << layout.bitCount;
    // A count of 0 stands for the full table, and larger counts are cut to it, so DecodeBmp never
    // writes past its 256 palette slots.
    if (layout.paletteEntries == 0 || layout.paletteEntries > maxEntries)
      layout.paletteEntries = maxEntries;
    layout.paletteOffset = afterHeader;
    const std::size_t paletteBytes =
        static_cast<std::size_t>(layout.paletteEntries) * layout.paletteEntrySize;
    // The subtraction is clamped so that it cannot wrap. With 30 bytes left and 4-byte entries, 7
    // entries are kept.
    if (paletteBytes > size - std::min(size, afterHeader)) {
      // Writers may store fewer entries than the bit count allows; keep what is there.
      const std::size_t available = size > afterHeader ? size - afterHeader : 0;
      layout.paletteEntries = static_cast<std::uint32_t>(available / layout.paletteEntrySize);
    }
    afterHeader += static_cast<std::size_t>(layout.paletteEntries) * layout.paletteEntrySize;
  } else {
    layout.paletteEntries = 0;
  }

  const std::uint32_t pixelOffset = Le32(data + 10);
  // An offset of 0 means the pixels follow directly after header, masks and palette, which is why
  // afterHeader was moved along at each step.
  layout.pixelOffset = pixelOffset == 0 ? afterHeader : pixelOffset;
  // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  layout.rowStride = ((static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride avoids a product that could overflow. The stride is
  // at least 4 because the width is at least 1.
  if (layout.pixelOffset > size || (size - layout.pixelOffset) / layout.rowStride < layout.height) {
    SetError(error, "BMP pixel data truncated");
    return false;
  }
  return true;
}

// One colour channel of a masked pixel: `shift` moves its lowest bit to bit 0, and `max` is the
// largest value it can then hold.
struct MaskChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
};

// For 0x7C00 this gives shift 10 and max 31. A zero mask returns early, since its 32 trailing
// zeros would make the shift undefined.
MaskChannel MakeChannel(std::uint32_t mask) {
  MaskChannel channel;
  if (mask == 0) return channel;
  channel.mask = mask;
  channel.shift = std::countr_zero(mask);
  channel.max = mask >> channel.shift;
  return channel;
}

// Scales the channel from 0..max to 0..255, rounding to nearest: with max 31, raw 16 gives (4080 +
// 15) / 31 = 132 and raw 31 gives 255. The product is 64-bit because a mask may cover all 32 bits.
std::uint32_t Extract(const MaskChannel& channel, std::uint32_t value) {
  // A channel without mask bits (a damaged or unusual file) reads as 0.
  if (channel.mask == 0) return 0;
  const std::uint32_t raw = (value & channel.mask) >> channel.shift;
  if (channel.max == 255) return raw;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(raw) * 255 + channel.max / 2) /
                                    channel.max);
}

}  // namespace

// Runs the full header check, so a file with truncated pixel data fails here too. On failure width
// and height keep their old values.
bool ReadBmpSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                 std::string* error) {
  BmpLayout layout;
  if (!ParseBmp(data, size, layout, error)) return false;
  width = static_cast<int>(layout.width);
  height = static_cast<int>(layout.height);
  return true;
}

// `out` is not touched until ParseBmp has succeeded, so a rejected file leaves the caller's
// picture as it was.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Pixels& out, std::string* error) {
  BmpLayout layout;
  if (!ParseBmp(data, size, layout, error)) return false;

  std::uint32_t palette[256];
  // Opaque black fills every slot first, so a pixel whose index lies beyond a short palette still
  // has a defined colour.
  std::fill(std::begin(palette), std::end(palette), 0xFF000000u);
  for (std::uint32_t i = 0; i < layout.paletteEntries; ++i) {
    const std::uint8_t* entry = data + layout.paletteOffset + i * layout.paletteEntrySize;
    // Entries are stored blue, green, red; the fourth byte of 4-byte entries is ignored and alpha
    // is forced to opaque.
    palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(entry[2]) << 16) |
                 (static_cast<std::uint32_t>(entry[1]) << 8) | entry[0];
  }
  const MaskChannel red = MakeChannel(layout.masks[0]);
  const MaskChannel green = MakeChannel(layout.masks[1]);
  const MaskChannel blue = MakeChannel(layout.masks[2]);
  const MaskChannel alpha = MakeChannel(layout.masks[3]);

  out.width = static_cast<int>(layout.width);
  out.height = static_cast<int>(layout.height);
  out.texels.assign(static_cast<std::size_t>(layout.width) * layout.height, 0);

  for (std::uint32_t y = 0; y < layout.height; ++y) {
    // Bottom-up files store the last row first: with height 4, output row 0 comes from stored row
    // 3.
    const std::uint32_t sourceRow = layout.topDown ? y : layout.height - 1 - y;
    const std::uint8_t* row = data + layout.pixelOffset + sourceRow * layout.rowStride;
    std::uint32_t* target = out.texels.data() + static_cast<std::size_t>(y) * layout.width;
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      switch (layout.bitCount) {
        case 1:
          // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts by 5.
          target[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          // Even x takes the high nibble, odd x the low one.
          target[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          target[x] = palette[row[x]];
          break;
        case 24: {
          const std::uint8_t* p = row + 3 * x;
          target[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
                      (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
          break;
        }
        default: {
          // Only 16 and 32 bits get here, as ParseBmp has refused all counts without a case.
          const std::uint32_t value = layout.bitCount == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
          // Extract would give 0 for a missing alpha mask and make the whole picture transparent,
          // so that case is set to 255 here.
          const std::uint32_t a = alpha.mask ? Extract(alpha, value) : 255;
          target[x] = (a << 24) | (Extract(red, value) << 16) | (Extract(green, value) << 8) |
                      Extract(blue, value);
          break;
        }
      }
    }
  }
  return true;
}

}  // namespace platform::imaging
