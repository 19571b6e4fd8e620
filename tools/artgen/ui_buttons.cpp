// Menu and dialog buttons (pattern 0 normal, pattern 1 mouse over), the settings toggles
// (pattern 0 on, pattern 1 off) and the two text boxes.
#include <cmath>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

using ui::Face;

DrawTile LabelledButton(Words label, double textSize = 0) {
  return [label, textSize](cairo_t* cr, int pattern, int, int w, int h) {
    ui::Button(cr, w, h, label, pattern == 1, textSize);
  };
}

Picture MenuButton(Archive archive, const char* name, int w, int h, Words label,
                   double textSize = 0) {
  return Picture{archive, name, w, h, 2, LabelledButton(label, textSize)};
}

// Main menu column: 60 px rows, right-aligned at X 700.
constexpr int kMainW = 250, kMainH = 52;
const Registrar stgame(MenuButton(Archive::Menu, "b_stgame", kMainW, kMainH,
                                  {"Новая игра", "New game"}));
const Registrar opt(MenuButton(Archive::Menu, "b_opt", kMainW, kMainH, {"Настройки", "Settings"}));
const Registrar hiscr(MenuButton(Archive::Menu, "b_hiscr", kMainW, kMainH,
                                 {"Рекорды", "High scores"}));
const Registrar help(MenuButton(Archive::Menu, "b_help", kMainW, kMainH, {"Помощь", "Help"}));
const Registrar visit(MenuButton(Archive::Menu, "b_visit", kMainW, kMainH,
                                 {"Другие игры", "More games"}));
const Registrar exitButton(MenuButton(Archive::Menu, "b_exit", kMainW, kMainH, {"Выход", "Exit"}));

// Help pages: back at X 80, previous at 237, next at 500, all at Y 515.
const Registrar back(MenuButton(Archive::Menu, "b_back", 150, 46, {"Назад", "Back"}, 19));
const Registrar prev(MenuButton(Archive::Menu, "b_prev", 220, 46, {"Предыдущая", "Previous"}, 19));
const Registrar next(MenuButton(Archive::Menu, "b_next", 200, 46, {"Далее", "Next"}, 19));

// Options: apply at X 94, cancel at 308 and the controls at 522, Y 508: one row of equal
// buttons centred under the panel (X 70 to 730).
constexpr int kOptionsRowW = 184;
const Registrar apply(MenuButton(Archive::Menu, "b_apply", kOptionsRowW, 46, {"Применить", "Apply"},
                                 19));
const Registrar cancel(MenuButton(Archive::Menu, "b_cancel", kOptionsRowW, 46, {"Отмена", "Cancel"},
                                  19));
const Registrar controls(MenuButton(Archive::Menu, "b_controls", kOptionsRowW, 46,
                                    {"Управление", "Controls"}, 19));

// High scores: clear at (138, 480) and world table at (135, 520) share a column 40 px apart.
const Registrar clr(MenuButton(Archive::Menu, "b_clrhiscr", 270, 38, {"Очистить", "Clear"}, 17));
const Registrar world(MenuButton(Archive::Menu, "b_viewwhiscr", 270, 38,
                                 {"Мировые рекорды", "World table"}, 17));
const Registrar back1(MenuButton(Archive::Menu, "b_back1", 150, 46, {"Назад", "Back"}, 19));

// Yes at X 458 and no at X 528 leave a 70 px pitch.
const Registrar yes(MenuButton(Archive::Menu, "b_yes", 66, 40, {"Да", "Yes"}, 17), Archive::Play);
const Registrar no(MenuButton(Archive::Menu, "b_no", 66, 40, {"Нет", "No"}, 17), Archive::Play);

// A settings switch: a lamp and the state's word; pattern 0 is the "on" look.
void Toggle(cairo_t* cr, int w, int h, const std::string& label, bool on) {
  cairo_save(cr);
  const double x = 2, y = 2, bw = w - 4, bh = h - 4;
  ui::ChamferPath(cr, x, y, bw, bh, 9);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + bh);
  if (on) {
    cairo_pattern_add_color_stop_rgba(body, 0, 0.10, 0.28, 0.42, 0.96);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.03, 0.09, 0.18, 0.96);
  } else {
    cairo_pattern_add_color_stop_rgba(body, 0, 0.09, 0.11, 0.17, 0.94);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.03, 0.04, 0.08, 0.94);
  }
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  cairo_set_line_width(cr, 1.5);
  ui::ChamferPath(cr, x + 0.5, y + 0.5, bw - 1, bh - 1, 9);
  SetColor(cr, on ? Hex(0x7fe6ff) : Hex(0x3a5a78));
  cairo_stroke(cr);
  // Recessed lamp well on the left.
  const double lampX = x + bh * 0.55 + 2, lampY = y + bh / 2;
  ui::Lamp(cr, lampX, lampY, bh * 0.2, on ? Hex(0x52ff9a) : Hex(0xff4a3a), true);
  if (!on) {
    // An unlit lamp reads better as "off" than a red one; dim it down again.
    cairo_arc(cr, lampX, lampY, bh * 0.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.08, 0.55);
    cairo_fill(cr);
  }
  const double textLeft = lampX + bh * 0.45;
  double size = ui::FitSize(cr, label, Face::Bold, bh * 0.46, x + bw - 8 - textLeft);
  ui::SelectFace(cr, Face::Bold, size);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "Н", &cap);
  const double tw = ui::TextWidth(cr, label, Face::Bold, size);
  const double tx = textLeft + (x + bw - 6 - textLeft - tw) / 2;
  ui::Label(cr, label, tx, lampY + cap.height / 2, size, on ? ui::kWhite : Hex(0x8aa0b8));
  cairo_restore(cr);
}

