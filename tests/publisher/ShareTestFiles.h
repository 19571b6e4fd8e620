// Files for the promotion-screen and shortcut tests: pictures of one colour, text files, and a
// fake "xdg-open" first in PATH that records what the game asked to open.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Image.h"

namespace sharetest {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A width x height PNG of one colour (0xAARRGGBB).
inline void WritePng(const std::filesystem::path& path, int width, int height,
                     std::uint32_t color) {
  platform::Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.texels.assign(static_cast<std::size_t>(width) * height, color);
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(platform::WritePng(path.string(), pixels)) << path;
}

// Installs a fake xdg-open in a directory put first in PATH for the object's lifetime. Each
// call appends a line to a log: its first argument, after "inherited " when the child still had
// the descriptor 200 of the test open.
class FakeXdgOpen {
 public:
  explicit FakeXdgOpen(const std::filesystem::path& dir) : log_(dir / "opened.log") {
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directories(bin);
    WriteText(bin / "xdg-open",
              "#!/bin/sh\n"
              "mark=\n"
              "[ -e /proc/$$/fd/200 ] && mark='inherited '\n"
              "printf '%s%s\\n' \"$mark\" \"$1\" >>\"" +
                  log_.string() + "\"\n");
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  ~FakeXdgOpen() { setenv("PATH", oldPath_.c_str(), 1); }
  FakeXdgOpen(const FakeXdgOpen&) = delete;
  FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

  // The log once it holds `lines` lines (the children run in the background), and a little
  // later, so that a call too many would show; what it holds after a few seconds otherwise.
  std::string WaitForLog(int lines = 1) const {
    for (int i = 0; i < 500; ++i) {
      const std::string text = ReadText(log_);
      if (std::count(text.begin(), text.end(), '\n') >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ReadText(log_);
  }

 private:
  std::filesystem::path log_;
  std::string oldPath_;
};

}  // namespace sharetest
