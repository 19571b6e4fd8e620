// The notice over the menus' frames.
#include "shell/Notice.h"

#include <algorithm>
#include <memory>

#include "engine/VornelFont.h"
#include "engine/VornelScreen.h"
#include "platform/Clock.h"
#include "shell/Unit_space.h"

namespace {
constexpr std::uint32_t kNoticeMs = 4000;
constexpr std::uint32_t kFadeMs = 400;
}  // namespace

void ShowNotice(TForm1& form, const std::string& textCp1251, bool good) {
  if (!form.VornelScreen1 || !form.CaptionFont) return;
  const std::uint32_t shown = platform::Clock::Milliseconds();
  engine::TVornelFont* font = form.CaptionFont.get();
  // The text is copied into the overlay but the font is held by plain pointer, so CaptionFont must
  // outlive it.
  form.VornelScreen1->Overlays["notice"] = [font, textCp1251, shown,
                                            good](engine::TVornelScreen& screen) {
    const std::uint32_t age = platform::Clock::Milliseconds() - shown;
    // An expired notice stays registered and draws nothing. Returning here also keeps the unsigned
    // subtraction below from wrapping.
    if (age >= kNoticeMs) return;
    // Full strength until the last 400 ms: at age 3800 fade is 200 and alpha 255 * 200 / 400 =
    // 127.
    const std::uint32_t fade = std::min(kFadeMs, kNoticeMs - age);
    const auto alpha = static_cast<std::uint8_t>(255 * fade / kFadeMs);
    // Centred, but text wider than the screen starts at 4 rather than off the left edge.
    const int x = std::max(4, (screen.Width - font->TextWidth(textCp1251)) / 2);
    const int y = screen.Height - 70;
    // A dark rim all round: the notice may stand over a button.
    for (const int dx : {-1, 1}) {
      for (const int dy : {-1, 1}) font->TextOutRGBA(x + dx, y + dy, textCp1251, 0, 0, 0, alpha);
    }
    if (good) {
      font->TextOutRGBA(x, y, textCp1251, 120, 230, 160, alpha);
    } else {
      font->TextOutRGBA(x, y, textCp1251, 255, 120, 90, alpha);
    }
  };
}