DrawTile ToggleTile(Words onLabel, Words offLabel) {
  return [onLabel, offLabel](cairo_t* cr, int pattern, int, int w, int h) {
    Toggle(cr, w, h, pattern == 0 ? onLabel : offLabel, pattern == 0);
  };
}

// Screen-mode, music and sound switches in one column at X 440, all of one width.
constexpr int kSwitchW = 220;
const Registrar scrmode(Picture{Archive::Menu, "b_scrmode", kSwitchW, 42, 2,
                                ToggleTile({"Полный экран", "Full screen"}, {"В окне", "Window"})});
const Registrar onOff(Picture{Archive::Menu, "b_on", kSwitchW, 42, 2,
                              ToggleTile({"Вкл", "On"}, {"Выкл", "Off"})});

// The language switch at the options panel's top right (X 574, Y 78): pattern 0 Russian, 1
// English. Both are lit and drawn the same in either set, each language named in itself.
const Registrar language(Picture{Archive::Menu, "b_lang", 130, 38, 2,
                                 [](cairo_t* cr, int pattern, int, int w, int h) {
                                   Toggle(cr, w, h, pattern == 0 ? "Русский" : "English", true);
                                 }});

// Text boxes hold 12 glyph tiles of 18 px after a 3 px margin, then the caret: 237 px and a
// little room.
constexpr int kBoxW = 240, kBoxH = 40;

// Options box: white text is drawn on it, so the field is dark.
const Registrar edit(Picture{Archive::Menu, "Edit", kBoxW, kBoxH, 1,
                             [](cairo_t* cr, int, int, int w, int h) {
                               ui::ChamferPath(cr, 0.5, 0.5, w - 1, h - 1, 7);
                               cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
                               cairo_pattern_add_color_stop_rgba(p, 0, 0.01, 0.03, 0.08, 0.97);
                               cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.11, 0.22, 0.97);
                               cairo_set_source(cr, p);
                               cairo_fill_preserve(cr);
                               cairo_pattern_destroy(p);
                               cairo_set_line_width(cr, 1.5);
                               SetColor(cr, Hex(0x3fd0ff));
                               cairo_stroke(cr);
                               // Inner shadow along the top makes the field look sunk.
                               cairo_rectangle(cr, 4, 3, w - 8, 4);
                               cairo_pattern_t* s = cairo_pattern_create_linear(0, 3, 0, 7);
                               cairo_pattern_add_color_stop_rgba(s, 0, 0, 0, 0, 0.6);
                               cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, 0);
                               cairo_set_source(cr, s);
                               cairo_fill(cr);
                               cairo_pattern_destroy(s);
                               cairo_rectangle(cr, 10, h - 4, w - 20, 1);
                               SetColor(cr, Hex(0x3fd0ff, 0.35));
                               cairo_fill(cr);
                             }});

// Name box of the game-over panel: the name is typed in black, so the field is a lit display.
const Registrar editname(Picture{Archive::Play, "editname", kBoxW, kBoxH, 1,
                                 [](cairo_t* cr, int, int, int w, int h) {
                                   ui::ChamferPath(cr, 0.5, 0.5, w - 1, h - 1, 7);
                                   SetColor(cr, Hex(0x0b1630));
                                   cairo_fill(cr);
                                   ui::ChamferPath(cr, 3, 3, w - 6, h - 6, 5);
                                   cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, h - 3);
                                   cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.99, 1.0);
                                   cairo_pattern_add_color_stop_rgb(p, 1, 0.70, 0.90, 0.98);
                                   cairo_set_source(cr, p);
                                   cairo_fill(cr);
                                   cairo_pattern_destroy(p);
                                   ui::ChamferPath(cr, 0.75, 0.75, w - 1.5, h - 1.5, 7);
                                   cairo_set_line_width(cr, 1.5);
                                   SetColor(cr, Hex(0x3fd0ff));
                                   cairo_stroke(cr);
                                   ui::ChamferPath(cr, 3.5, 3.5, w - 7, h - 7, 5);
                                   cairo_set_line_width(cr, 1);
                                   SetColor(cr, Hex(0x1f6f98, 0.8));
                                   cairo_stroke(cr);
                                 }});

}  // namespace
}  // namespace art
