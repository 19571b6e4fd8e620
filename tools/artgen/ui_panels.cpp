// Menu panels (options, high-score table, the two confirmation dialogs) and the in-game panels
// (quit, game over, name entry, send the result, level complete).
#include <cmath>
#include <initializer_list>
#include <string>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

using ui::Face;

// The dialog panels stand at X 120 and are 560 wide, centred on the screen. The program draws
// the score and the name box centred on X 385, i.e. 265 px into the panel.
constexpr int kDialogW = 560;
constexpr double kContentCx = 265;

// A bold title centred over the content on `baseline`: fitted to `maxWidth`, ringed by a soft
// glow of `glow` and filled top to bottom through `stops` (offset, red, green, blue).
struct Stop {
  double offset, r, g, b;
};
void GlowingTitle(cairo_t* cr, const std::string& text, double maxSize, double maxWidth,
                  double baseline, Rgba glow, std::initializer_list<Stop> stops) {
  const double size = ui::FitSize(cr, text, Face::Bold, maxSize, maxWidth);
  const double tw = ui::TextWidth(cr, text, Face::Bold, size);
  ui::SelectFace(cr, Face::Bold, size);
  cairo_move_to(cr, kContentCx - tw / 2, baseline);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = 5; i >= 1; --i) {
    cairo_set_line_width(cr, i * 3.0);
    cairo_set_source_rgba(cr, glow.r, glow.g, glow.b, glow.a);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
  for (const Stop& stop : stops)
    cairo_pattern_add_color_stop_rgb(fill, stop.offset, stop.r, stop.g, stop.b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// Lamp sockets where the five flashing lights sit in their dialog layout (panel coordinates).
void LampSockets(cairo_t* cr) {
  auto socket = [cr](double x, double y, double r) {
    cairo_arc(cr, x, y, r + 2, 0, 2 * M_PI);
    SetColor(cr, Hex(0x02060e, 0.95));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r / 3, y - r / 3, 0, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.55, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.12, 0.18);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, x, y, r + 2, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    SetColor(cr, Hex(0x3fd0ff, 0.6));
    cairo_stroke(cr);
  };
  // Twin indicators and the status lamp in the top-right corner.
  ui::ChamferPath(cr, 470, 24, 46, 62, 6);
  SetColor(cr, Hex(0x050b18, 0.85));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.35));
  cairo_stroke(cr);
  socket(485, 35, 4);
  socket(496, 35, 4);
  socket(500, 71, 6);
  // The beacon on the left.
  socket(33, 52, 7);
  // The emitter slot on the top edge.
  ui::ChamferPath(cr, 236, 9, 92, 10, 4);
  SetColor(cr, Hex(0x050b18, 0.95));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x3fd0ff, 0.7));
  cairo_stroke(cr);
  cairo_rectangle(cr, 244, 13, 76, 2);
  SetColor(cr, Hex(0x7fdcff, 0.45));
  cairo_fill(cr);
}

void DialogBase(cairo_t* cr, int w, int h) {
  ui::Panel(cr, 0, 0, w, h);
  LampSockets(cr);
}

// A warning sign for the questions: a triangle with an exclamation mark.
void WarningSign(cairo_t* cr, double cx, double cy, double size, Rgba color) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx, cy - size * 0.55);
  cairo_line_to(cr, cx + size * 0.6, cy + size * 0.45);
  cairo_line_to(cr, cx - size * 0.6, cy + size * 0.45);
  cairo_close_path(cr);
  Glow(cr, cx, cy, size * 1.1, Rgba{color.r, color.g, color.b, 0.25});
  cairo_move_to(cr, cx, cy - size * 0.55);
  cairo_line_to(cr, cx + size * 0.6, cy + size * 0.45);
  cairo_line_to(cr, cx - size * 0.6, cy + size * 0.45);
  cairo_close_path(cr);
  cairo_set_line_width(cr, size * 0.09);
  SetColor(cr, color);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - size * 0.05, cy - size * 0.22, size * 0.1, size * 0.38);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy + size * 0.29, size * 0.065, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Text for the yes/no row: the buttons sit at panel (338, 304) and (408, 305).
