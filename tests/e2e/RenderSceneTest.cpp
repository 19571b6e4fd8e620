// A test scene drawn through the engine on the real SDL back end: the fourteen blend modes over a
// known background, rotated, scaled and mirrored patterns, per-corner colours and a colour key.
// The frame is written to render_scene.png in the build tree and checked at known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/EngineState.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelScreenFixture.h"
#include "engine/VornelSprite.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Image.h"
#include "support/SceneShot.h"

namespace {

struct Rgb {
  double r, g, b;
};

// What blend mode `mode` makes of source `s` (alpha `a`) over destination `d`, channels 0..1.
Rgb Blend(int mode, Rgb s, double a, Rgb d) {
  auto one = [&](double sc, double dc) {
    double v = 0;
    switch (mode) {
      case 0:
        v = sc * a + dc * (1 - a);
        break;
      case 1:
        v = sc + dc;
        break;
      case 2:
        v = sc * a + dc;
        break;
      case 3:
        v = sc * sc + dc * (1 - sc);
        break;
      case 4:
        v = sc * sc + dc;
        break;
      case 5:
        v = dc * sc;
        break;
      case 6:
        v = dc * a;
        break;
      case 7:
        v = dc * (1 - sc);
        break;
      case 8:
        v = dc * (1 - a);
        break;
      case 9:
        v = sc * (1 - dc);
        break;
      case 10:
        v = sc * sc + dc * sc;
        break;
      case 11:
        v = sc * dc + dc * dc;
        break;
      case 12:
        v = sc * (1 - sc) + dc * (1 - sc);
        break;
      case 13:
        v = sc * (1 - dc) + dc * (1 - dc);
        break;
    }
    return std::clamp(v, 0.0, 1.0);
  };
  return {one(s.r, d.r), one(s.g, d.g), one(s.b, d.b)};
}

class RenderScene : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::Application::Instance().Initialize();
    window = platform::Application::Instance().CreateMainWindow("render scene", 800, 600);
  }

  void SetUp() override {
    ASSERT_NE(window, 0u) << "no window: is SDL_VIDEODRIVER=offscreen set?";
    engine::Engine().Observers.Exit = [](int code) { FAIL() << "fatal report, exit " << code; };
    screen = std::make_unique<engine::TVornelScreen>(&form);
    images = std::make_unique<engine::TVornelImageList>();
    images->SetVornelScreen(screen.get());
    form.AddComponent(screen.get());
    form.AddComponent(images.get());
    screen->SetWindow(window);
    screen->Initialize();
    ASSERT_NE(screen->Device(), nullptr);
    screen->SetFiltering(false);
  }

  void TearDown() override {
    form.RemoveComponent(images.get());
    form.RemoveComponent(screen.get());
    images.reset();
    screen.reset();
    engine::ResetEngineState();
  }

  engine::TImageListItem* Add(const std::string& name, const platform::Picture& picture,
                              int tile = 0, bool transparent = false) {
    engine::TImageListItem* item = images->ImageList().Add();
    item->Name = name;
    item->SetPicture(picture);
    if (tile) {
      item->SetTileWidth(tile);
      item->SetTileHeight(tile);
    }
    item->Transparent = transparent;
    item->SetTransparentColor(0xFF00FF);
    return item;
  }

  // Ends the frame with a screenshot and reads it back.
  platform::Pixels Finish(const std::string& name) {
    return testsupport::FinishWithScreenshot(*screen, std::string(ZV_BINARY_DIR) + "/" + name);
  }

  static inline platform::WindowHandle window = 0;
  engine::TComponentOwner form;
  std::unique_ptr<engine::TVornelScreen> screen;
  std::unique_ptr<engine::TVornelImageList> images;
};

std::uint32_t At(const platform::Pixels& p, int x, int y) {
  return p.texels[static_cast<std::size_t>(y) * p.width + x];
}

// Channel distance between a pixel and an expected 0..255 colour.
int Distance(std::uint32_t pixel, int r, int g, int b) {
  return std::max({std::abs(static_cast<int>((pixel >> 16) & 255) - r),
                   std::abs(static_cast<int>((pixel >> 8) & 255) - g),
                   std::abs(static_cast<int>(pixel & 255) - b)});
}

#define EXPECT_COLOR(pixels, x, y, r, g, b, tolerance)                                          \
  EXPECT_LE(Distance(At(pixels, x, y), r, g, b), tolerance)                                     \
      << "at (" << (x) << ", " << (y) << ") got 0x" << std::hex << At(pixels, x, y) << std::dec \
      << " want " << (r) << "," << (g) << "," << (b)

