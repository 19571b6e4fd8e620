// Shared fixture of the drawing-stack tests: a form with a screen and an image list on the
// headless device, and small BMP pictures made in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineState.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/PlatformState.h"
#include "platform/headless/HeadlessGraphics.h"

namespace testpics {

// A 24-bit BMP file whose texel (x, y) has the colour `rgb(x, y)` (0xRRGGBB).
inline std::vector<std::uint8_t> Bmp24(int width, int height,
                                       const std::function<std::uint32_t(int, int)>& rgb) {
  const int stride = (width * 3 + 3) & ~3;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
  std::vector<std::uint8_t> file(54 + dataSize, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = file.data() + 54 + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = rgb(x, y);
      row[x * 3] = c & 255;
      row[x * 3 + 1] = (c >> 8) & 255;
      row[x * 3 + 2] = (c >> 16) & 255;
    }
  }
  return file;
}

inline platform::Picture Picture(int width, int height,
                                 const std::function<std::uint32_t(int, int)>& rgb) {
  platform::Picture picture;
  EXPECT_TRUE(picture.Assign(platform::PictureFormat::Bitmap, Bmp24(width, height, rgb)));
  return picture;
}

inline platform::Picture Solid(int width, int height, std::uint32_t rgb) {
  return Picture(width, height, [rgb](int, int) { return rgb; });
}

}  // namespace testpics

// A form holding a screen and an image list, the device created on the headless back end.
class DrawingFixture : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetPlatformState();
    engine::ResetEngineState();
    engine::Engine().Observers.Exit = [this](int code) { exitCodes.push_back(code); };
    screen = std::make_unique<engine::TVornelScreen>(&form);
    images = std::make_unique<engine::TVornelImageList>();
    images->SetVornelScreen(screen.get());
    form.AddComponent(screen.get());
    form.AddComponent(images.get());
    screen->Initialize();
    ASSERT_NE(screen->Device(), nullptr);
  }

  void TearDown() override {
    form.RemoveComponent(images.get());
    form.RemoveComponent(screen.get());
    images.reset();
    screen.reset();
    engine::ResetEngineState();
  }

  platform::HeadlessGraphicsDevice& Device() {
    return *static_cast<platform::HeadlessGraphicsDevice*>(screen->Device());
  }

  // An item with `picture`, tiles of the given size (0 = whole picture), texture made.
  engine::TImageListItem* AddItem(const std::string& name, const platform::Picture& picture,
                                  int tileWidth = 0, int tileHeight = 0, bool transparent = false,
                                  engine::TColor transparentColor = 0) {
    engine::TImageListItem* item = images->ImageList().Add();
    item->Name = name;
    item->SetPicture(picture);
    if (tileWidth) item->SetTileWidth(tileWidth);
    if (tileHeight) item->SetTileHeight(tileHeight);
    item->Transparent = transparent;
    item->SetTransparentColor(transparentColor);
    item->LoadTexture();
    return item;
  }

  engine::TComponentOwner form;
  std::unique_ptr<engine::TVornelScreen> screen;
  std::unique_ptr<engine::TVornelImageList> images;
  std::vector<int> exitCodes;
};