void AnswerHint(cairo_t* cr, const std::string& text) {
  ui::Label(cr, text, 40, 332, 15, Hex(0x8fb8d0), Face::Regular);
  cairo_rectangle(cr, 30, 296, 440, 1);
  cairo_pattern_t* p = cairo_pattern_create_linear(30, 0, 470, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.82, 1.0, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0.25, 0.82, 1.0, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.82, 1.0, 0.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

struct Question {
  Words heading;
  Words question;
  Words detail;
  Rgba signColor;
};

DrawTile QuestionPanel(Question q) {
  return [q](cairo_t* cr, int, int, int w, int h) {
    DialogBase(cr, w, h);
    ui::Heading(cr, q.heading, kContentCx, 66, 30);
    WarningSign(cr, kContentCx, 150, 62, q.signColor);
    const std::string question = q.question;
    const double size = ui::FitSize(cr, question, Face::Bold, 24, 430);
    ui::CentredLabel(cr, question, kContentCx, 222, size, ui::kWhite);
    ui::Paragraph(cr, q.detail, kContentCx - 210, 256, 420, 16, 21, Hex(0xa8dcf0), Face::Regular,
                  true);
    AnswerHint(cr, Tr("Ваш выбор:", "Your choice:"));
  };
}

// Main menu: clear the table and leave the program.
const Registrar clearPanel(Picture{
    Archive::Menu, "scr_clearhiscr", kDialogW, 370, 1,
    DoubleGlazed(QuestionPanel({{"Очистка таблицы", "Clear the table"},
                                {"Очистить таблицу рекордов?", "Clear the high-score table?"},
                                {"Все результаты будут удалены, в таблице "
                                 "останутся только исходные записи.",
                                 "Every result will be removed; only the "
                                 "table's starting entries will stay."},
                                Hex(0xffb13a)}))});
const Registrar exitPanel(Picture{
    Archive::Menu, "scr_ExitTheGame", kDialogW, 370, 1,
    QuestionPanel({{"Выход", "Exit"},
                   {"Вы действительно хотите выйти?", "Do you really want to quit?"},
                   {"Возвращайтесь скорее, пилот! Вас ждут "
                    "новые сектора.",
                    "Come back soon, pilot! New sectors "
                    "are waiting for you."},
                   Hex(0x7fe6ff)})});

// In play: quit the running game (which ends it as a lost game).
const Registrar quitPanel(Picture{
    Archive::Play, "scr_exitgame", kDialogW, 370, 1,
    QuestionPanel({{"Пауза", "Pause"},
                   {"Завершить текущую игру?", "End the current game?"},
                   {"Полёт будет прерван, а набранные очки "
                    "можно будет записать в таблицу рекордов.",
                    "The flight will be cut short; the points "
                    "scored can go into the high-score table."},
                   Hex(0xffb13a)})});

// Send the result to the world table.
const Registrar sendPanel(Picture{
    Archive::Play, "scr_send", kDialogW, 370, 1, [](cairo_t* cr, int, int, int w, int h) {
      DialogBase(cr, w, h);
      ui::Heading(cr, Tr("Мировые рекорды", "World table"), kContentCx, 66, 30);
      // A globe with a meridian grid stands for the online table.
      const double gx = kContentCx, gy = 150, r = 38;
      Glow(cr, gx, gy, r * 1.7, Hex(0x3fd0ff, 0.3));
      cairo_arc(cr, gx, gy, r, 0, 2 * M_PI);
      cairo_pattern_t* p = cairo_pattern_create_radial(gx - 12, gy - 14, 2, gx, gy, r);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.9, 1.0);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.25, 0.45);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_set_line_width(cr, 1.5);
      cairo_set_source_rgba(cr, 0.85, 0.97, 1.0, 0.8);
      for (double k : {0.35, 0.7, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, gx, gy);
        cairo_scale(cr, k, 1);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
      }
      for (double dy : {-0.5, 0.0, 0.5}) {
        const double half = r * std::sqrt(1 - dy * dy);
        cairo_move_to(cr, gx - half, gy + dy * r);
        cairo_line_to(cr, gx + half, gy + dy * r);
      }
      cairo_stroke(cr);
      // Orbiting arrow: the result going up.
      cairo_set_line_width(cr, 3);
      SetColor(cr, ui::kOrange);
      cairo_arc(cr, gx, gy, r + 12, -2.6, -0.5);
      cairo_stroke(cr);
      const double ax = gx + (r + 12) * std::cos(-0.5), ay = gy + (r + 12) * std::sin(-0.5);
      cairo_move_to(cr, ax + 8, ay - 2);
      cairo_line_to(cr, ax - 4, ay - 7);
      cairo_line_to(cr, ax - 1, ay + 7);
      cairo_close_path(cr);
      cairo_fill(cr);
      ui::CentredLabel(cr, Tr("Отправить результат?", "Send the result?"), kContentCx, 226, 24,
                       ui::kWhite);
      ui::Paragraph(cr,
                    Tr("Ваш счёт и имя будут опубликованы в мировой таблице рекордов "
                       "на сайте игры.",
                       "Your score and name will be published in the world table on the "
                       "game's website."),
                    kContentCx - 210, 258, 420, 16, 21, Hex(0xa8dcf0), Face::Regular, true);
      AnswerHint(cr, Tr("Нужно подключение к Интернету", "An Internet connection is needed"));
    }});

