// xmcompose <output dir>: composes the game's music modules (menu, play and game-over
// themes) and writes them as XM files. The output is the same on every run.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "Songs.h"

// Returns 2 for wrong usage, 1 for a failed directory, song or write, and 0 when every module is
// written. Songs finished before a failure stay on disk.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xmcompose <output dir>\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A directory that already exists is not an error here.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "xmcompose: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  try {
    for (const auto& song : compose::AllSongs()) {
      auto start = std::chrono::steady_clock::now();
      xm::Module module = song.make();
      // Serialising before the file is opened means a module that breaks a limit throws without
      // truncating an existing file.
      std::vector<uint8_t> bytes = xm::Write(module);
      std::filesystem::path path = dir / song.fileName;
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      // Closing flushes the buffer, so the test below also catches errors that show up only then,
      // as well as a failed open.
      out.close();
      if (!out) {
        std::fprintf(stderr, "xmcompose: cannot write %s\n", path.c_str());
        // Removes a partial file so it can't pass for a finished module; ec keeps a failed removal
        // from throwing.
        std::filesystem::remove(path, ec);
        return 1;
      }
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      std::printf("%-5s %zu bytes, %zu patterns, %zu instruments, %d channels, %.0f ms\n",
                  song.fileName.c_str(), bytes.size(), module.patterns.size(),
                  module.instruments.size(), module.channels, ms);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xmcompose: %s\n", e.what());
    return 1;
  }
  return 0;
}
