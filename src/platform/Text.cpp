// Fonts: fontconfig chooses, FreeType rasterises. Needs libfontconfig and libfreetype.
#include "platform/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "platform/Report.h"

namespace platform {

// Turns lines of Windows-1251 bytes into 8-bit coverage. Font::Open answers from a shared cache or
// asks fontconfig for an ordered chain of faces; the first one FreeType can open sets the cell's
// metrics, and the rest stay closed until a character needs them. Each glyph is rasterised on
// first use and kept with its font, so measuring and drawing use the same advances. The cache, the
// configuration and the FreeType library live in one TextSystem, filled on demand and emptied by
// ShutdownText.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits, so two large ints cannot overflow before the division brings
  // the result down again.
  const long long product = static_cast<long long>(number) * numerator;
  long long quotient = product / denominator;
  const long long remainder = product % denominator;
  // Division truncates towards zero, so a remainder of half the denominator or more moves the
  // quotient one step outwards: 7 * 1 / 2 gives 3 remainder 1, hence 4. The direction comes from
  // the operands' signs because the quotient may be 0: -1 * 1 / 2 must become -1.
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(denominator))) {
    quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
  }
  // INT_MIN is refused as well, which keeps every accepted result negatable. A true quotient of -1
  // looks the same as the error value.
  if (quotient > INT_MAX || quotient < -INT_MAX) return -1;
  return static_cast<int>(quotient);
}

// Negative sizes count as 0, and the old contents are cleared even when the size stays the same.
void CoverageBitmap::Resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  data.assign(static_cast<std::size_t>(width) * height, 0);
}

// The right and bottom edges are exclusive. Clipping to the bitmap lets callers pass cells that
// hang partly outside it.
void CoverageBitmap::Fill(int left, int top, int right, int bottom, std::uint8_t value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  for (int y = top; y < bottom; ++y) {
    std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(y) * width + left,
                std::max(right - left, 0), value);
  }
}

namespace {

// Without a height GDI picks its default: 12 points.
constexpr int kDefaultPixelSize = 16;
// Heights beyond this (a damaged setting) are taken as this: far above any text on an 800x600
// field, and a glyph bitmap still of a sane size.
constexpr int kLargestPixelSize = 1024;
// Fonts kept open beyond those in use.
constexpr std::size_t kCachedFonts = 48;

using FontKey = std::tuple<std::string, int, int, bool>;

// `fonts` and `lastUse` share their keys, and entries are added and removed in step. `config` is
// owned here as a raw pointer and freed by ShutdownText, while `library` is shared with every open
// Font.
struct TextSystem {
  std::shared_ptr<FT_LibraryRec_> library;
  FcConfig* config = nullptr;
  // Kept apart from `config` so that a load that ended in null is remembered too and not repeated
  // on each call.
  bool configLoaded = false;
  std::string explicitFile;
  std::string activeFile;
  std::map<FontKey, std::shared_ptr<Font>> fonts;
  // Counts requests, not time: a larger stamp in `lastUse` means the font was asked for more
  // recently.
  std::uint64_t useCounter = 0;
  std::map<FontKey, std::uint64_t> lastUse;
};

TextSystem& System() {
  static TextSystem system;
  return system;
}

bool RegularFileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The caller owns the result. FcConfigBuildFonts is needed because a freshly parsed configuration
// has not scanned its font folders yet; a failure in either step frees the half-built object.
FcConfig* LoadConfigFile(const std::string& path) {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

FcConfig* Config() {
  TextSystem& system = System();
  if (system.configLoaded) return system.config;
  // Set before the attempt, so the outcome, good or bad, stands until ShutdownText clears it, and
  // the reports below appear once per load.
  system.configLoaded = true;
  const std::string file =
      system.explicitFile.empty() ? ProgramDataFolder() + "/fonts.conf" : system.explicitFile;
  if (RegularFileExists(file)) {
    system.config = LoadConfigFile(file);
    if (system.config) {
      system.activeFile = file;
      return system.config;
    }
    Report("fonts", "cannot load the font configuration " + file + "; using the system one");
  } else {
    Report("fonts", "no font configuration at " + file + "; using the system one");
  }
  // An empty name is how ActiveFontConfigFile tells that the system configuration is in use.
  system.activeFile.clear();
  system.config = FcInitLoadConfigAndFonts();
  return system.config;
}

// Created on first need. A failed start leaves the pointer null, so the next call tries again,
// unlike Config.
std::shared_ptr<FT_LibraryRec_> Library() {
  TextSystem& system = System();
  if (!system.library) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) system.library.reset(library, FT_Done_FreeType);
  }
  return system.library;
}

