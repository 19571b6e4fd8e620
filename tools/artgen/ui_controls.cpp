// The controls and sound screen: its panel (actions with their key and pad slots, two volume
// tracks), the slider knob, and the buttons that lead to it and restore the defaults.
#include <cmath>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

using ui::Face;

// The panel sits at (70, 40); the program draws the slots' texts, the knobs and the note line
// at these places (panel coordinates): rows centred at Y 112 + 38 n, slots from X 230, 360 and
// 490, volume tracks at Y 350 and 392 from X 230 to 560.
constexpr int kPanelW = 660, kPanelH = 460;
constexpr double kFirstRow = 112, kRowStep = 38, kSlotH = 30;
constexpr double kSlotX[] = {230, 360, 490};
constexpr double kSlotW[] = {120, 120, 134};
constexpr double kTrackY[] = {350, 392};
constexpr double kTrackLeft = 230, kTrackRight = 560;

// The plates reach past the tracks' right ends far enough for the volume figure ("100 %") to
// stand inside them.
constexpr double kPlateInset = 24;

void RowPlate(cairo_t* cr, double centreY, const std::string& caption) {
  ui::ChamferPath(cr, kPlateInset, centreY - 17, kPanelW - 2 * kPlateInset, 34, 7);
  SetColor(cr, Hex(0x3fd0ff, 0.05));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.18));
  cairo_stroke(cr);
  cairo_rectangle(cr, kPlateInset + 10, centreY - 8, 4, 16);
  SetColor(cr, ui::kOrange);
  cairo_fill(cr);
  ui::Label(cr, caption, kPlateInset + 24, centreY + 6, 17, ui::kWhite);
}

void SlotWell(cairo_t* cr, double x, double centreY, double w) {
  ui::ChamferPath(cr, x, centreY - kSlotH / 2 + 1, w, kSlotH - 2, 5);
  SetColor(cr, Hex(0x020812, 0.85));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.35));
  cairo_stroke(cr);
}

void Track(cairo_t* cr, double centreY) {
  ui::ChamferPath(cr, kTrackLeft - 4, centreY - 4, kTrackRight - kTrackLeft + 8, 8, 3);
  SetColor(cr, Hex(0x020812, 0.9));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.45));
  cairo_stroke(cr);
  // A tick every 10 %.
  for (int step = 0; step <= 10; ++step) {
    const double x = kTrackLeft + (kTrackRight - kTrackLeft) * step / 10.0;
    cairo_rectangle(cr, std::round(x) - 0.5, centreY + 7, 1, step % 5 == 0 ? 6 : 3);
  }
  SetColor(cr, Hex(0x3fd0ff, 0.5));
  cairo_fill(cr);
}

const Registrar panel(Picture{
    Archive::Menu, "scr_controls", kPanelW, kPanelH, 1,
    DoubleGlazed([](cairo_t* cr, int, int, int w, int h) {
      ui::Panel(cr, 0, 0, w, h);
      ui::Heading(cr, Tr("Управление и звук", "Controls and sound"), w / 2.0, 52, 30);
      const std::string columns[] = {Tr("Клавиша", "Key"), Tr("Ещё клавиша", "Another key"),
                                     Tr("Геймпад", "Gamepad")};
      for (int c = 0; c < 3; ++c) {
        ui::CentredLabel(cr, columns[c], kSlotX[c] + kSlotW[c] / 2, 88, 13, Hex(0x8fb8d0),
                         Face::Regular);
      }
      const std::string actions[] = {Tr("Влево", "Left"), Tr("Вправо", "Right"),
                                     Tr("Вверх", "Up"),   Tr("Вниз", "Down"),
                                     Tr("Огонь", "Fire"), Tr("Пауза (и Esc)", "Pause (and Esc)")};
      for (int row = 0; row < 6; ++row) {
        const double y = kFirstRow + kRowStep * row;
        RowPlate(cr, y, actions[row]);
        for (int c = 0; c < 3; ++c) SlotWell(cr, kSlotX[c], y, kSlotW[c]);
      }
      const std::string volumes[] = {Tr("Музыка", "Music"), Tr("Эффекты", "Effects")};
      for (int v = 0; v < 2; ++v) {
        RowPlate(cr, kTrackY[v], volumes[v]);
        Track(cr, kTrackY[v]);
      }
    })});

// The volume knob: pattern 0 at rest, pattern 1 under the pointer or dragged.
const Registrar knob(Picture{Archive::Menu, "b_knob", 16, 26, 2,
                             [](cairo_t* cr, int pattern, int, int w, int h) {
                               ui::ChamferPath(cr, 1.5, 1.5, w - 3, h - 3, 4);
                               cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
                               if (pattern == 1) {
                                 cairo_pattern_add_color_stop_rgba(body, 0, 1.0, 0.75, 0.45, 1);
                                 cairo_pattern_add_color_stop_rgba(body, 1, 0.85, 0.40, 0.08, 1);
                               } else {
                                 cairo_pattern_add_color_stop_rgba(body, 0, 0.80, 0.95, 1.0, 1);
                                 cairo_pattern_add_color_stop_rgba(body, 1, 0.20, 0.60, 0.85, 1);
                               }
                               cairo_set_source(cr, body);
                               cairo_fill_preserve(cr);
                               cairo_pattern_destroy(body);
                               cairo_set_line_width(cr, 1);
                               SetColor(cr, Hex(0x0b1630));
                               cairo_stroke(cr);
                               for (const double y : {h / 2.0 - 4, h / 2.0, h / 2.0 + 4}) {
                                 cairo_rectangle(cr, 4, std::round(y), w - 8, 1);
                               }
                               SetColor(cr, Hex(0x0b1630, 0.6));
                               cairo_fill(cr);
                             }});

DrawTile LabelledButton(Words label, double textSize) {
  return [label, textSize](cairo_t* cr, int pattern, int, int w, int h) {
    ui::Button(cr, w, h, label, pattern == 1, textSize);
  };
}

// On the controls screen the defaults at X 94 and back at 560, Y 515.
const Registrar defaults(Picture{Archive::Menu, "b_defaults", 240, 46, 2,
                                 LabelledButton({"По умолчанию", "Defaults"}, 19)});

}  // namespace
}  // namespace art
