// oilpack: packs PNG pictures into an image archive.
//   oilpack <list file> <output .oil>
// The list has one item per line, in archive order:
//   name|png file|tileWidth|tileHeight|transparentKey (0 or 1)
// Names are UTF-8 and stored in Windows-1251. A tile size of 0 or less stands for the whole
// picture's width (height), since the game cannot load a stored 0. Every picture is decoded
// before it is packed, so an archive that oilpack writes always loads.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "oilpack/OilWriter.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: oilpack <list file> <output .oil>\n");
    return 2;
  }
  const std::string listPath = argv[1];
  const std::string outPath = argv[2];
  std::ifstream list(listPath);
  if (!list) {
    std::fprintf(stderr, "oilpack: cannot open %s\n", listPath.c_str());
    return 1;
  }

  std::vector<oil::ArchiveItem> items;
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
      return 1;
    }
    oil::ArchiveItem item;
    item.name = platform::Utf8ToCp1251(fields[0]);
    if (item.name.size() > 255) {
      std::fprintf(stderr, "oilpack: %s:%d: name longer than 255 bytes\n", listPath.c_str(),
                   lineNumber);
      return 1;
    }
    if (!ReadFile(fields[1], item.graphic)) {
      std::fprintf(stderr, "oilpack: cannot read %s\n", fields[1].c_str());
      return 1;
    }
    platform::Pixels pixels;
    std::string why;
    if (!platform::DecodePicture(item.graphic.data(), item.graphic.size(),
                                 platform::PictureFormat::Png, pixels, &why)) {
      std::fprintf(stderr, "oilpack: %s: %s\n", fields[1].c_str(), why.c_str());
      return 1;
    }
    item.tileWidth = tileWidth > 0 ? tileWidth : pixels.width;
    item.tileHeight = tileHeight > 0 ? tileHeight : pixels.height;
    item.transparentKey = key == 1;
    items.push_back(std::move(item));
  }

  const std::vector<std::uint8_t> archive = oil::WriteArchive(items);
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