// Only A to Z change, whatever the locale. "Arial" and "ARIAL" therefore share a cache key, while
// Cyrillic names that differ in case get separate ones.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int RoundToInt(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

void SetFontConfigFile(const std::string& path) {
  // The shutdown comes first: it clears the loaded flag, without which Config would go on
  // returning the old configuration.
  ShutdownText();
  System().explicitFile = path;
}

std::string ActiveFontConfigFile() {
  // Forces the load, because `activeFile` is filled in only there.
  Config();
  return System().activeFile;
}

// Starts as a mere description from fontconfig; `face` stays null until OpenEntry loads the file.
// A null `charset` means the coverage is unknown and the face itself has to be asked.
struct Font::FaceEntry {
  std::string file;
  int index = 0;
  std::string family;
  FcCharSet* charset = nullptr;
  bool embolden = false;
  bool oblique = false;
  FT_Face face = nullptr;
  bool failed = false;

  // FT_Done_Face needs a live library. Font declares `library_` before `faces_`, so members are
  // destroyed in the order this requires.
  ~FaceEntry() {
    if (face) FT_Done_Face(face);
    if (charset) FcCharSetDestroy(charset);
  }
};

// Defined here rather than in the header because destroying the unique_ptrs in `faces_` needs the
// complete FaceEntry type.
Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Open(std::string_view face, int height, FontStyle style,
                                 bool antialiased, std::string* error) {
  TextSystem& system = System();
  // The height enters the key as given, before LoadFaces limits it, so two oversized heights make
  // two entries of equal size.
  const FontKey key{LowerAscii(face), height, style.Bits(), antialiased};
  // Stamped before the lookup so that a hit also counts as use; a failed load takes the stamp back
  // below.
  system.lastUse[key] = ++system.useCounter;
  if (auto found = system.fonts.find(key); found != system.fonts.end()) return found->second;

  // The constructor is private, which rules out make_shared.
  std::shared_ptr<Font> font(new Font());
  font->face_ = std::string(face);
  font->style_ = style;
  font->antialiased_ = antialiased;
  if (!font->LoadFaces(Cp1251ToUtf8(face), height, error)) {
    system.lastUse.erase(key);
    return nullptr;
  }

  // Forget the least recently asked-for fonts that nobody holds any more.
  while (system.fonts.size() >= kCachedFonts) {
    // A use count of 1 means that only the cache holds the font. The new font is not in the map
    // yet, so it cannot be chosen for removal.
    auto oldest = system.fonts.end();
    for (auto it = system.fonts.begin(); it != system.fonts.end(); ++it) {
      if (it->second.use_count() == 1 &&
          (oldest == system.fonts.end() ||
           system.lastUse[it->first] < system.lastUse[oldest->first])) {
        oldest = it;
      }
    }
    // With every cached font in use the limit gives way and the map grows past it.
    if (oldest == system.fonts.end()) break;
    // The stamp goes first, since its key is read through the iterator that the next line
    // invalidates.
    system.lastUse.erase(oldest->first);
    system.fonts.erase(oldest);
  }
  system.fonts[key] = font;
  return font;
}

// Fonts that callers still hold keep working: each has its own library reference and copies of its
// file names and character sets, so FreeType closes only when the last of them goes. The explicit
// file name survives for the next load.
void ShutdownText() {
  TextSystem& system = System();
  system.fonts.clear();
  system.lastUse.clear();
  if (system.config) FcConfigDestroy(system.config);
  system.config = nullptr;
  system.configLoaded = false;
  system.activeFile.clear();
  system.library.reset();
}

