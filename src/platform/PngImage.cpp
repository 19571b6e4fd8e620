// PNG files through libpng, both ways: the decoder (errors come back through setjmp, never as a
// crash) and the encoder of screenshots and test scenes.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/ImageCodecs.h"

namespace platform {

namespace imaging {

namespace {

// Reads a big-endian number on a machine of either byte order: 00 00 03 20 gives 800. Each byte is
// widened before the shift, because a first byte of 0x80 or more would not fit a signed int after
// moving up 24 bits.
std::uint32_t Be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Serves libpng both as the read pointer and as the error pointer, so it must outlive the read
// struct. `position` stays at or below `size`; `error` may be null.
struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
  std::string* error;
};

// Compares with what is left instead of adding to `position`, so a huge count cannot wrap around.
// png_error does not return, so the copy runs only when the bytes are there.
void PngRead(png_structp png, png_bytep target, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->position) png_error(png, "PNG data truncated");
  std::memcpy(target, source->data + source->position, count);
  source->position += count;
}

// libpng requires an error handler that does not return. The message is copied out first, then
// control lands in the setjmp of PngReadHeader or PngReadRows, which returns false.
[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  if (source && source->error) *source->error = message;
  png_longjmp(png, 1);
}

// Replaces libpng's own handler, which would print warnings to standard error.
void PngWarn(png_structp, png_const_charp) {}

struct PngInfo {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  // Bytes in a row after the conversions, not as stored in the file.
  png_size_t rowBytes = 0;
};

// The two functions below hold only plain data, so leaving them through longjmp is safe.
bool PngReadHeader(png_structp png, png_infop info, PngInfo& result) {
  // The jump target holds only while this function is running, so PngReadRows has to set its own.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &result.width, &result.height, &bitDepth, &colorType, &interlace, nullptr,
               nullptr);
  // Still the file's own row size, as no conversion is set yet; the sum below adds one filter byte
  // per row. A 1000x1000 picture with 4-byte pixels makes 4001000 raw bytes, so a source of 3784
  // bytes is refused and one of 3785 passes.
  const png_size_t sourceRowBytes = png_get_rowbytes(png, info);
  const auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Deflate packs at most about 1032 bytes into one; a header promising more rows than the
  // compressed data could hold is damaged, and would only make us allocate for nothing.
  const std::uint64_t rawBytes = static_cast<std::uint64_t>(result.height) * (sourceRowBytes + 1);
  if (rawBytes > static_cast<std::uint64_t>(source->size) * 1040 + 65536)
    png_error(png, "PNG size exceeds its data");

  // Turns palette pixels into RGB, short grey samples into 8 bits and a tRNS chunk into an alpha
  // channel.
  png_set_expand(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Only a picture with neither alpha nor tRNS still lacks a fourth byte; 0xFF makes it opaque.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow all the conversion requests: only now does `info` describe the converted rows,
  // whose size is read next.
  png_read_update_info(png, info);
  result.rowBytes = png_get_rowbytes(png, info);
  // The caller provides four bytes per pixel, so a different row size must not reach PngReadRows.
  if (result.rowBytes != static_cast<png_size_t>(result.width) * 4)
    png_error(png, "unexpected PNG pixel layout");
  return true;
}

bool PngReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end of the file's chunks, so data cut off after the last pixel row still
  // counts as a failure.
  png_read_end(png, info);
  return true;
}

}  // namespace

// `prepare` receives the size, sets `pitch` in 32-bit words rather than bytes, and returns the
// first texel, or null to give up. The rows are written straight into its memory, which may be
// partly filled when the result is false.
bool DecodePngRows(const std::uint8_t* data, std::size_t size, std::string* error,
                   const RowsFor& prepare) {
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
  // A header beyond these limits fails inside png_read_info, before `prepare` is asked for memory.
  png_set_user_limits(png, kMaxDimension, kMaxDimension);
  // Pictures need none of the ancillary chunks below; a damaged one could make libpng allocate
  // and clear large tables for nothing.
  static const png_byte kSkipped[] = "sPLT\0iCCP\0zTXt\0iTXt\0tEXt\0eXIf\0hIST\0";
  // The list holds names of four letters, each closed by a zero; the count must match it. tRNS has
  // to stay out of it, since transparency is read from there.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 7);
  png_set_chunk_malloc_max(png, 1 << 20);

  bool ok = false;
  PngInfo header;
  if (PngReadHeader(png, info, header)) {
    std::size_t pitch = 0;
    std::uint32_t* first = nullptr;
    // Kept here rather than in PngReadRows, where a longjmp would skip the vector's destructor.
    std::vector<png_bytep> rows;
    // Caught here so that control still reaches png_destroy_read_struct.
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

// Decodes into a local picture and moves it over only on success, so a failure leaves `out` as it
// was. The pitch equals the width: rows follow one another without gaps.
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

// Looks at the first 24 bytes only, so success does not promise that the pixels will decode.
// `width` and `height` are set only on success.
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

}  // namespace imaging

namespace {

using imaging::PngWarn;

void PngWrite(png_structp png, png_bytep data, png_size_t count) {
  auto* sink = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  sink->insert(sink->end(), data, data + count);
}

void PngFlush(png_structp) {}

// Drops the message: EncodePng reports failure by its result alone.
[[noreturn]] void PngWriteFail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool PngWriteRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                  png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Write conversions are set after png_write_info. The texels lie in memory as B, G, R, A, while
  // the file stores R, G, B, A.
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(const Pixels& pixels, std::vector<std::uint8_t>& file) {
  // The row pointers below are worked out from width and height alone, so the texel count must
  // match them exactly.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.texels.size() != static_cast<std::size_t>(pixels.width) * pixels.height)
    return false;
  // A refused picture leaves `file` untouched, but a failure inside libpng can leave part of a PNG
  // in it.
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
    // libpng takes non-const rows, hence the cast below, but swaps the colours in its own row
    // buffer, not in `pixels`.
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
  // Encoding comes before fopen, so a picture that cannot be encoded does not empty an existing
  // file.
  if (!EncodePng(pixels, file)) return false;
  std::FILE* out = std::fopen(hostPath.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Buffered bytes may reach the disk only now, so a full disk can first show here.
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

}  // namespace platform
