// Picture objects and their decoders: PNG through libpng (errors come back through setjmp, never
// as a crash), BMP through our own reader with every offset checked against the file size, and
// the D3DX-style colour key that turns one opaque colour into transparent black.
#include "platform/Image.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <utility>

#include "platform/FileRead.h"

namespace platform {

namespace {

// Neither decoder accepts pictures wider or taller than this; no texture of the game comes near.
constexpr std::uint32_t kMaxDimension = 16384;

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint32_t Be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void ApplyColorKey(Pixels& pixels, std::uint32_t colorKey) {
  if (colorKey == 0) return;
  for (auto& texel : pixels.texels)
    if (texel == colorKey) texel = 0;
}

// ---------------------------------------------------------------------------------------------
// BMP

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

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
    if (headerSize < 40 + 4 * maskCount) {
      if (afterHeader + 4 * maskCount > size) {
        SetError(error, "BMP bit masks truncated");
        return false;
      }
      afterHeader += 4 * maskCount;
    }
    for (std::size_t i = 0; i < maskCount; ++i) layout.masks[i] = Le32(data + maskOffset + 4 * i);
    if (maskCount == 3 && headerSize >= 56) layout.masks[3] = Le32(data + maskOffset + 12);
  } else if (layout.bitCount == 16) {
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
    if (layout.paletteEntries == 0 || layout.paletteEntries > maxEntries)
      layout.paletteEntries = maxEntries;
    layout.paletteOffset = afterHeader;
    const std::size_t paletteBytes =
        static_cast<std::size_t>(layout.paletteEntries) * layout.paletteEntrySize;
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
  layout.pixelOffset = pixelOffset == 0 ? afterHeader : pixelOffset;
  layout.rowStride = ((static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
  if (layout.pixelOffset > size || (size - layout.pixelOffset) / layout.rowStride < layout.height) {
    SetError(error, "BMP pixel data truncated");
    return false;
  }
  return true;
}

struct MaskChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
};

MaskChannel MakeChannel(std::uint32_t mask) {
  MaskChannel channel;
  if (mask == 0) return channel;
  channel.mask = mask;
  channel.shift = std::countr_zero(mask);
  channel.max = mask >> channel.shift;
  return channel;
}

std::uint32_t Extract(const MaskChannel& channel, std::uint32_t value) {
  // A channel without mask bits (a damaged or unusual file) reads as 0.
  if (channel.mask == 0) return 0;
  const std::uint32_t raw = (value & channel.mask) >> channel.shift;
  if (channel.max == 255) return raw;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(raw) * 255 + channel.max / 2) /
                                    channel.max);
}

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Pixels& out, std::string* error) {
  BmpLayout layout;
  if (!ParseBmp(data, size, layout, error)) return false;

  std::uint32_t palette[256];
  std::fill(std::begin(palette), std::end(palette), 0xFF000000u);
  for (std::uint32_t i = 0; i < layout.paletteEntries; ++i) {
    const std::uint8_t* entry = data + layout.paletteOffset + i * layout.paletteEntrySize;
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
    const std::uint32_t sourceRow = layout.topDown ? y : layout.height - 1 - y;
    const std::uint8_t* row = data + layout.pixelOffset + sourceRow * layout.rowStride;
    std::uint32_t* target = out.texels.data() + static_cast<std::size_t>(y) * layout.width;
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      switch (layout.bitCount) {
        case 1:
          target[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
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
          const std::uint32_t value = layout.bitCount == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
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

// ---------------------------------------------------------------------------------------------
// PNG

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
  std::string* error;
};

void PngRead(png_structp png, png_bytep target, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->position) png_error(png, "PNG data truncated");
  std::memcpy(target, source->data + source->position, count);
  source->position += count;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  if (source && source->error) *source->error = message;
  png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

struct PngInfo {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_size_t rowBytes = 0;
};

// The two functions below hold only plain data, so leaving them through longjmp is safe.
bool PngReadHeader(png_structp png, png_infop info, PngInfo& result) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &result.width, &result.height, &bitDepth, &colorType, &interlace, nullptr,
               nullptr);
  const png_size_t sourceRowBytes = png_get_rowbytes(png, info);
  const auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Deflate packs at most about 1032 bytes into one; a header promising more rows than the
  // compressed data could hold is damaged, and would only make us allocate for nothing.
  const std::uint64_t rawBytes = static_cast<std::uint64_t>(result.height) * (sourceRowBytes + 1);
  if (rawBytes > static_cast<std::uint64_t>(source->size) * 1040 + 65536)
    png_error(png, "PNG size exceeds its data");

  png_set_expand(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  result.rowBytes = png_get_rowbytes(png, info);
  if (result.rowBytes != static_cast<png_size_t>(result.width) * 4)
    png_error(png, "unexpected PNG pixel layout");
  return true;
}

bool PngReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// Decodes a PNG file into rows that `prepare(width, height, pitch)` provides once the header is
// read: it returns the first row (or null) and sets the distance between rows in texels.
template <class Prepare>
bool DecodePngRows(const std::uint8_t* data, std::size_t size, std::string* error,
                   Prepare prepare) {
  if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0) {
    SetError(error, "not a PNG file");
    return false;
  }
  PngSource source{data, size, 0, error};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngFail, PngWarn);
  if (!png) {
    SetError(error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError(error, "out of memory");
    return false;
  }
  png_set_read_fn(png, &source, PngRead);
  png_set_user_limits(png, kMaxDimension, kMaxDimension);

  bool ok = false;
  PngInfo header;
  if (PngReadHeader(png, info, header)) {
    std::size_t pitch = 0;
    std::uint32_t* first = nullptr;
    std::vector<png_bytep> rows;
    try {
      first = prepare(static_cast<int>(header.width), static_cast<int>(header.height), pitch);
      rows.resize(header.height);
    } catch (const std::bad_alloc&) {
      first = nullptr;
    }
    if (!first) {
      SetError(error, "out of memory");
    } else {
      for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(first + y * pitch);
      if (PngReadRows(png, info, rows.data())) {
        // libpng wrote B, G, R, A bytes: native words 0xAARRGGBB on little-endian machines.
        if constexpr (std::endian::native == std::endian::big)
          for (png_uint_32 y = 0; y < header.height; ++y)
            for (png_uint_32 x = 0; x < header.width; ++x)
              first[y * pitch + x] = __builtin_bswap32(first[y * pitch + x]);
        ok = true;
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, Pixels& out, std::string* error) {
  Pixels pixels;
  const bool ok = DecodePngRows(data, size, error, [&](int width, int height, std::size_t& pitch) {
    pixels.width = width;
    pixels.height = height;
    pixels.texels.resize(static_cast<std::size_t>(width) * height);
    pitch = static_cast<std::size_t>(width);
    return pixels.texels.data();
  });
  if (ok) out = std::move(pixels);
  return ok;
}

int NextPowerOfTwo(int value) {
  int result = 1;
  while (result < value) result *= 2;
  return result;
}

Canvas EmptyCanvas(int pictureWidth, int pictureHeight) {
  Canvas canvas;
  canvas.pictureWidth = pictureWidth;
  canvas.pictureHeight = pictureHeight;
  canvas.width = NextPowerOfTwo(pictureWidth);
  canvas.height = NextPowerOfTwo(pictureHeight);
  canvas.texels = ZeroedBlock(static_cast<std::size_t>(canvas.width) * canvas.height * 4);
  return canvas;
}

void ApplyColorKey(Canvas& canvas, std::uint32_t colorKey) {
  if (colorKey == 0) return;
  for (int y = 0; y < canvas.pictureHeight; ++y) {
    std::uint32_t* row = canvas.Row(y);
    for (int x = 0; x < canvas.pictureWidth; ++x)
      if (row[x] == colorKey) row[x] = 0;
  }
}

void CopyPictureArea(const Canvas& canvas, Pixels& out) {
  Pixels pixels;
  pixels.width = canvas.pictureWidth;
  pixels.height = canvas.pictureHeight;
  pixels.texels.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(pixels.texels.data() + static_cast<std::size_t>(y) * pixels.width, canvas.Row(y),
                static_cast<std::size_t>(pixels.width) * 4);
  out = std::move(pixels);
}

Canvas CopyCanvas(const Canvas& canvas) {
  Canvas copy = EmptyCanvas(canvas.pictureWidth, canvas.pictureHeight);
  for (int y = 0; y < canvas.pictureHeight; ++y)
    std::memcpy(copy.Row(y), canvas.Row(y), static_cast<std::size_t>(canvas.pictureWidth) * 4);
  return copy;
}

bool ReadPngSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                 std::string* error) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (size < 8 + 8 + 8 || std::memcmp(data, kPngSignature, 8) != 0 ||
      std::memcmp(data + 12, "IHDR", 4) != 0) {
    SetError(error, "not a PNG file");
    return false;
  }
  const std::uint32_t w = Be32(data + 16);
  const std::uint32_t h = Be32(data + 20);
  if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) {
    SetError(error, "bad PNG dimensions");
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool HasExtension(const std::string& path, const char* extension) {
  const std::size_t length = std::strlen(extension);
  if (path.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = path[path.size() - length + i];
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Picture

bool Picture::Assign(PictureFormat format, std::vector<std::uint8_t> bytes, std::string* error) {
  Clear();
  int width = 0;
  int height = 0;
  if (format == PictureFormat::Bitmap) {
    BmpLayout layout;
    if (!ParseBmp(bytes.data(), bytes.size(), layout, error)) return false;
    width = static_cast<int>(layout.width);
    height = static_cast<int>(layout.height);
  } else if (format == PictureFormat::Png) {
    if (!ReadPngSize(bytes.data(), bytes.size(), width, height, error)) return false;
  } else {
    SetError(error, "no picture format");
    return false;
  }
  format_ = format;
  bytes_ = std::move(bytes);
  width_ = width;
  height_ = height;
  return true;
}

bool Picture::LoadFromFile(const std::string& hostPath, std::string* error) {
  PictureFormat format = PictureFormat::None;
  if (HasExtension(hostPath, ".bmp"))
    format = PictureFormat::Bitmap;
  else if (HasExtension(hostPath, ".png"))
    format = PictureFormat::Png;
  else {
    SetError(error, "unknown picture file extension");
    return false;
  }
  std::vector<std::uint8_t> bytes;
  int readError = 0;
  if (!ReadRegularFile(hostPath, bytes, readError)) {
    SetError(error, readError == EIO ? "cannot read picture file" : "cannot open picture file");
    return false;
  }
  return Assign(format, std::move(bytes), error);
}

void Picture::Clear() {
  format_ = PictureFormat::None;
  bytes_.clear();
  bytes_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  decoded_.reset();
}

void Picture::KeepDecoded(Canvas canvas) {
  decoded_ = std::make_shared<Canvas>(std::move(canvas));
}

// ---------------------------------------------------------------------------------------------
// Zeroed blocks and canvases

ZeroedBlock::ZeroedBlock(std::size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
  // calloc hands out fresh zero pages for large blocks without writing them, and reuses freed
  // memory otherwise (clearing it then, which is cheaper than faulting in new pages).
  data_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  if (!data_) throw std::bad_alloc();
}

ZeroedBlock::~ZeroedBlock() {
  std::free(data_);
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

Canvas MakeCanvas(const Pixels& pixels) {
  Canvas canvas = EmptyCanvas(pixels.width, pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(canvas.Row(y), pixels.texels.data() + static_cast<std::size_t>(y) * pixels.width,
                static_cast<std::size_t>(pixels.width) * 4);
  return canvas;
}

// ---------------------------------------------------------------------------------------------
// Decoding and writing

bool DecodePicture(const std::uint8_t* data, std::size_t size, PictureFormat format, Pixels& out,
                   std::string* error, std::uint32_t colorKey) {
  if (!data && size > 0) {
    SetError(error, "no picture data");
    return false;
  }
  bool ok = false;
  if (format == PictureFormat::Bitmap)
    ok = DecodeBmp(data, size, out, error);
  else if (format == PictureFormat::Png)
    ok = DecodePng(data, size, out, error);
  else
    SetError(error, "no picture");
  if (ok) ApplyColorKey(out, colorKey);
  return ok;
}

bool DecodePicture(const Picture& picture, Pixels& out, std::string* error,
                   std::uint32_t colorKey) {
  if (picture.decoded_) {
    CopyPictureArea(*picture.decoded_, out);
    picture.decoded_.reset();
    ApplyColorKey(out, colorKey);
    return true;
  }
  return DecodePicture(picture.Bytes().data(), picture.Bytes().size(), picture.Format(), out, error,
                       colorKey);
}

bool DecodeToCanvas(const std::uint8_t* data, std::size_t size, PictureFormat format, Canvas& out,
                    std::string* error, std::uint32_t colorKey) {
  if (!data && size > 0) {
    SetError(error, "no picture data");
    return false;
  }
  if (format == PictureFormat::Png) {
    Canvas canvas;
    const bool ok =
        DecodePngRows(data, size, error, [&](int width, int height, std::size_t& pitch) {
          canvas = EmptyCanvas(width, height);
          pitch = static_cast<std::size_t>(canvas.width);
          return canvas.Row(0);
        });
    if (!ok) return false;
    ApplyColorKey(canvas, colorKey);
    out = std::move(canvas);
    return true;
  }
  Pixels pixels;
  if (!DecodePicture(data, size, format, pixels, error, colorKey)) return false;
  try {
    out = MakeCanvas(pixels);
  } catch (const std::bad_alloc&) {
    SetError(error, "out of memory");
    return false;
  }
  return true;
}

bool DecodeToCanvas(const Picture& picture, Canvas& out, std::string* error,
                    std::uint32_t colorKey) {
  if (picture.decoded_) {
    // A copy of the picture may share the canvas; only the last holder may take it.
    try {
      if (picture.decoded_.use_count() == 1)
        out = std::move(*picture.decoded_);
      else
        out = CopyCanvas(*picture.decoded_);
    } catch (const std::bad_alloc&) {
      SetError(error, "out of memory");
      return false;
    }
    picture.decoded_.reset();
    ApplyColorKey(out, colorKey);
    return true;
  }
  return DecodeToCanvas(picture.Bytes().data(), picture.Bytes().size(), picture.Format(), out,
                        error, colorKey);
}

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t count) {
  auto* sink = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  sink->insert(sink->end(), data, data + count);
}

void PngFlush(png_structp) {}

[[noreturn]] void PngWriteFail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool PngWriteRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                  png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(const Pixels& pixels, std::vector<std::uint8_t>& file) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.texels.size() != static_cast<std::size_t>(pixels.width) * pixels.height)
    return false;
  file.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteFail, PngWarn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info) {
    png_set_write_fn(png, &file, PngWrite, PngFlush);
    std::vector<std::uint32_t> copy;
    const std::uint32_t* source = pixels.texels.data();
    if constexpr (std::endian::native == std::endian::big) {
      copy = pixels.texels;
      for (auto& texel : copy) texel = __builtin_bswap32(texel);
      source = copy.data();
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y)
      rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(
          const_cast<std::uint32_t*>(source + static_cast<std::size_t>(y) * pixels.width));
    ok = PngWriteRows(png, info, static_cast<png_uint_32>(pixels.width),
                      static_cast<png_uint_32>(pixels.height), rows.data());
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

bool WritePng(const std::string& hostPath, const Pixels& pixels) {
  std::vector<std::uint8_t> file;
  if (!EncodePng(pixels, file)) return false;
  std::FILE* out = std::fopen(hostPath.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

}  // namespace platform
