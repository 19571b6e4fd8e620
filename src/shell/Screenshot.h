// The screenshot key. F12 on any screen saves the next finished frame as a PNG in the player's
// pictures folder (the one xdg-user-dir names; the game's data folder when none is set up), in
// a folder "Звездолом", under a name made of the local date and time. A caption over the frames
// of the next two seconds gives the file's name, or why it could not be saved: a failure is
// only shown, the game goes on. The caption is laid over the frame after it was taken, so no
// screenshot shows it. F12 never reaches the form: it is no key of the game.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

class TForm1;
namespace platform {
struct Pixels;
}

class TScreenshotKey {
 public:
  explicit TScreenshotKey(TForm1& form) : form_(form) {}
  // True when `key` is the screenshot key, which the form must then not see. Held down, the
  // key repeats, but one press makes one screenshot.
  bool KeyDown(std::uint16_t key);
  bool KeyUp(std::uint16_t key);

  struct TCaption;

 private:
  TForm1& form_;
  bool held_ = false;
  // Shared with the screen's overlay, which may outlive the key handler.
  std::shared_ptr<TCaption> caption_;
};

// Where screenshots go: the "Звездолом" folder in the pictures folder, else in the folder of
// Config.cfg (an absolute UTF-8 host path); "" when neither can be named.
std::string ScreenshotFolder();

struct TScreenshotResult {
  bool Saved = false;
  std::string FileName;  // UTF-8, without the folder
  std::string Reason;    // UTF-8, when not saved
};
// Writes the frame as a new PNG in `folder` (made when missing), named "Звездолом" and the date
// and time of `when`; when that name is taken (two in one second) " (2)", " (3)"... follow.
// No pixels or no folder: not saved, with the reason.
TScreenshotResult SaveScreenshotFile(const std::string& folder, const platform::Pixels* pixels,
                                     std::time_t when);
// The caption of a result (Windows-1251); `Space.Observers.Screenshot` sees it as it comes up.
std::string ScreenshotCaption(const TScreenshotResult& result);
