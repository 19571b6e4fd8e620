// The browser's stand-in for fontconfig (web/fontconfig/fontconfig.h): the candidates the build
// resolved for each face and style, read once from /fonts/fonts.table (or the table that
// ZV_FONT_TABLE names, as the wasm replay runner under node reads the host's files), the font
// files beside it. A face the table does not name gets the candidates of "sans-serif", as
// fontconfig's default family would.
#include "platform/web/fontconfig/fontconfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

// Owned by the table's patterns; copies handed out are only references to it.
struct FcCharSet {
  // FcCharSetHasChar looks only at the last range that starts at or before a character, so the
  // ranges must also not overlap: with 20-7e and 30-40, the character 50 would be missed.
  std::vector<std::pair<FcChar32, FcChar32>> ranges;  // sorted, inclusive
};

// Serves both as the request a caller fills in and as a font read from the table. Each object name
// holds one value.
struct FcPattern {
  std::map<std::string, std::string> strings;
  std::map<std::string, int> integers;
  // Shared, so copying a pattern does not copy its ranges. It stays null in a pattern the caller
  // creates.
  std::shared_ptr<FcCharSet> charset;
};

namespace {

std::string TablePath() {
  const char* named = std::getenv("ZV_FONT_TABLE");
  return named && *named ? named : "/fonts/fonts.table";
}

using StyleKey = std::tuple<std::string, bool, bool>;

struct Table {
  // Set before the file is read, so a missing or empty table is tried and reported once, not at
  // each call.
  bool loaded = false;
  // Candidates keep the order of their lines in the file, which is the order of preference
  // FcFontSort hands out.
  std::map<StyleKey, std::vector<FcPattern>> candidates;
};

Table& TheTable() {
  static Table table;
  return table;
}

// Only ASCII letters change; the bytes of UTF-8 names pass through. The table's own names are not
// lowered on loading, so they must be lower case there to be found.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Reads hexadecimal ranges parted by blanks: "20-7e a0" gives 20 to 7e and a0 to a0. Empty text
// gives an empty set, not null. A part that is no number makes std::stoul throw, which LoadTable
// catches.
std::shared_ptr<FcCharSet> ParseCharset(const std::string& text) {
  auto charset = std::make_shared<FcCharSet>();
  std::istringstream parts(text);
  std::string part;
  while (parts >> part) {
    const auto dash = part.find('-');
    const FcChar32 first = std::stoul(part.substr(0, dash), nullptr, 16);
    const FcChar32 last = dash == std::string::npos ? first : std::stoul(part.substr(dash + 1), nullptr, 16);
    charset->ranges.emplace_back(first, last);
  }
  std::sort(charset->ranges.begin(), charset->ranges.end());
  return charset;
}

bool LoadTable() {
  Table& table = TheTable();
  if (table.loaded) return !table.candidates.empty();
  table.loaded = true;
  const std::string path = TablePath();
  // Keeps the slash: "/fonts/fonts.table" gives "/fonts/". Without a slash, npos + 1 wraps to 0
  // and the folder is empty, so fonts are sought from the working directory.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    // std::getline yields no field after a trailing tab, so a line with an empty charset column
    // arrives with nine fields; hence nine are enough and the tenth is optional.
    if (fields.size() < 9) continue;
    FcPattern font;
    font.strings[FC_FILE] = fields[3].starts_with('/') ? fields[3] : folder + fields[3];
    font.strings[FC_FAMILY] = fields[5];
    // std::stoi and std::stoul throw on bad numbers. Only that line is lost, and as the font is
    // stored after the block, no half-filled pattern gets into the table.
    try {
      font.integers[FC_INDEX] = std::stoi(fields[4]);
      font.integers[FC_WEIGHT] = std::stoi(fields[6]);
      font.integers[FC_SLANT] = std::stoi(fields[7]);
      font.integers[FC_EMBOLDEN] = fields[8] == "1";
      font.integers[FC_SCALABLE] = 1;
      font.charset = ParseCharset(fields.size() > 9 ? fields[9] : "");
    } catch (const std::exception&) {
      std::fprintf(stderr, "Text: damaged line in %s: %s\n", path.c_str(), line.c_str());
      continue;
    }
    // The key is the face asked for with its bold and italic flags; the family of the font that
    // answers is fields[5], and may differ.
    table.candidates[{fields[0], fields[1] == "1", fields[2] == "1"}].push_back(std::move(font));
  }
  if (table.candidates.empty()) std::fprintf(stderr, "Text: no fonts in %s\n", path.c_str());
  return !table.candidates.empty();
}

}  // namespace

// Empty because all state is in TheTable: every config sees the same fonts, and destroying one
// unloads nothing.
struct FcConfig {};

FcConfig* FcConfigCreate() {
  return new FcConfig;
}

FcConfig* FcInitLoadConfigAndFonts() {
  return LoadTable() ? new FcConfig : nullptr;
}

// The desktop's fonts.conf has been applied already, at build time.
FcBool FcConfigParseAndLoad(FcConfig*, const FcChar8*, FcBool) {
  return LoadTable();
}

FcBool FcConfigBuildFonts(FcConfig*) {
  return FcTrue;
}