TEST_F(RenderScene, BlendModesPatternsAndColours) {
  auto* white = Add("white", testpics::Solid(40, 40, 0xFFFFFF));
  // Pattern 0: left half red, right half blue; pattern 1: top half green, bottom half yellow.
  auto* arrows = Add("arrows",
                     testpics::Picture(32, 16,
                                       [](int x, int y) -> std::uint32_t {
                                         if (x < 16) return x < 8 ? 0xFF0000 : 0x0000FF;
                                         return y < 8 ? 0x00FF00 : 0xFFFF00;
                                       }),
                     16);
  auto* keyed =
      Add("keyed",
          testpics::Picture(
              20, 20, [](int x, int) -> std::uint32_t { return x < 10 ? 0xFF00FF : 0xFFFFFF; }),
          0, true);
  images->Init();
  ASSERT_NE(white->Texture, nullptr);
  ASSERT_NE(white->Renderer, nullptr);

  screen->Clear(60, 120, 180, 255);
  screen->BeginScene();
  ASSERT_TRUE(screen->InScene());

  // Row 1: the fourteen blend modes, source (200, 100, 50, 128) through the default tint.
  const engine::D3DCOLOR source = engine::MakeARGB(200, 100, 50, 128);
  for (int mode = 0; mode < 14; ++mode) {
    white->DrawColor(20 + mode * 55, 20, 0, 0, 0, 1, 1, source, false, false, 0, mode);
  }

  // Row 2: patterns scaled three times about their middle, mirrored, turned, clamped.
  const engine::D3DCOLOR opaque = 0xFFFFFFFF;
  arrows->DrawColor(60, 100, 0, 0.5f, 0.5f, 3, 3, opaque, false, false, 0, 0);
  arrows->DrawColor(160, 100, 0, 0.5f, 0.5f, 3, 3, opaque, false, true, 0, 0);
  arrows->DrawColor(260, 100, 90, 0.5f, 0.5f, 3, 3, opaque, false, false, 0, 0);
  arrows->DrawColor(360, 100, 0, 0.5f, 0.5f, 3, 3, opaque, true, false, 1, 0);
  arrows->DrawColor(460, 100, 0, 0.5f, 0.5f, 3, 3, opaque, false, false, 5, 0);

  // Row 3: per-corner colours, and a colour-keyed picture over the background.
  white->DrawColors(20, 200, 0, 0, 0, 1, 1, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, false,
                    false, 0, 0);
  keyed->DrawPattern(100, 200, 0);

  // A sprite through the sprite engine, mirrored left-right, additive.
  engine::TVornelSprite sprites;
  auto* sprite = new engine::TSprite(&sprites);
  sprite->SetImage(arrows);
  sprite->SetX(200);
  sprite->SetY(200);
  sprite->MirrorX = true;
  sprite->BlendMode = 1;
  sprites.DrawAll();

  const platform::Pixels frame = Finish("render_scene.png");
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);

  const Rgb s{199 / 255.0, 99 / 255.0, 49 / 255.0};
  const Rgb d{60 / 255.0, 120 / 255.0, 180 / 255.0};
  for (int mode = 0; mode < 14; ++mode) {
    const Rgb want = Blend(mode, s, 127 / 255.0, d);
    EXPECT_COLOR(frame, 40 + mode * 55, 40, std::lround(want.r * 255), std::lround(want.g * 255),
                 std::lround(want.b * 255), 2)
        << " blend mode " << mode;
  }
  // The background around the cells is untouched, and the quad covers exactly its 40 pixels.
  EXPECT_COLOR(frame, 5, 5, 60, 120, 180, 0);
  EXPECT_COLOR(frame, 19, 40, 60, 120, 180, 0);
  EXPECT_NE(At(frame, 20, 40), At(frame, 19, 40));
  EXPECT_NE(At(frame, 59, 59), At(frame, 60, 59));
  EXPECT_COLOR(frame, 60, 40, 60, 120, 180, 0);
  EXPECT_COLOR(frame, 40, 60, 60, 120, 180, 0);
  // Mode 5 turns the destination black wherever the quad reaches beyond the picture.
  EXPECT_COLOR(frame, 300, 60, 60, 120, 180, 0);
  EXPECT_COLOR(frame, 300, 19, 60, 120, 180, 0);
  EXPECT_COLOR(frame, 294, 40, 60, 120, 180, 0);
  EXPECT_COLOR(frame, 335, 40, 60, 120, 180, 0);

  // Row 2 (each tile spans 48x48 around its middle at (x + 8, 108)).
  EXPECT_COLOR(frame, 50, 108, 254, 0, 0, 3);   // plain: red left
  EXPECT_COLOR(frame, 86, 108, 0, 0, 254, 3);   // blue right
  EXPECT_COLOR(frame, 150, 108, 0, 0, 254, 3);  // mirrored: blue left
  EXPECT_COLOR(frame, 186, 108, 254, 0, 0, 3);
  EXPECT_COLOR(frame, 268, 90, 254, 0, 0, 3);  // quarter turn clockwise: red on top
  EXPECT_COLOR(frame, 268, 126, 0, 0, 254, 3);
  EXPECT_COLOR(frame, 368, 90, 254, 254, 0, 3);  // pattern 1 flipped: yellow on top
  EXPECT_COLOR(frame, 368, 126, 0, 254, 0, 3);
  EXPECT_COLOR(frame, 468, 90, 0, 254, 0, 3);  // pattern 5 clamps to 1: green on top
  EXPECT_COLOR(frame, 468, 126, 254, 254, 0, 3);
  EXPECT_COLOR(frame, 430, 108, 60, 120, 180, 0);  // beside the scaled tile

  // Row 3: the corners keep their own colours.
  const std::uint32_t topLeft = At(frame, 21, 201);
  EXPECT_GT((topLeft >> 16) & 255, 200u);
  EXPECT_LT((topLeft >> 8) & 255, 30u);
  const std::uint32_t topRight = At(frame, 58, 201);
  EXPECT_GT((topRight >> 8) & 255, 200u);
  const std::uint32_t bottomRight = At(frame, 58, 238);
  EXPECT_GT(bottomRight & 255, 200u);
  EXPECT_COLOR(frame, 105, 210, 60, 120, 180, 0);   // keyed half shows the background
  EXPECT_COLOR(frame, 115, 210, 254, 254, 254, 2);  // the other half is white
  // The additive sprite, mirrored: blue over the background on the left, red on the right.
  EXPECT_COLOR(frame, 203, 208, 60, 120, 255, 1);
  EXPECT_COLOR(frame, 212, 208, 255, 120, 180, 1);
}

