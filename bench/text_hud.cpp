// Per-frame text cost on the headless device: the playing HUD as the game draws it (font set
// every frame, "Уровень", "Очки" with a changing score, "Жизни"), a bitmap-font caption, and the
// same HUD texts composed every frame into a fresh texture of their own (one texture per string,
// the letters' bitmaps still cached by the font: a lower bound for drawing without glyph
// textures). Prints `name: value` lines.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/Component.h"
#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "platform/Backend.h"
#include "platform/Encoding.h"
#include "platform/Text.h"
#include "platform/headless/HeadlessGraphics.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsPer(Clock::duration d, int count) {
  return std::chrono::duration<double, std::micro>(d).count() / count;
}

}  // namespace

int main() {
  platform::SelectBackend(platform::BackendKind::Headless);
  platform::SetFontConfigFile(ZV_SOURCE_DIR "/data/fonts.conf");
  engine::TComponentOwner form;
  engine::TVornelScreen screen(&form);
  engine::TVornelFont font;
  engine::TVornelBitmapFont bitmapFont;
  font.SetVornelScreen(&screen);
  bitmapFont.SetVornelScreen(&screen);
  form.AddComponent(&screen);
  form.AddComponent(&font);
  form.AddComponent(&bitmapFont);
  screen.Initialize();
  if (!screen.Device()) return 1;
  bitmapFont.GenerateFont("DS Crystal", engine::TVornelBitmapFont::DefaultCharacters(), 0, 20);

  const std::string level = platform::Utf8ToCp1251("Уровень: 12");
  const std::string score = platform::Utf8ToCp1251("Очки: ");
  const std::string lives = platform::Utf8ToCp1251("Жизни: 3");
  const std::string caption = platform::Utf8ToCp1251("Отправить результат");
  constexpr int kFrames = 20000;

  auto hud = [&](int frame) {
    font.SetFont("DS Crystal", 16);
    font.TextOut(745 - font.TextWidth(level) / 2, 5, level);
    const std::string points = score + std::to_string(frame * 10);
    font.TextOut(400 - font.TextWidth(points) / 2, 5, points);
    font.TextOut(10, 5, lives);
    // The headless device keeps every draw for tests; a frame's worth is enough here.
    platform::HeadlessDevice()->ClearRecords();
  };
  hud(0);  // the first use rasterises the letters
  auto start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) hud(frame);
  const double hudMicros = MicrosecondsPer(Clock::now() - start, kFrames);

  start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    bitmapFont.DrawText(300, 400, 0, 1, 1, 0xFFFFFFFF, caption, 0);
    platform::HeadlessDevice()->ClearRecords();
  }
  const double bitmapMicros = MicrosecondsPer(Clock::now() - start, kFrames);

  // Without glyph textures: each text composed into a fresh texture every frame.
  auto plain = platform::Font::Open("DS Crystal", platform::FontHeightForPoints(16), {});
  constexpr int kPlainFrames = 2000;
  start = Clock::now();
  for (int frame = 0; frame < kPlainFrames; ++frame) {
    for (const std::string& text : {level, score + std::to_string(frame * 10), lives}) {
      platform::CoverageBitmap bitmap(plain->TextWidth(text), plain->Height());
      plain->Draw(bitmap, 0, 0, text);
      auto texture = screen.Device()->CreateTexture(256, 64, platform::TextureFormat::A8R8G8B8);
      platform::LockedRect rect;
      if (texture && texture->Lock(rect, false)) texture->Unlock();
      const platform::Vertex quad[4] = {};
      screen.Device()->SetTexture(texture.get());
      screen.Device()->LoadVertices(quad, 4);
      screen.Device()->DrawTriangleFan(0, 2);
    }
    platform::HeadlessDevice()->ClearRecords();
  }
  const double plainMicros = MicrosecondsPer(Clock::now() - start, kPlainFrames);

  std::printf("text_hud_frame_us: %.2f\n", hudMicros);
  std::printf("text_bitmap_caption_us: %.2f\n", bitmapMicros);
  std::printf("text_hud_string_textures_us: %.2f\n", plainMicros);
  std::printf("text_hud_cache_speedup: %.1f\n", plainMicros / hudMicros);
  return 0;
}