void FcConfigDestroy(FcConfig* config) {
  delete config;
}

// Leaves the pattern as it is; the fallback to "sans-serif" happens in FcFontSort.
FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) {
  return FcTrue;
}

void FcDefaultSubstitute(FcPattern*) {}

FcPattern* FcPatternCreate() {
  return new FcPattern;
}

void FcPatternDestroy(FcPattern* pattern) {
  delete pattern;
}

// Replaces an earlier value, where fontconfig would append to a list; the getters therefore know
// only n = 0. The text is copied.
FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value) {
  pattern->strings[object] = reinterpret_cast<const char*>(value);
  return FcTrue;
}

FcBool FcPatternAddInteger(FcPattern* pattern, const char* object, int value) {
  pattern->integers[object] = value;
  return FcTrue;
}

// Kept as an integer, the fraction cut off: 13.7 reads back as 13.
FcBool FcPatternAddDouble(FcPattern* pattern, const char* object, double value) {
  pattern->integers[object] = static_cast<int>(value);
  return FcTrue;
}

// The pointer goes into the pattern's own string: it ends when the pattern is destroyed or that
// value is replaced. On no match, *value is left untouched.
FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value) {
  const auto found = pattern->strings.find(object);
  if (n != 0 || found == pattern->strings.end()) return FcResultNoMatch;
  *value = reinterpret_cast<FcChar8*>(const_cast<char*>(found->second.c_str()));
  return FcResultMatch;
}

FcResult FcPatternGetInteger(const FcPattern* pattern, const char* object, int n, int* value) {
  const auto found = pattern->integers.find(object);
  if (n != 0 || found == pattern->integers.end()) return FcResultNoMatch;
  *value = found->second;
  return FcResultMatch;
}

FcResult FcPatternGetBool(const FcPattern* pattern, const char* object, int n, FcBool* value) {
  return FcPatternGetInteger(pattern, object, n, value);
}

FcResult FcPatternGetCharSet(const FcPattern* pattern, const char* object, int n,
                             FcCharSet** value) {
  if (n != 0 || std::string(object) != FC_CHARSET || !pattern->charset) return FcResultNoMatch;
  *value = pattern->charset.get();
  return FcResultMatch;
}

// Nothing is sorted here: the lookup picks a list already in order. The trim flag and the charset
// output are ignored, and *result says no match until a set is complete.
FcFontSet* FcFontSort(FcConfig*, FcPattern* pattern, FcBool, FcCharSet**, FcResult* result) {
  *result = FcResultNoMatch;
  if (!LoadTable()) return nullptr;
  const auto family = pattern->strings.find(FC_FAMILY);
  const auto weight = pattern->integers.find(FC_WEIGHT);
  const auto slant = pattern->integers.find(FC_SLANT);
  // A request without a weight counts as regular and one without a slant as upright. Weight 200
  // looks up the bold list, 80 the regular one.
  const bool bold = weight != pattern->integers.end() && weight->second >= FC_WEIGHT_DEMIBOLD;
  const bool italic = slant != pattern->integers.end() && slant->second != FC_SLANT_ROMAN;
  const Table& table = TheTable();
  auto found = table.candidates.end();
  if (family != pattern->strings.end()) {
    found = table.candidates.find({Lower(family->second), bold, italic});
  }
  // The fallback keeps the style: an unknown face in bold gets the bold "sans-serif" list.
  if (found == table.candidates.end()) found = table.candidates.find({"sans-serif", bold, italic});
  if (found == table.candidates.end()) return nullptr;
  auto* set = new FcFontSet;
  // Copies, so that the set can be freed without touching the table.
  for (const FcPattern& font : found->second) set->storage.push_back(new FcPattern(font));
  set->nfont = static_cast<int>(set->storage.size());
  // Taken after the last push_back, since growing the vector would move its array.
  set->fonts = set->storage.data();
  *result = FcResultMatch;
  return set;
}

// The table holds each candidate as fontconfig prepared it for the style asked.
FcPattern* FcFontRenderPrepare(FcConfig*, FcPattern*, FcPattern* font) {
  return new FcPattern(*font);
}

void FcFontSetDestroy(FcFontSet* set) {
  for (FcPattern* font : set->storage) delete font;
  delete set;
}

// No reference is counted: the table lives until the program ends, so the same pointer serves and
// FcCharSetDestroy has nothing to free.
FcCharSet* FcCharSetCopy(FcCharSet* charset) {
  return charset;
}

void FcCharSetDestroy(FcCharSet*) {}

// Finds the first range starting after ucs4 and tests the one before it. With 20-7e and a0-ff, 41
// falls to 20-7e and is in; 90 falls there too but exceeds 7e; 10 has no range before it. The
// all-ones second value keeps a range that starts exactly at ucs4 on the near side.
FcBool FcCharSetHasChar(const FcCharSet* charset, FcChar32 ucs4) {
  const auto after = std::upper_bound(charset->ranges.begin(), charset->ranges.end(),
                                      std::make_pair(ucs4, ~FcChar32{0}));
  return after != charset->ranges.begin() && std::prev(after)->second >= ucs4;
}
