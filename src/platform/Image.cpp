// Picture objects and the choice of decoder by format, with the D3DX-style colour key that turns
// one opaque colour into transparent black. Each format has its own file.
#include "platform/Image.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/FileRead.h"
#include "platform/ImageCodecs.h"

namespace platform {

using namespace imaging;

namespace {

// Only the path's characters are lowered, so `extension` must be given in lower case with its dot:
// "A.PNG" matches ".png".
bool HasExtension(const std::string& path, const char* extension) {
  const std::size_t length = std::strlen(extension);
  if (path.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    // The cast matters where char is signed: a byte above 127 in a file name would reach tolower
    // as a negative number, which is undefined.
    const char c = path[path.size() - length + i];
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) return false;
  }
  return true;
}

// Pictures decoded before, by their file bytes, while the process asks for it.
struct Recalled {
  PictureFormat format;
  // The whole file is kept because the map's key is only a hash; a match is settled by comparing
  // these bytes.
  std::vector<std::uint8_t> bytes;
  // The picture before any colour key, so one entry serves requests with different keys.
  Canvas canvas;
};

// The mutex guards both the switch and the map.
struct PictureMemory {
  std::mutex mutex;
  bool on = false;
  // A multimap, since different files can share a hash and must both be kept.
  std::unordered_multimap<std::size_t, Recalled> pictures;
};

PictureMemory& Memory() {
  static PictureMemory memory;
  return memory;
}

std::size_t KeyOf(const std::uint8_t* data, std::size_t size) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Leaves `out` untouched when it returns false, and the caller then decodes.
bool RecalledPicture(const std::uint8_t* data, std::size_t size, PictureFormat format,
                     Canvas& out) {
  PictureMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  if (!memory.on) return false;
  auto [first, last] = memory.pictures.equal_range(KeyOf(data, size));
  for (auto it = first; it != last; ++it) {
    const Recalled& known = it->second;
    // The sizes are compared first, so std::equal cannot run past the end of `data`.
    if (known.format == format && known.bytes.size() == size &&
        std::equal(known.bytes.begin(), known.bytes.end(), data)) {
      // The memory's texels are shared, not copied: a reader that writes makes its own.
      out = ShareCanvas(known.canvas);
      return true;
    }
  }
  return false;
}

void RememberPicture(const std::uint8_t* data, std::size_t size, PictureFormat format,
                     const Canvas& canvas) {
  PictureMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  // Asked again here because the lock is not held while decoding: the memory may have been
  // switched off since the lookup.
  if (!memory.on) return;
  // The file bytes are copied, as `data` belongs to the caller, but the texels are shared with the
  // caller's canvas.
  memory.pictures.emplace(KeyOf(data, size),
                          Recalled{format, {data, data + size}, ShareCanvas(canvas)});
}

}  // namespace

void RememberDecodedPictures(bool on) {
  PictureMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  memory.on = on;
  if (!on) memory.pictures.clear();
}

// ---------------------------------------------------------------------------------------------
// Picture

bool Picture::Assign(PictureFormat format, std::vector<std::uint8_t> bytes, std::string* error) {
  // Clearing first leaves the picture empty on each failure below, and drops a canvas kept for the
  // former bytes.
  Clear();
  int width = 0;
  int height = 0;
  if (format == PictureFormat::Bitmap) {
    if (!ReadBmpSize(bytes.data(), bytes.size(), width, height, error)) return false;
  } else if (format == PictureFormat::Png) {
    if (!ReadPngSize(bytes.data(), bytes.size(), width, height, error)) return false;
  } else {
    SetError(error, "no picture format");
    return false;
  }
  // Only the header has been checked by now; damage further into the file shows up when it is
  // decoded.
  format_ = format;
  bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  width_ = width;
  height_ = height;
  return true;
}

// The extension alone picks the format. A failure before Assign is reached leaves the former
// picture in place.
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

// Lets go of this picture's hold only; copies of it keep the shared bytes and canvas.
void Picture::Clear() {
  format_ = PictureFormat::None;
  bytes_.reset();
  width_ = 0;
  height_ = 0;
  decoded_.reset();
}

const std::vector<std::uint8_t>& Picture::Bytes() const {
  static const std::vector<std::uint8_t> kNone;
  return bytes_ ? *bytes_ : kNone;
}

// Call it after Assign, which would drop the canvas, and hand it over without a colour key, which
// is applied when the canvas is taken.
void Picture::KeepDecoded(Canvas canvas) {
  decoded_ = std::make_shared<Canvas>(std::move(canvas));
}

// ---------------------------------------------------------------------------------------------
// Decoding

bool DecodePicture(const std::uint8_t* data, std::size_t size, PictureFormat format, Pixels& out,
                   std::string* error, std::uint32_t colorKey) {
  // Null with size 0 goes on to the decoder, since an empty vector's data() may be null.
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
    // The kept canvas serves one request, even through a const picture; the next one decodes the
    // file bytes.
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
    // Decoding fills a local canvas, so a failed PNG leaves `out` as it was.
    Canvas canvas;
    try {
      if (!RecalledPicture(data, size, format, canvas)) {
        const bool ok =
            DecodePngRows(data, size, error, [&](int width, int height, std::size_t& pitch) {
              canvas = EmptyCanvas(width, height);
              // The pitch is the canvas's width, not the picture's: a picture 100 texels wide sits
              // in a canvas of 128, so row 2 starts at texel 256.
              pitch = static_cast<std::size_t>(canvas.width);
              return canvas.Row(0);
            });
        if (!ok) return false;
        // Must come before the colour key, or the remembered texels would carry this caller's key.
        RememberPicture(data, size, format, canvas);
      }
      // The texels may now be shared with the memory, so keying may first copy them; that
      // allocation can throw, hence its place inside the try.
      ApplyColorKey(canvas, colorKey);
    } catch (const std::bad_alloc&) {
      SetError(error, "out of memory");
      return false;
    }
    out = std::move(canvas);
    return true;
  }
  Pixels pixels;
  // This call has already applied the colour key, so the canvas made from the pixels needs no
  // second pass.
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
        out = ShareCanvas(*picture.decoded_);
      // Dropped before keying, so if the key's copy runs out of memory, the next call decodes from
      // the file bytes.
      picture.decoded_.reset();
      ApplyColorKey(out, colorKey);
    } catch (const std::bad_alloc&) {
      SetError(error, "out of memory");
      return false;
    }
    return true;
  }
  return DecodeToCanvas(picture.Bytes().data(), picture.Bytes().size(), picture.Format(), out,
                        error, colorKey);
}

}  // namespace platform
