// The screenshot key: finding the pictures folder, writing the PNG, the caption.
#include "shell/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/FileRead.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/Shell.h"
#include "shell/Config.h"
#include "shell/Unit_space.h"
#include "text/Texts.h"

namespace fs = std::filesystem;

namespace {

// Serves twice: as the folder the pictures go into and as the start of each file name.
constexpr const char* kSubfolder = "Звездолом";
constexpr std::uint32_t kCaptionMs = 2000;
// The fade is the last part of kCaptionMs, not added to it: the caption is opaque for 1600 ms,
// then fades over 400.
constexpr std::uint32_t kFadeMs = 400;

std::string Home() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

// Compares what the paths lead to, not their spelling, so a symbolic link or a trailing slash
// makes no difference. An empty path matches nothing, and a path that can't be examined counts as
// different instead of throwing.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

// user-dirs.dirs, for a desktop without xdg-user-dir: XDG_PICTURES_DIR="$HOME/Pictures".
std::string PicturesFromUserDirs() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const fs::path config =
      configHome && *configHome ? fs::path(configHome) : fs::path(Home()) / ".config";
  std::string text;
  int error = 0;
  if (!platform::ReadRegularFile((config / "user-dirs.dirs").string(), text, error, 1u << 20)) {
    return "";
  }
  std::istringstream file(text);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(file, line)) {
    // Only a line that begins with the key counts, so one commented out with # is passed over. The
    // first match decides, even when its value turns out unusable.
    if (line.rfind(key, 0) != 0) continue;
    const std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    // With HOME=/home/u, "$HOME/Pictures" loses its first five characters and becomes
    // "/home/u/Pictures". A value that is still not absolute after this is refused below.
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    return value.empty() || value[0] != '/' ? std::string() : value;
  }
  return "";
}

// The file is read only when the program gives no answer; an answer that is empty, relative or the
// home folder itself yields "" without a second try.
std::string PicturesFolder() {
  std::string output;
  std::string folder;
  if (platform::ReadProgramOutput("xdg-user-dir", {"PICTURES"}, output)) {
    folder = output.substr(0, output.find('\n'));
  } else {
    folder = PicturesFromUserDirs();
  }
  // xdg-user-dir answers with the home folder itself when no pictures folder is set up.
  if (folder.empty() || folder[0] != '/' || SameFolder(folder, Home())) return "";
  return folder;
}

// The grouped cases add only the closing bracket, so their texts must bring the opening one.
// EEXIST here comes from making the folder: SaveScreenshotFile takes the one from WriteNewFile as
// a name already in use.
std::string ReasonOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return text::TextUtf8(text::TText::ShotNoSpace) + text::SystemReasonUtf8(error) + ")";
    case EACCES:
    case EPERM:
    case EROFS:
      return text::TextUtf8(text::TText::ShotFolderReadOnly) + text::SystemReasonUtf8(error) + ")";
    case ENOTDIR:
    case EEXIST:
      return text::TextUtf8(text::TText::ShotFolderIsFile) + text::SystemReasonUtf8(error) + ")";
    default:
      return text::SystemReasonUtf8(error);
  }
}

std::string BaseName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  return std::string(kSubfolder) + " " + stamp;
}

// Writes all of `data` to a file of that name that must not exist yet; the error number, or 0.
int WriteNewFile(const fs::path& path, const std::vector<std::uint8_t>& data) {
  // O_EXCL makes the test for an existing file and the creation one step, so an earlier picture is
  // never overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  std::size_t written = 0;
  int error = 0;
  while (written < data.size()) {
    const ssize_t got = ::write(fd, data.data() + written, data.size() - written);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A write that takes nothing sets no errno; it is reported as a full disk, since trying
      // again could loop forever.
      error = got < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<std::size_t>(got);
  }
  // Some file systems report a failed write only at close. An earlier error is kept, as it is
  // nearer the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  // A partial picture is removed. O_EXCL guarantees that this call created the file.
  if (error != 0) ::unlink(path.c_str());
  return error;
}

}  // namespace

// The caption in the screen's overlay: its text and when it goes.
struct TScreenshotKey::TCaption {
  // Empty means no caption is up: the overlay draws nothing then, and empties it when the time is
  // over.
  std::string Text;  // Windows-1251
  std::uint32_t Shown = 0;
};

std::string ScreenshotFolder() {
  std::string folder = PicturesFolder();
  if (folder.empty()) folder = ConfigFolder();
  if (folder.empty()) return "";
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(folder) / kSubfolder, error);
  return error ? std::string() : absolute.lexically_normal().string();
}

