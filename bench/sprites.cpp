// bench_sprites N SECONDS [SHOT.png]: draws N bouncing 32x32 sprites per frame through the whole
// drawing stack (TSprite -> TImageListItem -> TVornelRenderer -> device) as fast as it can, like
// SDL's testsprite2 does, and prints "fps: <frames per second>".
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Clock.h"

namespace {

// A 32x32 24-bit picture with a magenta frame (keyed out) around a shaded disc.
platform::Picture SpritePicture() {
  // BMP rows are padded to a multiple of 4 bytes. At 32 pixels a row is 96 bytes and needs no
  // padding; a size such as 30 (90 bytes) would.
  const int size = 32, stride = size * 3;
  std::vector<std::uint8_t> file(54 + stride * size, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // A 14-byte file header and a 40-byte info header put the texels at offset 54. The positive
  // height means rows are stored bottom up, so y = 0 is the lowest row.
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, size);
  put32(22, size);
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* texel = file.data() + 54 + y * stride + x * 3;
      const int dx = x - 16, dy = y - 16;
      // The disc has radius 15 (225 = 15 * 15) around (16, 16). Texels are stored blue, green,
      // red.
      if (dx * dx + dy * dy > 225) {
        texel[0] = 255, texel[1] = 0, texel[2] = 255;
      } else {
        // The shades peak at 80 + 5 * 31 = 235 and 60 + 6 * 31 = 246, so neither wraps in a byte.
        texel[0] = static_cast<std::uint8_t>(80 + 5 * x);
        texel[1] = static_cast<std::uint8_t>(60 + 6 * y);
        texel[2] = 220;
      }
    }
  }
  platform::Picture picture;
  picture.Assign(platform::PictureFormat::Bitmap, std::move(file));
  return picture;
}

class Bouncer : public engine::TSprite {
 public:
  Bouncer(engine::TVornelSprite* engine, engine::TImageListItem* image, std::mt19937& random)
      : TSprite(engine) {
    SetImage(image);
    std::uniform_int_distribution<int> px(0, 800 - 32), py(0, 600 - 32), v(-1, 1);
    SetX(static_cast<float>(px(random)));
    SetY(static_cast<float>(py(random)));
    // One draw in nine gives (0, 0), a sprite that would stand still, so draw again until at least
    // one axis moves.
    while (dx_ == 0 && dy_ == 0) {
      dx_ = v(random);
      dy_ = v(random);
    }
  }
  // The time step is ignored: a sprite moves at most one pixel per axis per frame, however long
  // the frame took.
  void Move(float) override {
    // The edge is tested before the step. With Width 32, X = 768 and dx_ = 1, 769 is past 768, so
    // dx_ turns to -1 and X becomes 767.
    if (X + dx_ < 0 || X + dx_ > 800 - Width) dx_ = -dx_;
    if (Y + dy_ < 0 || Y + dy_ > 600 - Height) dy_ = -dy_;
    SetX(X + dx_);
    SetY(Y + dy_);
  }

 private:
  int dx_ = 0, dy_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  const char* shot = argc > 3 ? argv[3] : nullptr;
  platform::Application& app = platform::Application::Instance();
  app.Initialize();
  const platform::WindowHandle window = app.CreateMainWindow("bench sprites", 800, 600);
  if (!window) return 1;
  engine::TComponentOwner form;
  engine::TVornelScreen screen(&form);
  engine::TVornelImageList images;
  images.SetVornelScreen(&screen);
  form.AddComponent(&screen);
  form.AddComponent(&images);
  engine::TImageListItem* item = images.ImageList().Add();
  item->Name = "sprite";
  item->SetPicture(SpritePicture());
  item->Transparent = true;
  // Must match the frame colour written by SpritePicture.
  item->SetTransparentColor(0xFF00FF);
  screen.SetWindow(window);
  screen.Initialize();
  if (!screen.Device()) return 1;
  screen.SetFiltering(false);

  engine::TVornelSprite sprites;
  // The fixed seed gives every run the same layout, so results can be compared.
  std::mt19937 random(1);
  for (int i = 0; i < count; ++i) new Bouncer(&sprites, item, random);

  // A short warm-up, then the measured frames.
  long frames = 0;
  std::int64_t start = 0;
  const std::int64_t frequency = platform::Clock::Frequency();
  for (long frame = 0;; ++frame) {
    if (frame == 20) start = platform::Clock::Counter();
    app.ProcessMessages();
    sprites.MoveAll(1.0f);
    screen.Clear(160, 160, 160, 255);
    screen.BeginScene();
    sprites.DrawAll();
    // Read before EndScene, so that the last frame is recognised while its screenshot can still be
    // requested. The 20 warm-up frames report 0 and cannot end the run.
    const double elapsed =
        frame >= 20 ? static_cast<double>(platform::Clock::Counter() - start) / frequency : 0;
    const bool last = frame >= 20 && elapsed >= seconds;
    if (last && shot) screen.RequestScreenshot(shot);
    screen.EndScene();
    if (frame >= 20) {
      ++frames;
      if (last) {
        std::printf("fps: %.2f\n", frames / elapsed);
        break;
      }
    }
  }
  // The owner's list holds plain pointers, so both leave it before they are destroyed.
  form.RemoveComponent(&images);
  form.RemoveComponent(&screen);
  return 0;
}