// Game over: shown while the panel slides in, before the name entry.
const Registrar gameOver(Picture{
    Archive::Play, "scr_gameover", kDialogW, 240, 1, [](cairo_t* cr, int, int, int w, int h) {
      DialogBase(cr, w, h);
      // Large red-orange lettering with a hot glow.
      GlowingTitle(cr, Tr("ИГРА ОКОНЧЕНА", "GAME OVER"), 52, 440, 138, Rgba{1.0, 0.35, 0.1, 0.08},
                   {{0, 1.0, 0.93, 0.6}, {0.55, 1.0, 0.55, 0.12}, {1, 0.85, 0.16, 0.1}});
      ui::CentredLabel(cr, Tr("Спасибо за полёт, пилот!", "Thanks for flying, pilot!"), kContentCx,
                       186, 20, Hex(0xcdefff));
      // Hazard stripes along the bottom.
      cairo_save(cr);
      ui::ChamferPath(cr, 60, 206, 410, 10, 4);
      cairo_clip_preserve(cr);
      SetColor(cr, Hex(0x1a0a06, 0.9));
      cairo_fill(cr);
      for (double x = 40; x < 480; x += 20) {
        cairo_move_to(cr, x, 216);
        cairo_line_to(cr, x + 10, 206);
        cairo_line_to(cr, x + 20, 206);
        cairo_line_to(cr, x + 10, 216);
        cairo_close_path(cr);
      }
      SetColor(cr, Hex(0xff7a1a, 0.75));
      cairo_fill(cr);
      cairo_restore(cr);
    }});

// Name entry: the program writes the score in dark figures on the lit display (top at Y 225,
// panel 85) and the name box stands at (268, 388), panel (148, 248).
const Registrar youLose(Picture{
    Archive::Play, "scr_youlose", kDialogW, 330, 1, [](cairo_t* cr, int, int, int w, int h) {
      DialogBase(cr, w, h);
      ui::Heading(cr, Tr("Ваш результат", "Your result"), kContentCx, 56, 28);
      // Score display: a lit glass plate in a dark bezel.
      const double px = kContentCx - 140, py = 76, pw = 280, ph = 56;
      ui::ChamferPath(cr, px - 4, py - 4, pw + 8, ph + 8, 10);
      SetColor(cr, Hex(0x02060e));
      cairo_fill(cr);
      Glow(cr, kContentCx, py + ph / 2, 190, Hex(0x3fd0ff, 0.18));
      ui::ChamferPath(cr, px, py, pw, ph, 8);
      cairo_pattern_t* plate = cairo_pattern_create_linear(0, py, 0, py + ph);
      cairo_pattern_add_color_stop_rgb(plate, 0, 0.93, 0.99, 1.0);
      cairo_pattern_add_color_stop_rgb(plate, 0.5, 0.80, 0.95, 1.0);
      cairo_pattern_add_color_stop_rgb(plate, 1, 0.62, 0.86, 0.96);
      cairo_set_source(cr, plate);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(plate);
      cairo_set_line_width(cr, 1.5);
      SetColor(cr, Hex(0x3fd0ff));
      cairo_stroke(cr);
      ui::Label(cr, Tr("ОЧКИ", "SCORE"), px + 10, py + ph - 8, 10, Hex(0x2a5a78, 0.8), Face::Bold);
      ui::CentredLabel(cr, Tr("Введите своё имя:", "Enter your name:"), kContentCx, 220, 21,
                       ui::kWhite);
      // Bezel around the name box.
      ui::ChamferPath(cr, 142, 242, 252, 52, 10);
      SetColor(cr, Hex(0x02060e, 0.9));
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1);
      SetColor(cr, Hex(0x3fd0ff, 0.5));
      cairo_stroke(cr);
      ui::CentredLabel(cr, Tr("и нажмите Enter", "and press Enter"), kContentCx, 316, 15,
                       Hex(0x8fb8d0), Face::Regular);
    }});