TEST_F(RenderScene, ScreenTransformAndTextureUpdates) {
  auto* white = Add("white", testpics::Solid(40, 40, 0xFFFFFF));
  images->Init();
  // A blank texture written after its first draw is uploaded again before the next.
  auto glyphs = screen->Device()->CreateTexture(4, 4, platform::TextureFormat::A4R4G4B4);
  ASSERT_NE(glyphs, nullptr);
  platform::LockedRect locked;
  ASSERT_TRUE(glyphs->Lock(locked, false));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      locked.bits[y * locked.pitch + x * 2] = 0x00;
      locked.bits[y * locked.pitch + x * 2 + 1] = 0xFF;  // opaque red
    }
  }
  glyphs->Unlock();
  engine::TVornelRenderer& renderer = images->Renderer();

  screen->Clear(0, 0, 0, 255);
  screen->BeginScene();
  auto quad = [&](float x, float y) {
    renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    renderer.SetTexCoords(0, 0, 1, 0, 1, 1, 0, 1);
    renderer.SetTexture(glyphs.get());
    renderer.SetPositions(x - 0.5f, y - 0.5f, x + 19.5f, y - 0.5f, x + 19.5f, y + 19.5f, x - 0.5f,
                          y + 19.5f);
    renderer.Render();
  };
  screen->SetBlendMode(0);
  quad(10, 10);
  ASSERT_TRUE(glyphs->Lock(locked, false));
  for (int i = 0; i < 16; ++i) locked.bits[i * 2] = 0xF0;  // now opaque green
  for (int i = 0; i < 16; ++i) locked.bits[i * 2 + 1] = 0xF0;
  glyphs->Unlock();
  quad(40, 10);

  // Quads of two textures interleaved keep their order, and a quad of the same texture drawn
  // with another blend mode is blended its own way.
  quad(200, 60);
  white->DrawPattern(210, 60, 0);
  quad(240, 60);
  white->DrawPattern(300, 60, 0);
  screen->SetBlendMode(5);  // destination times source
  quad(330, 60);
  screen->SetBlendMode(0);

  // The screen's offset, scale and tint apply to everything drawn.
  screen->OffsetX = 100;
  screen->SetColor(0xFF808080);
  white->DrawPattern(0, 100, 0);
  screen->OffsetX = 0;
  screen->SetColor(0xFFFFFFFF);

  const platform::Pixels frame = Finish("render_scene_transform.png");
  EXPECT_COLOR(frame, 20, 20, 254, 0, 0, 1);
  EXPECT_COLOR(frame, 50, 20, 0, 254, 0, 1);
  EXPECT_COLOR(frame, 120, 120, 127, 127, 127, 1);
  EXPECT_COLOR(frame, 20, 120, 0, 0, 0, 0);
  EXPECT_COLOR(frame, 205, 65, 0, 254, 0, 1);
  EXPECT_COLOR(frame, 230, 65, 254, 254, 254, 1);
  EXPECT_COLOR(frame, 245, 65, 0, 254, 0, 1);
  EXPECT_COLOR(frame, 335, 65, 0, 253, 0, 2);
  EXPECT_COLOR(frame, 345, 65, 0, 0, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::SelectBackend(platform::BackendKind::Sdl);
  return RUN_ALL_TESTS();
}
