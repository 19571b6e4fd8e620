// oilpack: packs PNG pictures into an image archive.
//   oilpack <list file> <output .oil> [--base <base list file> <base archive>]
// The list has one item per line, in archive order:
//   name|png file|tileWidth|tileHeight|transparentKey (0 or 1)
// Names are UTF-8 and stored in Windows-1251. A tile size of 0 or less stands for the whole
// picture's width (height), since the game cannot load a stored 0. Every picture is decoded
// before it is packed, so an archive that oilpack writes always loads, and stored in the
// smallest PNG form that gives back the same texels. With --base the archive holds only the
// items that differ from the base list's item of that name (or that it lacks), and names the
// base archive (its path from the output's folder, as the game writes paths: "..\data.oil")
// for the game to read first.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "oilpack/OilWriter.h"
#include "oilpack/PngCompact.h"
#include "platform/Encoding.h"
#include "platform/Image.h"

namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

bool ParseInt(const std::string& text, int& value) {
  try {
    std::size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// One line of a list, its picture file read.
struct ListEntry {
  oil::ArchiveItem item;
  std::string file;
};

// The list's entries, or false after saying why on stderr.
bool ReadList(const std::string& listPath, std::vector<ListEntry>& entries) {
  std::ifstream list(listPath);
  if (!list) {
    std::fprintf(stderr, "oilpack: cannot open %s\n", listPath.c_str());
    return false;
  }
  std::string line;
  int lineNumber = 0;
  while (std::getline(list, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto fields = Split(line, '|');
    int tileWidth = 0;
    int tileHeight = 0;
    int key = 0;
    if (fields.size() != 5 || fields[0].empty() || !ParseInt(fields[2], tileWidth) ||
        !ParseInt(fields[3], tileHeight) || !ParseInt(fields[4], key) || (key != 0 && key != 1)) {
      std::fprintf(stderr, "oilpack: %s:%d: expected name|png file|tileWidth|tileHeight|0 or 1\n",
                   listPath.c_str(), lineNumber);
      return false;
    }
    ListEntry entry;
    oil::ArchiveItem& item = entry.item;
    entry.file = fields[1];
    item.name = platform::Utf8ToCp1251(fields[0]);
    if (item.name.size() > 255) {
      std::fprintf(stderr, "oilpack: %s:%d: name longer than 255 bytes\n", listPath.c_str(),
                   lineNumber);
      return false;
    }
    if (!ReadFile(fields[1], item.graphic)) {
      std::fprintf(stderr, "oilpack: cannot read %s\n", fields[1].c_str());
      return false;
    }
    if (tileWidth > 0) item.tileWidth = tileWidth;
    if (tileHeight > 0) item.tileHeight = tileHeight;
    item.transparentKey = key == 1;
    entries.push_back(std::move(entry));
  }
  return true;
}

bool SameItem(const oil::ArchiveItem& a, const oil::ArchiveItem& b) {
  return a.name == b.name && a.graphic == b.graphic && a.tileWidth == b.tileWidth &&
         a.tileHeight == b.tileHeight && a.transparentKey == b.transparentKey;
}

}  // namespace

int main(int argc, char** argv) {
  const bool based = argc == 6 && std::string(argv[3]) == "--base";
  if (argc != 3 && !based) {
    std::fprintf(
        stderr,
        "usage: oilpack <list file> <output .oil> [--base <base list file> <base archive>]\n");
    return 2;
  }
  const std::string outPath = argv[2];
  std::vector<ListEntry> entries, baseEntries;
  if (!ReadList(argv[1], entries) || (based && !ReadList(argv[4], baseEntries))) return 1;

  std::vector<oil::ArchiveItem> items;
  for (ListEntry& entry : entries) {
    oil::ArchiveItem& item = entry.item;
    const bool inBase = std::any_of(baseEntries.begin(), baseEntries.end(),
                                    [&](const ListEntry& b) { return SameItem(b.item, item); });
    platform::Pixels pixels;
    std::string why;
    if (!platform::DecodePicture(item.graphic.data(), item.graphic.size(),
                                 platform::PictureFormat::Png, pixels, &why)) {
      std::fprintf(stderr, "oilpack: %s: %s\n", entry.file.c_str(), why.c_str());
      return 1;
    }
    if (inBase) continue;
    // Stored in the smallest form that decodes to the same texels.
    std::vector<std::uint8_t> compact = oil::CompactPng(pixels);
    if (!compact.empty() && compact.size() < item.graphic.size()) item.graphic = std::move(compact);
    if (!item.tileWidth) item.tileWidth = pixels.width;
    if (!item.tileHeight) item.tileHeight = pixels.height;
    items.push_back(std::move(item));
  }

  oil::ArchiveOptions options;
  if (based) options.basedOn = platform::Utf8ToCp1251(argv[5]);
  const std::vector<std::uint8_t> archive = oil::WriteArchive(items, options);
  // Written aside and renamed, so a failed run never leaves half an archive behind.
  const std::string temporary = outPath + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool ok = file && std::fwrite(archive.data(), 1, archive.size(), file) == archive.size();
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok || std::rename(temporary.c_str(), outPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "oilpack: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::printf("oilpack: %zu items, %zu bytes -> %s\n", items.size(), archive.size(),
              outPath.c_str());
  return 0;
}
