// Text on the real SDL back end: every face the game names, through the system-font component
// and the bitmap font, with Cyrillic letters and digits. The frame is written to text_scene.png in
// the build tree and checked: ink inside each text's measured box and nowhere else, the colour
// asked for, and Russian letters drawn as themselves rather than as one missing-letter box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Encoding.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "support/SceneShot.h"

namespace {

constexpr int kBackR = 0, kBackG = 0, kBackB = 64;

std::string Cp(const char* utf8) {
  return platform::Utf8ToCp1251(utf8);
}

struct Box {
  std::string what;
  int left, top, right, bottom;  // right and bottom exclusive
};

class TextScene : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::SetFontConfigFile(ZV_SOURCE_DIR "/data/fonts.conf");
    platform::Application::Instance().Initialize();
    window = platform::Application::Instance().CreateMainWindow("text scene", 800, 600);
  }

  void SetUp() override {
    ASSERT_NE(window, 0u) << "no window: is SDL_VIDEODRIVER=offscreen set?";
    engine::Engine().Observers.Exit = [](int code) { FAIL() << "fatal report, exit " << code; };
    screen = std::make_unique<engine::TVornelScreen>(&form);
    form.AddComponent(screen.get());
    font.SetVornelScreen(screen.get());
    bitmapFont.SetVornelScreen(screen.get());
    form.AddComponent(&font);
    form.AddComponent(&bitmapFont);
    screen->SetWindow(window);
    screen->Initialize();
    ASSERT_NE(screen->Device(), nullptr);
    screen->SetFiltering(false);
  }

  void TearDown() override {
    form.RemoveComponent(&bitmapFont);
    form.RemoveComponent(&font);
    form.RemoveComponent(screen.get());
    screen.reset();
    engine::ResetEngineState();
  }

  // Draws `text` with the system-font component and notes its measured box.
  void Say(const char* face, int size, engine::TFontStyles style, int x, int y,
           const std::string& text, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    font.SetFont(face, size, style);
    font.Red = r;
    font.Green = g;
    font.Blue = b;
    font.TextOut(x, y, text);
    boxes.push_back({face, x, y, x + font.TextWidth(text), y + font.TextHeight(text)});
  }

  platform::Pixels Finish(const std::string& name) {
    return testsupport::FinishWithScreenshot(*screen, std::string(ZV_BINARY_DIR) + "/" + name);
  }

  static inline platform::WindowHandle window = 0;
  engine::TComponentOwner form;
  std::unique_ptr<engine::TVornelScreen> screen;
  engine::TVornelFont font;
  engine::TVornelBitmapFont bitmapFont;
  std::vector<Box> boxes;
};

std::uint32_t At(const platform::Pixels& p, int x, int y) {
  return p.texels[static_cast<std::size_t>(y) * p.width + x];
}

bool Inked(std::uint32_t pixel) {
  return std::abs(static_cast<int>((pixel >> 16) & 255) - kBackR) > 40 ||
         std::abs(static_cast<int>((pixel >> 8) & 255) - kBackG) > 40 ||
         std::abs(static_cast<int>(pixel & 255) - kBackB) > 40;
}

// The ink of a box as a mask, rows top to bottom.
std::vector<bool> Mask(const platform::Pixels& p, const Box& box) {
  std::vector<bool> mask;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) mask.push_back(Inked(At(p, x, y)));
  }
  return mask;
}

