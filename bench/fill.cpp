// How close the busy frame comes to the renderer's fill limit: the busy field of
// bench/busy_field.h drawn through the whole stack (DrawAll: sprites, image items, renderer, SDL
// device) against plain quads of the same screen rectangles and blend modes, axis-aligned, all
// from one texture, through the same renderer and device, alternating in one run. Both sides
// cover the same pixels, so the ratio of their pixel rates is the ratio of their times.
//
// Usage: bench_fill RUN_DIR SPRITES [FRAMES]; RUN_DIR holds Data/data1.oil. Meant for
// SDL_VIDEODRIVER=offscreen with the opengl renderer. Prints `busy_frame_vs_fill_limit: R` and
// the details on stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/busy_field.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "platform/App.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Quad {
  float left, top, right, bottom;
  int blendMode;
};

// The screen rectangles the field's sprites draw (scaled about their rotation centre, rotation
// left out), with their blend modes.
std::vector<Quad> RecordQuads(engine::TVornelSprite& sprites) {
  std::vector<Quad> quads;
  for (int i = 0; i < sprites.SpriteCount(); ++i) {
    engine::TSprite& s = *sprites.GetSprite(i);
    if (!s.Visible || !s.Image || !s.Image->Texture) continue;
    const float x = static_cast<float>(engine::EngineRound(s.X + s.DrawOffsetX));
    const float y = static_cast<float>(engine::EngineRound(s.Y + s.DrawOffsetY));
    const float w = static_cast<float>(s.Image->TileWidth),
                h = static_cast<float>(s.Image->TileHeight);
    const float sx = s.ScaleX == 0 ? 1.0f : s.ScaleX, sy = s.ScaleY == 0 ? 1.0f : s.ScaleY;
    const float cx = x + w * s.RotationCenterX, cy = y + h * s.RotationCenterY;
    quads.push_back({cx - (cx - x) * sx, cy - (cy - y) * sy, cx + (x + w - cx) * sx,
                     cy + (y + h - cy) * sy, s.BlendMode});
  }
  return quads;
}

double ScreenArea(const std::vector<Quad>& quads) {
  double area = 0;
  for (const Quad& q : quads) {
    const double w = std::min(q.right, 800.0f) - std::max(q.left, 0.0f);
    const double h = std::min(q.bottom, 600.0f) - std::max(q.top, 0.0f);
    if (w > 0 && h > 0) area += w * h;
  }
  return area;
}

template <class Draw>
double SecondsPerFrame(engine::TVornelScreen& screen, int frames, Draw draw) {
  // The read-back at the end waits for the last frame to be drawn.
  platform::Pixels pixels;
  const auto start = Clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    screen.Clear(0, 0, 0, 255);
    screen.BeginScene();
    draw();
    screen.EndScene();
  }
  screen.Device()->ReadPixels(pixels);
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_fill RUN_DIR SPRITES [FRAMES]\n");
    return 2;
  }
  const int count = std::atoi(argv[2]);
  const int frames = argc > 3 ? std::atoi(argv[3]) : 200;
  busyfield::OpenForm(argv[1]);
  engine::TVornelScreen& screen = *busyfield::form->VornelScreen1;
  engine::TVornelImageList& images = *busyfield::form->VornelImageList1;
  if (!screen.Device()) {
    std::fprintf(stderr, "bench_fill: no device\n");
    return 1;
  }
  busyfield::BuildField(count);
  engine::TVornelSprite& sprites = busyfield::Engine();
  const std::vector<Quad> quads = RecordQuads(sprites);

  // One texture for every plain quad: the first picture of the archive, whole.
  engine::TImageListItem* plain = nullptr;
  for (int i = 0; i < images.ImageList().Count() && !plain; ++i) {
    if (images.ImageList().Items(i)->Texture) plain = images.ImageList().Items(i);
  }
  if (!plain) return 1;
  engine::TVornelRenderer& renderer = images.Renderer();
  const float u = static_cast<float>(plain->ImageWidth) / plain->TexWidth;
  const float v = static_cast<float>(plain->ImageHeight) / plain->TexHeight;
  auto drawPlain = [&] {
    renderer.SetTexture(plain->Texture.get());
    renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    renderer.FlipVertical = renderer.FlipHorizontal = false;
    for (const Quad& q : quads) {
      if (q.blendMode != -1) screen.SetBlendMode(q.blendMode);
      renderer.SetTexCoords(0, 0, u, 0, u, v, 0, v);
      renderer.SetPositions(q.left - 0.5f, q.top - 0.5f, q.right - 0.5f, q.top - 0.5f,
                            q.right - 0.5f, q.bottom - 0.5f, q.left - 0.5f, q.bottom - 0.5f);
      renderer.Render();
    }
  };
  auto drawBusy = [&] { sprites.DrawAll(); };

  // Warm-up (texture uploads), then alternate the two sides and keep the best of each.
  SecondsPerFrame(screen, 10, drawBusy);
  SecondsPerFrame(screen, 10, drawPlain);
  double busy = 1e9, plainTime = 1e9;
  for (int round = 0; round < 3; ++round) {
    busy = std::min(busy, SecondsPerFrame(screen, frames, drawBusy));
    plainTime = std::min(plainTime, SecondsPerFrame(screen, frames, drawPlain));
  }
  const double area = ScreenArea(quads);
  std::fprintf(stderr,
               "fill: %zu quads, %.0f pixels a frame, busy %.3f ms (%.1f Mpixel/s), plain %.3f ms "
               "(%.1f Mpixel/s)\n",
               quads.size(), area, busy * 1e3, area / busy / 1e6, plainTime * 1e3,
               area / plainTime / 1e6);
  std::printf("busy_frame_vs_fill_limit: %.3f\n", plainTime / busy);
  busyfield::CloseForm();
  return 0;
}