namespace {

// The face fontconfig prepared from `candidate`, when it is a scalable font file: where it is,
// what it covers, and whether it must be emboldened or slanted to give the style asked for.
std::unique_ptr<Font::FaceEntry> FaceOfMatch(FcPattern* prepared, FcPattern* candidate,
                                             FontStyle style) {
  // Strings read from a pattern belong to it, and the caller destroys `prepared` soon after, so
  // the names are copied and the character set takes its own reference.
  FcChar8* file = nullptr;
  FcBool scalable = FcFalse;
  if (FcPatternGetString(prepared, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetBool(prepared, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
    return nullptr;
  }
  auto entry = std::make_unique<Font::FaceEntry>();
  entry->file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(prepared, FC_INDEX, 0, &entry->index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(prepared, FC_FAMILY, 0, &family) == FcResultMatch) {
    entry->family = reinterpret_cast<const char*>(family);
  }
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(prepared, FC_CHARSET, 0, &charset) == FcResultMatch) {
    entry->charset = FcCharSetCopy(charset);
  }
  // The configuration's own rules may ask for emboldening, whatever the style.
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
    entry->embolden = embolden;
  }
  // Weight and slant are read from the installed face, not from the prepared pattern, which
  // configuration rules may have edited. A bold request that lands on a regular face is thickened
  // artificially; one that lands on a demibold or heavier face is left as it is.
  int weight = FC_WEIGHT_REGULAR;
  if (style.bold && FcPatternGetInteger(candidate, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      weight < FC_WEIGHT_DEMIBOLD) {
    entry->embolden = true;
  }
  // A face that states no slant counts as upright and is slanted for an italic request; a face
  // already italic or oblique is not slanted twice.
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(candidate, FC_SLANT, 0, &slant);
  entry->oblique = style.italic && slant == FC_SLANT_ROMAN;
  return entry;
}

// Every scalable face fontconfig offers for `faceUtf8` in `style`, best match first.
std::vector<std::unique_ptr<Font::FaceEntry>> MatchingFaces(FcConfig* config,
                                                            const std::string& faceUtf8,
                                                            FontStyle style, int requestedSize) {
  std::vector<std::unique_ptr<Font::FaceEntry>> faces;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceUtf8.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, requestedSize);
  // The order matters: the configuration's substitutions, which can replace the family, then
  // defaults for whatever is still unset, and only then the sort.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcTrue trims fonts that add no characters beyond those listed before them, which keeps the
  // fallback chain short.
  FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* prepared = FcFontRenderPrepare(config, pattern, set->fonts[i]);
      if (!prepared) continue;
      if (auto entry = FaceOfMatch(prepared, set->fonts[i], style)) {
        faces.push_back(std::move(entry));
      }
      FcPatternDestroy(prepared);
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  return faces;
}

}  // namespace

bool Font::LoadFaces(const std::string& faceUtf8, int height, std::string* error) {
  // Limiting comes before any negation, so even INT_MIN can have its sign flipped.
  height = std::clamp(height, -kLargestPixelSize, kLargestPixelSize);
  FcConfig* config = Config();
  library_ = Library();
  if (!config || !library_) {
    if (error) *error = "the font system cannot be started";
    return false;
  }
  // The pixel size only steers the choice among bitmap strikes; a cell height is close enough.
  const int requestedSize = height < 0 ? -height : (height > 0 ? height : kDefaultPixelSize);
  for (auto& entry : MatchingFaces(config, faceUtf8, style_, requestedSize)) {
    faces_.push_back(std::move(entry));
  }

  // The first font that opens is the chosen one; its metrics make the cell.
  while (!faces_.empty() && !OpenEntry(*faces_.front())) faces_.erase(faces_.begin());
  // What remains begins with an open face. SetMetrics, FamilyName and the missing-letter case in
  // Rasterise all rely on that.
  if (faces_.empty()) {
    if (error) *error = "no usable font for \"" + faceUtf8 + "\"";
    return false;
  }
  SetMetrics(height);
  // The front face was opened while `pixelSize_` was still 0 and so has no size yet. Faces opened
  // later get theirs in OpenEntry.
  for (auto& entry : faces_) {
    if (entry->face) FT_Set_Pixel_Sizes(entry->face, 0, static_cast<FT_UInt>(pixelSize_));
  }
  return true;
}