TScreenshotResult SaveScreenshotFile(const std::string& folder, const platform::Pixels* pixels,
                                     std::time_t when) {
  TScreenshotResult result;
  std::vector<std::uint8_t> png;
  // Encoding comes before any work on the disk, so an unusable frame leaves no empty folder
  // behind.
  if (!pixels || !platform::EncodePng(*pixels, png)) {
    result.Reason = text::TextUtf8(text::TText::ShotUnreadable);
    return result;
  }
  if (folder.empty()) {
    result.Reason = text::TextUtf8(text::TText::ShotNoFolder);
    return result;
  }
  std::error_code made;
  // The return value is false for a folder that already exists, so only the error code tells of
  // failure.
  fs::create_directories(folder, made);
  if (made) {
    result.Reason = ReasonOf(made.value());
    return result;
  }
  const std::string base = BaseName(when);
  // Tries the bare name, then " (2)" up to " (99)". Only a taken name moves on to the next; any
  // other error ends the attempt.
  for (int copy = 1; copy < 100; ++copy) {
    std::string name = base;
    if (copy > 1) name.append(" (").append(std::to_string(copy)).append(")");
    name += ".png";
    const int error = WriteNewFile(fs::path(folder) / name, png);
    if (error == EEXIST) continue;
    if (error != 0) {
      result.Reason = ReasonOf(error);
      return result;
    }
    result.Saved = true;
    result.FileName = name;
    return result;
  }
  result.Reason = text::TextUtf8(text::TText::ShotTooMany);
  return result;
}

std::string ScreenshotCaption(const TScreenshotResult& result) {
  std::string text =
      text::TextUtf8(result.Saved ? text::TText::ShotSaved : text::TText::ShotNotSaved);
  text += result.Saved ? result.FileName : result.Reason;
  return platform::Utf8ToCp1251(text);
}

bool TScreenshotKey::KeyUp(std::uint16_t key) {
  if (key != platform::VK_F12) return false;
  held_ = false;
  return true;
}

bool TScreenshotKey::KeyDown(std::uint16_t key) {
  if (key != platform::VK_F12) return false;
  // Repeats are still swallowed, so the form sees none of them; KeyUp arms the key again.
  if (held_) return true;
  held_ = true;
  if (!caption_) caption_ = std::make_shared<TCaption>();
  TForm1& form = form_;
  // The callbacks hold the caption itself and not this handler, which may be gone when they run.
  // The form is held by reference and must outlive them.
  const std::shared_ptr<TCaption> caption = caption_;
  engine::TVornelScreen& screen = *form.VornelScreen1;
  // The folder and the time are those of the key press; the file is written once the frame on
  // the screen now is finished.
  const std::string folder = ScreenshotFolder();
  const std::time_t when = std::time(nullptr);
  screen.RequestFrame([&form, caption, folder, when](const platform::Pixels* pixels) {
    const TScreenshotResult result = SaveScreenshotFile(folder, pixels, when);
    if (!result.Saved) {
      platform::Report("screenshot", folder + ": " + result.Reason);
    }
    caption->Text = ScreenshotCaption(result);
    caption->Shown = platform::Clock::Milliseconds();
    form.CaptionFont->SetFont("Verdana", 12, engine::fsBold);
    if (Space.Observers.Screenshot) Space.Observers.Screenshot(caption->Text);
  });
  screen.Overlays["screenshot"] = [&form, caption](engine::TVornelScreen& shown) {
    if (caption->Text.empty()) return;
    // Unsigned subtraction gives the right age even when the millisecond counter has wrapped since
    // Shown.
    const std::uint32_t age = platform::Clock::Milliseconds() - caption->Shown;
    if (age >= kCaptionMs) {
      caption->Text.clear();
      return;
    }
    // At age 1000 fade is 400 and alpha 255; at age 1800 fade is 200 and alpha 127. The early
    // return above keeps kCaptionMs - age from going below zero.
    const int fade = age + kFadeMs > kCaptionMs ? static_cast<int>(kCaptionMs - age) : kFadeMs;
    const auto alpha = static_cast<std::uint8_t>(255 * fade / static_cast<int>(kFadeMs));
    engine::TVornelFont& font = *form.CaptionFont;
    // A caption wider than the screen would start left of it; it starts at 4 instead, and its end
    // is cut off.
    const int x = std::max(4, (shown.Width - font.TextWidth(caption->Text)) / 2);
    const int y = shown.Height - 40;
    // The black copy, one pixel down and right, goes first so that the coloured text lies over its
    // shadow.
    font.TextOutRGBA(x + 1, y + 1, caption->Text, 0, 0, 0, alpha);
    font.TextOutRGBA(x, y, caption->Text, 255, 230, 120, alpha);
  };
  return true;
}
