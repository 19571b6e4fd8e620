// Fuzz targets for the promotion screen's files, chosen at build time: FUZZ_SHARE_CONFIG reads
// the input as "wdata\config.ini", FUZZ_SHORTCUT as a ".url" Internet Shortcut.
//
// The config reader works in a scratch folder holding a few files an input can name (a picture,
// a shortcut), so that mutations get past the file checks to the later lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Image.h"
#include "publisher/ShareScreen.h"
#include "publisher/Shortcuts.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::filesystem::path scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvfuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  scratch = pattern;
  std::atexit(RemoveScratch);
  std::filesystem::current_path(scratch);
  std::filesystem::create_directory("w");
  platform::Pixels pixels;
  pixels.width = 2;
  pixels.height = 2;
  pixels.texels.assign(4, 0xFF336699u);
  platform::WritePng("w/p.png", pixels);
  std::ofstream("w/s.url") << "[InternetShortcut]\nURL=http://a.example/\n";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_SHARE_CONFIG)
  TShareScreen screen(nullptr, nullptr);
  screen.ReadDefinition(text);
  if (screen.HasContent) {
    // A screen that is shown can always be left: an exit on the field and a countdown that ends.
    Check(screen.ButtonCount >= 1 && screen.ButtonCount <= kMaxShareButtons);
    Check(screen.Buttons.size() == static_cast<std::size_t>(screen.ButtonCount));
    const TButton& exit = screen.Buttons.back();
    Check(exit.Target == "exit" && exit.NormalX >= 0 && exit.NormalY >= 0 && exit.AreaWidth >= 1 &&
          exit.NormalX + exit.AreaWidth <= 800 && exit.NormalY + exit.AreaHeight <= 600);
    Check(screen.Countdown >= 0 && screen.Countdown <= (kMaxCountdownSeconds - 1) * 100);
    for (const TButton& button : screen.Buttons)
      Check(button.Target == "exit" || IsGameFile(button.Target, kMaxShortcutBytes));
  }
#elif defined(FUZZ_SHORTCUT)
  const std::string url = InternetShortcutUrl(text);
  // Only web addresses come out, and never from more text than a shortcut may hold.
  Check(url.empty() || (IsWebAddress(url) && size <= kMaxShortcutBytes));
  Check(url.find('\n') == std::string::npos && url.find(' ') == std::string::npos);
#else
#error "define FUZZ_SHARE_CONFIG or FUZZ_SHORTCUT"
#endif
  return 0;
}