void Font::SetMetrics(int height) {
  FT_Face primary = faces_.front()->face;
  const int unitsPerEm = primary->units_per_EM > 0 ? primary->units_per_EM : 2048;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
  int ascentUnits = primary->ascender;
  int descentUnits = -primary->descender;
  // FreeType marks an absent OS/2 table with version 0xFFFF. The Windows ascent and descent are
  // preferred because GDI builds its cell from them.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascentUnits = os2->usWinAscent;
    descentUnits = os2->usWinDescent;
  }
  // A font with no usable metrics gets a cell of one em, four fifths of it above the baseline.
  if (ascentUnits + descentUnits <= 0) {
    ascentUnits = unitsPerEm * 4 / 5;
    descentUnits = unitsPerEm / 5;
  }
  if (height < 0) {
    pixelSize_ = -height;
  } else if (height > 0) {
    // A cell height is scaled down to an em height: 20 with 2048 units per em and 1854 + 434 units
    // of cell gives 40960 / 2288, rounded to 18.
    pixelSize_ =
        std::clamp(MulDiv(height, unitsPerEm, ascentUnits + descentUnits), 1, kLargestPixelSize);
  } else {
    pixelSize_ = kDefaultPixelSize;
  }
  const double scale = static_cast<double>(pixelSize_) / unitsPerEm;
  // Each part is rounded by itself, so the cell can miss the requested height by a pixel: 750 and
  // 250 units of 1000 at 10 pixels become 8 + 3 = 11.
  ascent_ = RoundToInt(ascentUnits * scale);
  descent_ = RoundToInt(descentUnits * scale);

  const int underlineThickness =
      std::max(1, RoundToInt(std::max<int>(primary->underline_thickness, 0) * scale));
  // Font units grow upwards from the baseline and rows grow downwards, hence the subtraction. The
  // position is the stroke's centre: ascent 16, centre -2 and thickness 1 put the top at row 18.
  const int underlineCentre = RoundToInt(primary->underline_position * scale);
  underline_ = {ascent_ - underlineCentre - underlineThickness / 2, underlineThickness};
  if (primary->underline_thickness <= 0) underline_ = {ascent_ + 1, 1};
  int strikeSize = 0, strikePosition = 0;
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    strikeSize = os2->yStrikeoutSize;
    strikePosition = os2->yStrikeoutPosition;
  } else {
    strikeSize = unitsPerEm / 20;
    strikePosition = unitsPerEm / 4;
  }
  // The OS/2 position is already the stroke's top edge, so no half thickness is taken off.
  strikeOut_ = {ascent_ - RoundToInt(strikePosition * scale),
                std::max(1, RoundToInt(strikeSize * scale))};
}

// May be called repeatedly: an open face is kept, and a failure is remembered so that a bad file
// is not read again for every character.
bool Font::OpenEntry(FaceEntry& entry) {
  if (entry.face) return true;
  if (entry.failed) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library_.get()), entry.file.c_str(), entry.index,
                  &face) != 0) {
    entry.failed = true;
    return false;
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    entry.failed = true;
    return false;
  }
  if (pixelSize_ > 0) FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize_));
  entry.face = face;
  return true;
}

Font::FaceEntry* Font::FaceFor(char32_t codePoint) {
  for (auto& entry : faces_) {
    if (entry->failed) continue;
    // The character set is checked first because it spares opening the file; the face's own
    // character map has the last word.
    if (entry->charset && !FcCharSetHasChar(entry->charset, codePoint)) continue;
    if (!OpenEntry(*entry)) continue;
    if (FT_Get_Char_Index(entry->face, codePoint) != 0) return entry.get();
  }
  return nullptr;
}

std::string Font::FamilyName() const {
  return faces_.front()->family;
}

std::string Font::FamilyOf(std::uint8_t code) {
  const char32_t codePoint = Cp1251ToCodePoint(code);
  if (codePoint < 32) return {};
  const FaceEntry* entry = FaceFor(codePoint);
  return entry ? entry->family : std::string();
}

