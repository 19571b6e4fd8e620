// The screenshot key on the real form: F12 writes the frame as a PNG into the pictures folder
// the desktop names (or the data folder), shows a caption for two seconds, and a folder that
// cannot be written gives the reason in the caption while the game goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/VornelFont.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Image.h"
#include "platform/RunMode.h"
#include "platform/headless/HeadlessGraphics.h"
#include "shell/Screenshot.h"
#include "support/FormFixture.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ScreenshotTest : public testsupport::FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    home_ = dir_.Path() / "home";
    fs::create_directories(home_ / "config");
    homeEnv_.emplace("HOME", home_.string());
    configEnv_.emplace("XDG_CONFIG_HOME", (home_ / "config").string());
    Space.Observers.Screenshot = [this](const std::string& caption) {
      captions_.push_back(platform::Cp1251ToUtf8(caption));
    };
  }
  void TearDown() override {
    configEnv_.reset();
    homeEnv_.reset();
    FormFixture::TearDown();
  }
  void PicturesAt(const std::string& line) {
    std::ofstream(home_ / "config" / "user-dirs.dirs") << "# written by the test\n" << line << "\n";
  }
  std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
    return files;
  }
  // Quads drawn with the caption's font in one menu frame.
  int CaptionQuads() {
    platform::ForgetRecordedDrawing();
    MenuTicks(1);
    const auto& device =
        *static_cast<platform::HeadlessGraphicsDevice*>(form_->VornelScreen1->Device());
    int quads = 0;
    for (const auto& draw : device.Draws()) {
      quads += draw.texture && draw.texture == form_->CaptionFont->GlyphTexture() ? 1 : 0;
    }
    return quads;
  }

  fs::path home_;
  std::optional<ScopedEnv> homeEnv_, configEnv_;
  std::vector<std::string> captions_;
};

TEST_F(ScreenshotTest, F12SavesTheFrameInThePicturesFolderWithACaption) {
  PicturesAt("XDG_PICTURES_DIR=\"$HOME/Картинки\"");
  PressKey(platform::VK_F12);
  EXPECT_FALSE(Space.KeyHeld[platform::VK_F12] || Space.KeyReleased[platform::VK_F12])
      << "F12 is no key of the game";
  EXPECT_TRUE(captions_.empty()) << "the file is written once the frame is finished";
  EXPECT_GT(CaptionQuads(), 0) << "the caption is on the very frame that was taken";

  const std::vector<fs::path> files = Files(home_ / "Картинки" / "Звездолом");
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("Звездолом 20", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("Звездолом 2026-12-15 15-30-12.png").size()) << name;
  ASSERT_EQ(captions_.size(), 1u);
  EXPECT_EQ(captions_[0], std::string("Снимок сохранён: ").append(name));
  const auto bytes = fs::file_size(files[0]);
  EXPECT_GT(bytes, 100u);
  EXPECT_LT(bytes, 2'000'000u);
  platform::Picture picture;
  platform::Pixels pixels;
  ASSERT_TRUE(picture.LoadFromFile(files[0].string()));
  ASSERT_TRUE(platform::DecodePicture(picture, pixels));
  EXPECT_EQ(pixels.width, 800);
  EXPECT_EQ(pixels.height, 600);

  // The caption stays about two seconds, then the frames are the game's own again.
  platform::Clock::AdvanceSeconds(1.5);
  EXPECT_GT(CaptionQuads(), 0);
  platform::Clock::AdvanceSeconds(0.6);
  EXPECT_EQ(CaptionQuads(), 0);

  // A key held down repeats; one press makes one picture. A second press in the same second
  // gets a name of its own.
  platform::QueueKeyDown(platform::VK_F12);
  platform::QueueKeyDown(platform::VK_F12);
  platform::Application::Instance().ProcessMessages();
  MenuTicks(2);
  PressKey(platform::VK_F12);
  MenuTicks(1);
  EXPECT_EQ(Files(home_ / "Картинки" / "Звездолом").size(), 2u);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
}

TEST_F(ScreenshotTest, NamesInOneSecondStayApart) {
  const platform::Pixels pixels{4, 2, std::vector<std::uint32_t>(8, 0xFF102030u)};
  const std::time_t when = 1'800'000'000;
  const std::string folder = (dir_.Path() / "shots").string();
  const TScreenshotResult first = SaveScreenshotFile(folder, &pixels, when);
  const TScreenshotResult second = SaveScreenshotFile(folder, &pixels, when);
  const TScreenshotResult third = SaveScreenshotFile(folder, &pixels, when);
  ASSERT_TRUE(first.Saved && second.Saved && third.Saved);
  EXPECT_EQ(second.FileName, first.FileName.substr(0, first.FileName.size() - 4) + " (2).png");
  EXPECT_EQ(third.FileName, first.FileName.substr(0, first.FileName.size() - 4) + " (3).png");
  EXPECT_FALSE(SaveScreenshotFile(folder, nullptr, when).Saved) << "no frame, no file";
}

TEST_F(ScreenshotTest, WithoutAPicturesFolderTheDataFolderTakesThem) {
  // No entry: xdg-user-dir answers with the home folder, which is no pictures folder.
  PicturesAt("XDG_MUSIC_DIR=\"$HOME/Music\"");
  EXPECT_EQ(fs::path(ScreenshotFolder()), fs::current_path() / "Звездолом");
  PressKey(platform::VK_F12);
  MenuTicks(1);
  EXPECT_EQ(Files(fs::current_path() / "Звездолом").size(), 1u);
}

TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenGivesTheReasonAndTheGameGoesOn) {
  // A file stands where the folder would be (a test run as root may write anywhere else).
  std::ofstream(home_ / "pics") << "not a folder";
  PicturesAt("XDG_PICTURES_DIR=\"$HOME/pics\"");
  PressKey(platform::VK_F12);
  MenuTicks(1);
  ASSERT_EQ(captions_.size(), 1u);
  EXPECT_EQ(captions_[0].rfind("Снимок не сохранён: на месте папки находится файл", 0), 0u)
      << captions_[0];
  EXPECT_GT(CaptionQuads(), 0);
  MenuTicks(30);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  ClickButton(1);
  EXPECT_EQ(Space.ScreenState, stOptions) << "the game goes on";
}

}  // namespace