// Level complete: shown while the ship leaves through the jump gate.
const Registrar levelComplete(Picture{
    Archive::Play, "scr_levcompl", kDialogW, 220, 1, [](cairo_t* cr, int, int, int w, int h) {
      DialogBase(cr, w, h);
      GlowingTitle(cr, Tr("УРОВЕНЬ ПРОЙДЕН!", "LEVEL COMPLETE!"), 44, 360, 120,
                   Rgba{0.3, 1.0, 0.6, 0.07}, {{0, 0.9, 1.0, 0.95}, {1, 0.3, 0.95, 0.65}});
      ui::CentredLabel(cr, Tr("Гиперпрыжок к следующему сектору", "Hyperjump to the next sector"),
                       kContentCx, 168, 19, Hex(0xcdefff));
      // Upward chevrons on both sides: the ship is leaving through the gate.
      for (double cx : {50.0, 480.0}) {
        for (int i = 0; i < 3; ++i) {
          const double cy = 132 - i * 18;
          cairo_move_to(cr, cx - 14, cy + 7);
          cairo_line_to(cr, cx, cy - 5);
          cairo_line_to(cr, cx + 14, cy + 7);
          cairo_set_line_width(cr, 4);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
          cairo_set_source_rgba(cr, 0.35, 1.0, 0.65, 0.35 + 0.25 * i);
          cairo_stroke(cr);
        }
        Glow(cr, cx, 110, 34, Hex(0x52ff9a, 0.2));
      }
    }});

// Line icons of the settings rows, about 24 px, centred on (cx, cy).
void IconStroke(cairo_t* cr) {
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Hex(0x7fe6ff));
  cairo_stroke(cr);
}

void MonitorIcon(cairo_t* cr, double cx, double cy) {
  RoundedRect(cr, cx - 12, cy - 10, 24, 16, 2);
  IconStroke(cr);
  cairo_move_to(cr, cx, cy + 6);
  cairo_line_to(cr, cx, cy + 10);
  cairo_move_to(cr, cx - 6, cy + 11);
  cairo_line_to(cr, cx + 6, cy + 11);
  IconStroke(cr);
}

void NoteIcon(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 4, cy + 7);
  cairo_line_to(cr, cx - 4, cy - 10);
  cairo_line_to(cr, cx + 9, cy - 12);
  cairo_line_to(cr, cx + 9, cy + 4);
  IconStroke(cr);
  for (const double x : {cx - 8.0, cx + 5.0}) {
    cairo_save(cr);
    cairo_translate(cr, x, x < cx ? cy + 8 : cy + 5);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, Hex(0x7fe6ff));
    cairo_fill(cr);
  }
}

void SpeakerIcon(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 12, cy - 4);
  cairo_line_to(cr, cx - 7, cy - 4);
  cairo_line_to(cr, cx - 1, cy - 10);
  cairo_line_to(cr, cx - 1, cy + 10);
  cairo_line_to(cr, cx - 7, cy + 4);
  cairo_line_to(cr, cx - 12, cy + 4);
  cairo_close_path(cr);
  IconStroke(cr);
  for (const double r : {6.0, 11.0}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, -0.8, 0.8);
    IconStroke(cr);
  }
}

void PinIcon(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx, cy + 12);
  // Tangents from the tip meet the circle 60 degrees either side of straight down.
  cairo_arc(cr, cx, cy - 4, 8, M_PI * 5 / 6, M_PI * 13 / 6);
  cairo_close_path(cr);
  IconStroke(cr);
  cairo_arc(cr, cx, cy - 4, 3, 0, 2 * M_PI);
  SetColor(cr, ui::kOrange);
  cairo_fill(cr);
}