TEST_F(TextScene, EveryFaceDrawsCyrillicAndDigitsInsideItsBox) {
  screen->Clear(kBackR, kBackG, kBackB, 0);
  screen->BeginScene();
  ASSERT_TRUE(screen->InScene());

  Say("verdana", 10, 0, 20, 10, Cp("Загрузка уровня 1 из 15"), 255, 255, 255);
  Say("DS Crystal", 16, 0, 20, 40, Cp("Уровень: 12   Очки: 1234567890   Жизни: 3"), 200, 200, 200);
  Say("Impact", 45, 0, 20, 80, Cp("РЕКОРДЫ 2024"), 255, 200, 0);
  Say("Friday13", 30, 0, 20, 160, Cp("Звездолом"), 255, 60, 60);
  Say("DS Crystal", 35, 0, 20, 220, Cp("Уровень 7"), 255, 255, 255);
  Say("Verdana", 24, engine::fsBold, 20, 290, Cp("Выход через 5"), 120, 255, 120);
  Say("Arial", 12, engine::fsUnderline, 420, 300, Cp("Ссылка: ёлка, ЁЖ"), 255, 255, 255);

  // Letters one by one: a missing-letter box would make them all alike.
  const std::string letters = Cp("ЖЩЮЯФЫ");
  font.SetFont("DS Crystal", 27, 0);
  std::vector<Box> letterBoxes;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string letter(1, letters[i]);
    const int x = 450 + static_cast<int>(i) * 50;
    font.TextOut(x, 160, letter);
    letterBoxes.push_back({"letter", x, 160, x + 40, 160 + font.TextHeight(letter)});
  }

  // The bitmap font as the text boxes build it, and its Arial default.
  bitmapFont.GenerateFont("DS Crystal", engine::TVornelBitmapFont::DefaultCharacters(), 0, 20);
  const std::string name = Cp("ИГРОК-2024 {ёж}");
  bitmapFont.DrawText(20, 360, 0, 1, 1, 0xFFFFFFFF, name, 0);
  boxes.push_back({"bitmap DS Crystal", 20, 360, 20 + bitmapFont.TextWidth(name),
                   360 + bitmapFont.TextHeight()});
  // Each character's own cell, to see that none of the 109 glyphs was left out.
  std::vector<Box> nameCells;
  for (int x = 20; const char c : name) {
    const int w = bitmapFont.GlyphSize[static_cast<std::uint8_t>(c)].Width;
    if (c != ' ')
      nameCells.push_back({std::string(1, c), x, 360, x + w, 360 + bitmapFont.CharHeight});
    x += w;
  }
  bitmapFont.Init();  // no image list: "Arial" bold 12
  const std::string caption = Cp("Отправить результат? 100%");
  bitmapFont.DrawText(20, 420, 0, 1, 1, 0xFFFFD040, caption, 0);
  boxes.push_back(
      {"bitmap Arial", 20, 420, 20 + bitmapFont.TextWidth(caption), 420 + bitmapFont.TextHeight()});
  // Scaled twice and in two lines.
  const std::string twoLines = Cp("ДА\rНЕТ");
  bitmapFont.DrawText(20, 470, 0, 2, 2, 0xFF80C0FF, twoLines, 0);
  boxes.push_back({"bitmap scaled", 20, 470, 20 + 2 * bitmapFont.TextWidth(Cp("НЕТ")) + 4,
                   470 + 2 * (2 * bitmapFont.CharHeight + bitmapFont.LineSpace)});

  const platform::Pixels pixels = Finish("text_scene.png");
  ASSERT_EQ(pixels.width, 800);
  ASSERT_EQ(pixels.height, 600);

  // Ink inside every box, in a good share of it.
  for (const Box& box : boxes) {
    const auto mask = Mask(pixels, box);
    const auto ink = std::count(mask.begin(), mask.end(), true);
    EXPECT_GT(ink, static_cast<long>(mask.size()) / 20) << box.what;
    EXPECT_LT(ink, static_cast<long>(mask.size()) * 3 / 4) << box.what;
  }
  for (const Box& cell : nameCells) {
    const auto mask = Mask(pixels, cell);
    EXPECT_GT(std::count(mask.begin(), mask.end(), true), 8) << "no glyph for " << cell.what;
  }
  // No ink outside the boxes (a pixel of slack for antialiased edges and bearings).
  int stray = 0;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (!Inked(At(pixels, x, y))) continue;
      const auto inside = [&](const Box& b) {
        return x >= b.left - 2 && x < b.right + 2 && y >= b.top - 2 && y < b.bottom + 2;
      };
      if (std::none_of(boxes.begin(), boxes.end(), inside) &&
          std::none_of(letterBoxes.begin(), letterBoxes.end(), inside)) {
        ++stray;
      }
    }
  }
  EXPECT_EQ(stray, 0);

  // The colour asked for: the brightest pixel of the Impact title is its orange.
  std::uint32_t brightest = 0;
  for (int y = boxes[2].top; y < boxes[2].bottom; ++y) {
    for (int x = boxes[2].left; x < boxes[2].right; ++x) {
      if (((At(pixels, x, y) >> 16) & 255) > ((brightest >> 16) & 255))
        brightest = At(pixels, x, y);
    }
  }
  EXPECT_GE((brightest >> 16) & 255, 250u);
  EXPECT_NEAR(static_cast<int>((brightest >> 8) & 255), 200, 8);
  EXPECT_LE(brightest & 255, 20u);

  // Six different Russian letters, six different shapes.
  std::vector<std::vector<bool>> masks;
  for (const Box& box : letterBoxes) masks.push_back(Mask(pixels, box));
  for (std::size_t i = 0; i < masks.size(); ++i) {
    EXPECT_GT(std::count(masks[i].begin(), masks[i].end(), true), 30) << i;
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      EXPECT_NE(masks[i], masks[j]) << "letters " << i << " and " << j << " look the same";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::SelectBackend(platform::BackendKind::Sdl);
  return RUN_ALL_TESTS();
}
