// Archive load against plain libpng: the time to read an image archive and create its textures
// (TImageListCollection::LoadFromFile, then TVornelImageList::Init on the headless device),
// divided by the time libpng's own simplified reader needs to decode the same PNG pictures.
// Usage: bench_archive [archive.oil]; without an archive, a generated one of about 8 MB, written
// to a temporary folder that is removed at the end.
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineState.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "oilpack/OilWriter.h"
#include "platform/Backend.h"
#include "platform/Image.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Pictures like the game's: smooth shapes with some grain, a transparent border, 8 MB in all.
std::vector<std::uint8_t> GeneratedArchive() {
  std::vector<oil::ArchiveItem> items;
  std::uint32_t seed = 12345;
  std::size_t total = 0;
  for (int index = 0; total < 8u << 20; ++index) {
    platform::Pixels pixels;
    pixels.width = 512;
    pixels.height = 256;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t grain = (seed >> 24) & 0x3F;
        const bool inside = (x - 256) * (x - 256) / 4 + (y - 128) * (y - 128) < 120 * 120;
        pixels.texels.push_back(inside ? 0xFF000000u | ((x + grain) & 0xFF) << 16 |
                                             ((y * 2 + index) & 0xFF) << 8 | (grain * 3)
                                       : 0);
      }
    oil::ArchiveItem item;
    item.name = "picture" + std::to_string(index);
    platform::EncodePng(pixels, item.graphic);
    item.tileWidth = 64;
    item.tileHeight = 64;
    total += item.graphic.size();
    items.push_back(std::move(item));
  }
  return oil::WriteArchive(items);
}

// Removed with everything in it however the program ends.
struct TemporaryFolder {
  std::filesystem::path path;
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

bool DecodeWithLibpng(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& buffer) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  image.format = PNG_FORMAT_BGRA;
  buffer.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SelectBackend(platform::BackendKind::Headless);
  std::string path;
  std::string source;
  TemporaryFolder generated;
  if (argc > 1 && std::ifstream(argv[1]).good()) {
    path = argv[1];
    source = path;
  } else {
    // The generated archive is written to a folder of its own, never the working directory.
    std::string folder = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
      std::fprintf(stderr, "bench_archive: cannot make a temporary folder\n");
      return 1;
    }
    generated.path = folder;
    path = (generated.path / "generated.oil").string();
    const auto archive = GeneratedArchive();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
    source = "generated";
  }

  engine::TComponentOwner form;
  engine::Engine().Observers.Exit = [](int) {};
  engine::TVornelScreen screen(&form);
  engine::TVornelImageList images;
  images.SetVornelScreen(&screen);
  form.AddComponent(&screen);
  form.AddComponent(&images);
  screen.Initialize();
  if (!screen.Device()) {
    std::fprintf(stderr, "bench_archive: no headless device\n");
    return 1;
  }

  constexpr int kRounds = 5;
  double loadFirst = 0;
  double loadBest = 1e300;
  double readBest = 1e300;
  double libpngBest = 1e300;
  std::vector<std::vector<std::uint8_t>> pngs;
  std::size_t bytes = 0;
  int textures = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    images.ImageList().LoadFromFile(path);
    const auto read = Clock::now();
    images.Init();
    const double load = Milliseconds(Clock::now() - start);
    if (round == 0) loadFirst = load;
    loadBest = std::min(loadBest, load);
    readBest = std::min(readBest, Milliseconds(read - start));

    if (pngs.empty()) {
      for (int i = 0; i < images.ImageList().Count(); ++i) {
        const engine::TImageListItem* item = images.ImageList().Items(i);
        if (item->Texture) ++textures;
        if (item->Picture.Format() == platform::PictureFormat::Png) {
          pngs.push_back(item->Picture.Bytes());
          bytes += pngs.back().size();
        }
      }
    }
    std::vector<std::uint8_t> buffer;
    const auto decodeStart = Clock::now();
    for (const auto& png : pngs)
      if (!DecodeWithLibpng(png, buffer)) {
        std::fprintf(stderr, "bench_archive: libpng refused a picture\n");
        return 1;
      }
    libpngBest = std::min(libpngBest, Milliseconds(Clock::now() - decodeStart));
  }
  form.RemoveComponent(&images);
  form.RemoveComponent(&screen);

  std::printf("archive_source: %s\n", source.c_str());
  std::printf("archive_items: %d\n", images.ImageList().Count());
  std::printf("archive_textures: %d\n", textures);
  std::printf("archive_png_megabytes: %.2f\n", static_cast<double>(bytes) / (1 << 20));
  // The first round also pays for memory fresh from the system; the best round is the one
  // compared, as libpng's side decodes into one buffer it keeps.
  std::printf("archive_first_load_ms: %.1f\n", loadFirst);
  std::printf("archive_load_ms: %.1f\n", loadBest);
  std::printf("archive_read_and_decode_ms: %.1f\n", readBest);
  std::printf("archive_libpng_decode_ms: %.1f\n", libpngBest);
  std::printf("archive_load_vs_libpng: %.2f\n", loadBest / libpngBest);
  return 0;
}