// Options panel at (70, 60): captions left of the switches at Y 230, 293, 356 and of the box at
// Y 417 (panel rows 191, 254, 317, 377).
const Registrar options(Picture{
    Archive::Menu, "scr_opt", 660, 430, 1, DoubleGlazed([](cairo_t* cr, int, int, int w, int h) {
      ui::Panel(cr, 0, 0, w, h);
      ui::Heading(cr, Tr("Настройки", "Settings"), w / 2.0, 62, 34);
      ui::CentredLabel(cr,
                       Tr("Новый режим экрана включится после нажатия «Применить»",
                          "A new screen mode takes effect when you press Apply"),
                       w / 2.0, 118, 14, Hex(0x8fb8d0), Face::Regular);
      struct Row {
        std::string caption;
        double centreY;
        double controlX;
        void (*icon)(cairo_t*, double cx, double cy);
      };
      const Row rows[] = {{Tr("Режим экрана", "Screen mode"), 191, 366, MonitorIcon},
                          {Tr("Музыка", "Music"), 254, 366, NoteIcon},
                          {Tr("Звук", "Sound"), 317, 366, SpeakerIcon},
                          {Tr("Ваш город", "Your city"), 377, 377, PinIcon}};
      for (const Row& r : rows) {
        // Row plate, caption, and a dotted leader up to the control.
        ui::ChamferPath(cr, 36, r.centreY - 25, w - 72, 50, 8);
        SetColor(cr, Hex(0x3fd0ff, 0.05));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        SetColor(cr, Hex(0x3fd0ff, 0.18));
        cairo_stroke(cr);
        cairo_rectangle(cr, 46, r.centreY - 9, 4, 18);
        SetColor(cr, ui::kOrange);
        cairo_fill(cr);
        r.icon(cr, 76, r.centreY);
        ui::Label(cr, r.caption, 100, r.centreY + 8, 22, ui::kWhite);
        const double start = 100 + ui::TextWidth(cr, r.caption, Face::Bold, 22) + 14;
        for (double x = start; x < r.controlX - 12; x += 8) {
          cairo_rectangle(cr, x, r.centreY + 5, 2, 2);
        }
        SetColor(cr, Hex(0x3fd0ff, 0.45));
        cairo_fill(cr);
      }
    })});

// High-score table at (75, 62): ten rows drawn by the program from Y 203 in steps of 23
// (panel 141), columns centred on X 177, 390, 608 (panel 102, 315, 533).
const Registrar hiscores(Picture{
    Archive::Menu, "scr_hiscr", 650, 400, 1, [](cairo_t* cr, int, int, int w, int h) {
      ui::Panel(cr, 0, 0, w, h);
      ui::Heading(cr, Tr("Таблица рекордов", "High scores"), w / 2.0, 58, 32);
      const double columns[] = {102, 315, 533};
      const std::string headers[] = {Tr("Место", "Place"), Tr("Имя", "Name"), Tr("Очки", "Score")};
      const double top = 141, step = 23, left = 40, right = w - 40;
      // Header bar.
      ui::ChamferPath(cr, left, 100, right - left, 32, 6);
      cairo_pattern_t* bar = cairo_pattern_create_linear(0, 100, 0, 132);
      cairo_pattern_add_color_stop_rgba(bar, 0, 0.25, 0.82, 1.0, 0.28);
      cairo_pattern_add_color_stop_rgba(bar, 1, 0.25, 0.82, 1.0, 0.10);
      cairo_set_source(cr, bar);
      cairo_fill(cr);
      cairo_pattern_destroy(bar);
      for (int c = 0; c < 3; ++c) {
        ui::CentredLabel(cr, headers[c], columns[c], 123, 18, Hex(0xcdefff));
      }
      // Alternate row bands, with gold, silver and bronze marks for the first three places.
      for (int i = 0; i < 10; ++i) {
        const double y = top + i * step - 1;
        cairo_rectangle(cr, left, y, right - left, step);
        SetColor(cr, Hex(0x3fd0ff, i % 2 == 0 ? 0.07 : 0.02));
        cairo_fill(cr);
      }
      const Rgba medals[] = {Hex(0xffd34d), Hex(0xc8d0d8), Hex(0xd08a4a)};
      for (int i = 0; i < 3; ++i) {
        // Level with the digits of the place, which sit low in their 23 px row.
        const double cy = top + i * step + step / 2 + 5;
        cairo_move_to(cr, left + 12, cy - 6);
        cairo_line_to(cr, left + 18, cy);
        cairo_line_to(cr, left + 12, cy + 6);
        cairo_line_to(cr, left + 6, cy);
        cairo_close_path(cr);
        SetColor(cr, medals[i]);
        cairo_fill(cr);
      }
      // Column separators.
      for (double x : {208.0, 424.0}) {
        cairo_rectangle(cr, x, 104, 1, top + 10 * step - 104);
        SetColor(cr, Hex(0x3fd0ff, 0.25));
        cairo_fill(cr);
      }
      cairo_rectangle(cr, left, top + 10 * step + 2, right - left, 1.5);
      SetColor(cr, Hex(0x3fd0ff, 0.5));
      cairo_fill(cr);
      (void)h;
    }});

}  // namespace
}  // namespace art
