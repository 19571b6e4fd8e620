// The part of fontconfig's interface the text layer calls, for the browser, which has no
// fontconfig: the choice fontconfig would make with the game's fonts.conf is made at build
// time (cmake/web/resolve_fonts.py) and read here from /fonts/fonts.table. Only the web build
// puts this folder on the include path.
#pragma once

#include <vector>

using FcChar8 = unsigned char;
using FcChar32 = unsigned int;
using FcBool = int;
inline constexpr FcBool FcFalse = 0;
inline constexpr FcBool FcTrue = 1;

// The calls declared here answer only with the first two; the others keep fontconfig's numbering.
enum FcResult { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId };
enum FcMatchKind { FcMatchPattern, FcMatchFont };

// These names are the keys of a pattern's values, compared by their text and not by address.
inline constexpr const char* FC_FAMILY = "family";
inline constexpr const char* FC_WEIGHT = "weight";
inline constexpr const char* FC_SLANT = "slant";
inline constexpr const char* FC_PIXEL_SIZE = "pixelsize";
inline constexpr const char* FC_FILE = "file";
inline constexpr const char* FC_INDEX = "index";
inline constexpr const char* FC_SCALABLE = "scalable";
inline constexpr const char* FC_CHARSET = "charset";
inline constexpr const char* FC_EMBOLDEN = "embolden";
inline constexpr int FC_WEIGHT_REGULAR = 80;
// The threshold for bold in FcFontSort: 180 and above takes the bold candidates, anything lower
// the regular ones.
inline constexpr int FC_WEIGHT_DEMIBOLD = 180;
inline constexpr int FC_WEIGHT_BOLD = 200;
// Any slant other than this one selects the italic candidates.
inline constexpr int FC_SLANT_ROMAN = 0;
inline constexpr int FC_SLANT_ITALIC = 100;

struct FcConfig;
struct FcPattern;
struct FcCharSet;
// Owns its patterns through `storage`, while `fonts` and `nfont` are fontconfig's view of the same
// array. Don't copy a set and destroy both: each would delete the same patterns.
struct FcFontSet {
  int nfont = 0;
  FcPattern** fonts = nullptr;
  std::vector<FcPattern*> storage;
};

FcConfig* FcConfigCreate();
// Gives nullptr when the table yields no font; otherwise release the result with FcConfigDestroy.
FcConfig* FcInitLoadConfigAndFonts();
FcBool FcConfigParseAndLoad(FcConfig* config, const FcChar8* file, FcBool complain);
FcBool FcConfigBuildFonts(FcConfig* config);
void FcConfigDestroy(FcConfig* config);
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* pattern);

FcPattern* FcPatternCreate();
void FcPatternDestroy(FcPattern* pattern);
FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value);
FcBool FcPatternAddInteger(FcPattern* pattern, const char* object, int value);
FcBool FcPatternAddDouble(FcPattern* pattern, const char* object, double value);
FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value);
FcResult FcPatternGetInteger(const FcPattern* pattern, const char* object, int n, int* value);
FcResult FcPatternGetBool(const FcPattern* pattern, const char* object, int n, FcBool* value);
// The set is borrowed from the pattern; callers must not delete it.
FcResult FcPatternGetCharSet(const FcPattern* pattern, const char* object, int n,
                             FcCharSet** value);

// Returns nullptr, with *result at FcResultNoMatch, when neither the family nor "sans-serif" has
// candidates in the style. Otherwise the caller frees the set with FcFontSetDestroy.
FcFontSet* FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** csp,
                      FcResult* result);
// Gives a new pattern that outlives the set `font` came from and needs its own FcPatternDestroy.
FcPattern* FcFontRenderPrepare(FcConfig* config, FcPattern* pattern, FcPattern* font);
void FcFontSetDestroy(FcFontSet* set);

FcCharSet* FcCharSetCopy(FcCharSet* charset);
void FcCharSetDestroy(FcCharSet* charset);
FcBool FcCharSetHasChar(const FcCharSet* charset, FcChar32 ucs4);