// The slot is filled before rasterising, so a glyph that fails stays as an empty image and is not
// retried. The reference holds for as long as the Font lives.
const GlyphImage& Font::Glyph(std::uint8_t code) {
  std::unique_ptr<GlyphImage>& slot = glyphs_[code];
  if (!slot) {
    slot = std::make_unique<GlyphImage>();
    Rasterise(code, *slot);
  }
  return *slot;
}

void Font::Rasterise(std::uint8_t code, GlyphImage& out) {
  const char32_t codePoint = Cp1251ToCodePoint(code);
  if (codePoint < 32) return;  // control codes and the unassigned code: nothing at all
  FaceEntry* entry = FaceFor(codePoint);
  // Index 0 is the missing-letter glyph in any font, so it is right for the fallback branch.
  FT_UInt index = 0;
  if (entry) {
    index = FT_Get_Char_Index(entry->face, codePoint);
    out.found = true;
  } else {
    entry = faces_.front().get();  // its missing-letter glyph
  }
  FT_Face face = entry->face;
  // Embedded bitmaps are skipped because only outlines can be emboldened or slanted. The hinting
  // target matches the render mode used below.
  const FT_Int32 loadFlags =
      FT_LOAD_NO_BITMAP | (antialiased_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(face, index, loadFlags) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (entry->embolden) FT_GlyphSlot_Embolden(slot);
    if (entry->oblique) FT_GlyphSlot_Oblique(slot);
  }
  // Advances are in 64ths of a pixel, and adding 32 rounds to nearest: 570 becomes 602 >> 6 = 9.
  // It is read after emboldening, which can widen it, and before rendering, so a failed render
  // still leaves its space in the line.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
    return;
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  // FreeType measures up from the baseline to the top row; here rows count down from the cell top.
  // Ascent 16 and bitmap_top 13 give 3, and a glyph taller than the ascent gives a negative value.
  out.top = ascent_ - slot->bitmap_top;
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::uint8_t* dest = out.coverage.data() + static_cast<std::size_t>(y) * out.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Eight pixels to a byte, leftmost in the highest bit: x = 10 is byte 1, mask 0x20.
      for (int x = 0; x < out.width; ++x) dest[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Stretches fewer grey levels to the full range: with 16 greys, 5 becomes 5 * 255 / 15 = 85.
      const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
      for (int x = 0; x < out.width; ++x) {
        dest[x] = static_cast<std::uint8_t>(levels == 255 ? row[x] : row[x] * 255 / levels);
      }
    }
  }
}

int Font::TextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += Advance(static_cast<std::uint8_t>(c));
  return width;
}

void Font::Draw(CoverageBitmap& target, int x, int y, std::string_view text, bool opaque) {
  int pen = x;
  for (char c : text) {
    const GlyphImage& glyph = Glyph(static_cast<std::uint8_t>(c));
    // Cells are cleared one at a time, so ink of the previous letter that reaches into this cell
    // is wiped as well.
    if (opaque) target.Fill(pen, y, pen + glyph.advance, y + Height(), 0);
    for (int row = 0; row < glyph.height; ++row) {
      const int ty = y + glyph.top + row;
      if (ty < 0 || ty >= target.height) continue;
      for (int col = 0; col < glyph.width; ++col) {
        const int tx = pen + glyph.left + col;
        if (tx < 0 || tx >= target.width) continue;
        const int ink = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col];
        std::uint8_t& dest = target.data[static_cast<std::size_t>(ty) * target.width + tx];
        // Ink covers a share of what is still uncovered: 128 over 100 adds (128 * 155 + 127) / 255
        // = 78, giving 178. The result never drops below the old value or passes 255, so
        // overlapping letters merge.
        dest = static_cast<std::uint8_t>(dest + (ink * (255 - dest) + 127) / 255);
      }
    }
    if (style_.underline) {
      target.Fill(pen, y + underline_.top, pen + glyph.advance,
                  y + underline_.top + underline_.thickness, 255);
    }
    if (style_.strikeOut) {
      target.Fill(pen, y + strikeOut_.top, pen + glyph.advance,
                  y + strikeOut_.top + strikeOut_.thickness, 255);
    }
    pen += glyph.advance;
  }
}

}  // namespace platform
