// The four help pages shown at (50, 20): controls, the goal, prizes and enemies. Page 3 leaves
// the places of the seven animated prize icons free and writes what each prize does beside it.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Art.h"
#include "ui_style.h"

namespace art {
namespace {

using ui::Face;

// Paints the four help pages with cairo and registers each as a one-pattern picture of the menu
// archive. Each page painter starts with PageFrame, which lays down the panel, heading, counter
// and dots, and then adds its own content in page units measured from the panel's top-left corner.
// The small helpers for keys, the mouse, the gamepad and the portraits all draw through the one
// cairo context, so the current path, the source and the line width pass from one call to the next
// and the order of calls matters. The registrars at the end tie the painters to their picture
// names.
constexpr int kHelpW = 700, kHelpH = 480;
// The panel's top-left corner on screen; the icon places below are screen coordinates.
constexpr double kPanelX = 50, kPanelY = 20;

// Colour of running text on all four pages; the dimmer hints and the page counter pass their own
// colours instead.
const Rgba kBody = Hex(0xcfe9f7);
const Rgba kTitle = Hex(0xffffff);

// Has to be a page's first call, because the panel covers the whole tile and would hide anything
// drawn before it. `page` counts from 1. The total of four is written both in the counter text and
// in the dot loop, so a change in the number of pages touches both.
void PageFrame(cairo_t* cr, int w, int h, const std::string& title, int page) {
  ui::Panel(cr, 0, 0, w, h);
  ui::Heading(cr, title, w / 2.0, 56, 32);
  const std::string counter =
      Tr("Страница ", "Page ") + std::to_string(page) + Tr(" из 4", " of 4");
  // Label takes the left end of the text, so the measured width is subtracted to make the counter
  // end 40 units from the right edge, at x 660 on a 700-unit page. The face and size measured must
  // be the ones drawn.
  ui::Label(cr, counter, w - 40 - ui::TextWidth(cr, counter, Face::Regular, 13), h - 18, 13,
            Hex(0x6f9ab4), Face::Regular);
  // The dots sit at x 40, 56, 72 and 88. Page 3 lights the one with i = 2, at x 72.
  for (int i = 0; i < 4; ++i) {
    cairo_arc(cr, 40 + i * 16, h - 23, 4, 0, 2 * M_PI);
    SetColor(cr, i + 1 == page ? ui::kOrange : Hex(0x3fd0ff, 0.35));
    cairo_fill(cr);
  }
}

// Fills the current path (a key or the mouse, `h` tall from `y`) as a lit key cap with its rim.
void KeyCap(cairo_t* cr, double y, double h) {
  // The gradient runs in the caller's coordinates, so `y` and `h` must match the shape on the
  // path, or the shading will not span the cap.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.36, 0.52);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.15, 0.27);
  cairo_set_source(cr, p);
  // Keeps the path for the rim; the stroke at the end then uses it up, so the caller starts its
  // next shape on an empty path.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the source pattern, so ours can be dropped right after
  // the fill.
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x7fdcff, 0.9));
  cairo_stroke(cr);
}

// A keyboard key with its legend; returns the right edge.
double Key(cairo_t* cr, double x, double y, const std::string& legend, double minWidth = 38) {
  // size() counts bytes, not letters: "F12" has 3 and gets the large size, "Ctrl" has 4 and gets
  // the small one. A Cyrillic letter takes two bytes in UTF-8, so two of them already switch to
  // the small size.
  const double size = legend.size() > 3 ? 14 : 17;
  // Long legends widen the key, with 10 units of padding on each side; short ones stay at minWidth
  // so that single-letter keys line up.
  const double w = std::max(minWidth, ui::TextWidth(cr, legend, Face::Bold, size) + 20);
  const double h = 38;
  // The dark shape 3 units lower goes first, so that only its bottom edge shows under the cap, as
  // the key's thickness.
  RoundedRect(cr, x, y + 3, w, h, 6);
  SetColor(cr, Hex(0x02060e, 0.9));
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, 6);
  KeyCap(cr, y, h);
  // A faint sheen inset from the rim. It stops 9 units above the cap's bottom, which leaves a
  // darker front lip.
  RoundedRect(cr, x + 4, y + 3, w - 8, h - 12, 4);
  SetColor(cr, Rgba{1, 1, 1, 0.07});
  cairo_fill(cr);
  // The y given is a baseline, so it is pushed below the middle by a third of the type size to
  // centre the capitals by eye: at size 17 it lands 24.6 units below the key's top.
  ui::CentredLabel(cr, legend, x + w / 2, y + h / 2 + size * 0.33, size, ui::kWhite);
  return x + w;
}

// An arrow key: the legend is a drawn triangle pointing at `angle` (0 = up, clockwise).
void ArrowKey(cairo_t* cr, double x, double y, double angle) {
  // The triangle below is placed for a 38 by 38 key, so this width and the offsets of 19 belong
  // together.
  Key(cr, x, y, "", 38);
  cairo_save(cr);
  cairo_translate(cr, x + 19, y + 19);
  // Cairo's y axis points down, so positive angles turn clockwise: M_PI / 2 carries the tip from
  // (0, -8) to (8, 0), which points right.
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, -8);
  cairo_line_to(cr, 7, 5);
  cairo_line_to(cr, -7, 5);
  cairo_close_path(cr);
  SetColor(cr, ui::kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The four direction keys as a cross of keys with the top one at (x + 42, y).
void KeyCross(cairo_t* cr, double x, double y, const char* up, const char* left, const char* down,
              const char* right) {
  // Only `up` chooses between arrows and letters. With a null `up` the other three are ignored;
  // otherwise all four must be non-null, since each is turned into a std::string. The step of 42
  // is a 38-unit key plus a gap of 4.
  if (up == nullptr) {
    ArrowKey(cr, x + 42, y, 0);
    ArrowKey(cr, x, y + 42, -M_PI / 2);
    ArrowKey(cr, x + 42, y + 42, M_PI);
    ArrowKey(cr, x + 84, y + 42, M_PI / 2);
    return;
  }
  Key(cr, x + 42, y, up);
  Key(cr, x, y + 42, left);
  Key(cr, x + 42, y + 42, down);
  Key(cr, x + 84, y + 42, right);
}

// A key row of page 1 at a smaller scale: the keys from (x, y), then what they do.
double SmallKeys(cairo_t* cr, double x, double y, std::initializer_list<const char*> legends) {
  constexpr double kScale = 0.72;
  // Scaling the context shrinks legends, rims and shadows along with the caps, so Key needs no
  // small variant.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, kScale, kScale);
  double right = 0;
  // A `right` of 0 marks the first key, as a drawn key is at least 38 wide. Later keys start 8
  // units after the previous edge: three keys of minimum width end at 38, 84 and 130.
  for (const char* legend : legends) right = Key(cr, right == 0 ? 0 : right + 8, 0, legend) + 0;
  cairo_restore(cr);
  // Converts the edge back to the caller's units: 130 in key units is 93.6 on the page. An empty
  // list gives back x.
  return x + right * kScale;
}

void KeyRow(cairo_t* cr, double x, double y, std::initializer_list<const char*> legends,
            const std::string& what) {
  const double right = SmallKeys(cr, x, y, legends);
  // The text follows the measured end of the keys, so a longer translated legend moves it along.
  // The scaled keys are about 27 units tall, and a baseline at y + 19 sits level with their
  // legends.
  ui::Label(cr, what, right + 12, y + 19, 14, kBody, Face::Regular);
}

// A game controller seen from above: the stick, the D-pad, the face buttons and Start.
void Gamepad(cairo_t* cr, double x, double y) {
  // Clears any leftover path; otherwise cairo would join its current point to the first arc with a
  // line.
  cairo_new_path(cr);
  // The left half circle runs from bottom to top and the right one from top to bottom. Cairo links
  // them along the top edge by itself and close_path adds the bottom edge, giving a body 140 wide
  // and 52 tall that starts at y + 10, the span handed to KeyCap.
  cairo_arc(cr, x + 26, y + 36, 26, M_PI / 2, 3 * M_PI / 2);
  cairo_arc(cr, x + 114, y + 36, 26, -M_PI / 2, M_PI / 2);
  cairo_close_path(cr);
  KeyCap(cr, y + 10, 52);
  cairo_arc(cr, x + 26, y + 30, 9, 0, 2 * M_PI);
  SetColor(cr, Hex(0x02060e, 0.9));
  cairo_fill(cr);
  cairo_arc(cr, x + 26, y + 30, 6, 0, 2 * M_PI);
  SetColor(cr, Hex(0x7fdcff));
  cairo_fill(cr);
  // Both bars go into one path and are filled together; they wind the same way, so their overlap
  // stays solid.
  cairo_rectangle(cr, x + 44, y + 42, 18, 6);
  cairo_rectangle(cr, x + 50, y + 36, 6, 18);
  SetColor(cr, ui::kWhite);
  cairo_fill(cr);
  const struct {
    double dx, dy;
    std::uint32_t colour;
  } buttons[] = {
      {114, 48, 0x52ff9a}, {124, 38, 0xff5a5a}, {104, 38, 0x3fa8ff}, {114, 28, 0xffd34d}};
  // The offsets are from the pad's corner and place the four buttons 10 units around (114, 38).
  for (const auto& b : buttons) {
    cairo_arc(cr, x + b.dx, y + b.dy, 4.5, 0, 2 * M_PI);
    SetColor(cr, Hex(b.colour));
    cairo_fill(cr);
  }
  RoundedRect(cr, x + 76, y + 26, 12, 6, 3);
  SetColor(cr, ui::kOrange);
  cairo_fill(cr);
}

// (mx, my) is the top-left corner of a body 34 wide and 50 tall.
void Mouse(cairo_t* cr, double mx, double my) {
  RoundedRect(cr, mx, my, 34, 50, 16);
  KeyCap(cr, my, 50);
  // These lines set no colour or width: they use the rim's, which KeyCap leaves on the context.
  cairo_move_to(cr, mx + 17, my);
  cairo_line_to(cr, mx + 17, my + 19);
  cairo_move_to(cr, mx, my + 19);
  cairo_line_to(cr, mx + 34, my + 19);
  cairo_stroke(cr);
  // The tinted left button comes last and ends at mx + 16 and my + 18, just short of the dividing
  // lines at 17 and 19, so it does not cover them.
  RoundedRect(cr, mx + 2, my + 2, 14, 16, 7);
  SetColor(cr, Hex(0xff8a1f, 0.8));
  cairo_fill(cr);
}

// `y` is the baseline of the title, not its top.
void Section(cairo_t* cr, double x, double y, const std::string& title) {
  ui::Label(cr, title, x, y, 18, kTitle);
}

// The keys the game comes with, the controller, the menus and the screen keys. The box at the
// bottom right is left for the program, which writes the keys bound now into it.
void ControlsPage(cairo_t* cr, int, int, int w, int h) {
  PageFrame(cr, w, h, Tr("Управление", "Controls"), 1);
  // Keyboard, left column.
  constexpr double kLeft = 34;
  Section(cr, kLeft, 100, Tr("Клавиатура", "Keyboard"));
  cairo_save(cr);
  cairo_translate(cr, kLeft, 112);
  // The same scale as in SmallKeys, so the crosses match the key rows below. A cross is 122 units
  // wide, so the first ends at 88 page units and the second begins at 125; the word between them
  // is centred at 107.
  cairo_scale(cr, 0.72, 0.72);
  KeyCross(cr, 0, 0, nullptr, nullptr, nullptr, nullptr);
  KeyCross(cr, 174, 0, "W", "A", "S", "D");
  cairo_restore(cr);
  ui::CentredLabel(cr, Tr("или", "or"), kLeft + 107, 150, 13, Hex(0x8fb8d0), Face::Regular);
  ui::Label(cr, Tr("полёт", "flight"), kLeft + 224, 150, 14, kBody, Face::Regular);
  // The pointer from c_str() has to outlive only this statement: a temporary string lasts until
  // the full expression ends, after KeyRow has drawn the key. Storing the list for later use would
  // leave it dangling.
  KeyRow(cr, kLeft, 184, {Tr("Пробел", "Space").c_str(), "Ctrl", "N"}, Tr("огонь", "fire"));
  KeyRow(cr, kLeft, 222, {"Esc"}, Tr("пауза; в меню — назад", "pause; back in the menus"));
  KeyRow(cr, kLeft, 260, {"F12"}, Tr("снимок экрана", "screenshot"));
  KeyRow(cr, kLeft, 298, {"F11", "Alt+Enter"}, Tr("полный экран", "full screen"));
  // Rebinding.
  Section(cr, kLeft, 362, Tr("Свои клавиши", "Your own keys"));
  ui::Paragraph(cr,
                Tr("Настройки » Управление: у каждого действия две клавиши и кнопка геймпада, "
                   "там же громкость музыки и звуков.",
                   "Settings » Controls: every action takes two keys and a controller button; "
                   "the music and effects volumes are there too."),
                kLeft, 384, 300, 14, 18, kBody);
  // Divider between the columns.
  cairo_rectangle(cr, 352, 86, 1, 356);
  SetColor(cr, Hex(0x3fd0ff, 0.25));
  cairo_fill(cr);

  // Controller and menus, right column.
  constexpr double kRight = 370;
  Section(cr, kRight, 100, Tr("Геймпад", "Controller"));
  // The body is 140 wide, which leaves a gap of 16 before the text that starts at kRight + 156.
  Gamepad(cr, kRight, 104);
  ui::Paragraph(cr,
                Tr("Стик или крестовина — полёт, A — огонь, Start — пауза.",
                   "Stick or D-pad: flight; A: fire; Start: pause."),
                kRight + 156, 126, 150, 13, 17, kBody);
  Section(cr, kRight, 196, Tr("Меню", "Menus"));
  Mouse(cr, kRight, 206);
  ui::Paragraph(cr,
                Tr("Мышь выбирает кнопки. Клавиши тоже: стрелки ведут рамку, Enter нажимает, "
                   "Esc — назад.",
                   "The mouse picks the buttons, and so do the keys: the arrows move the frame, "
                   "Enter presses, Esc goes back."),
                kRight + 46, 220, 260, 13, 17, kBody);
  // The box for the keys bound now (screen 406..726 × 300..466).
  ui::ChamferPath(cr, kRight - 14, 280, 324, 166, 8);
  SetColor(cr, Hex(0x02060e, 0.55));
  // Keeps the chamfered path so that the border follows exactly the same outline.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x3fd0ff, 0.45));
  cairo_stroke(cr);
}

void GoalPage(cairo_t* cr, int, int, int w, int h) {
  PageFrame(cr, w, h, Tr("Цель игры", "The goal"), 2);
  const std::string paragraphs[] = {
      Tr("Ваш звездолёт прорывается сквозь бесконечную череду уровней над ночным океаном чужой "
         "планеты. Сбивайте вражеские корабли, разбивайте метеориты и уничтожайте пушки островов, "
         "станций и фортов.",
         "Your starship breaks through an endless series of levels above the night ocean of an "
         "alien planet. Shoot down enemy ships, smash meteorites and destroy the guns of islands, "
         "stations and forts."),
      Tr("Каждый уровень — это отрезок пути. Пролетите его до конца, и корабль уйдёт через "
         "гиперворота к следующему сектору.",
         "Every level is a stretch of the way. Fly it to the end and the ship goes through the "
         "hypergate to the next sector."),
      Tr("Выстрелы врагов, тараны и метеориты повреждают корабль. Полоса здоровья видна в правом "
         "нижнем углу. Когда она опустеет, вы потеряете одну из трёх жизней.",
         "Enemy shots, rams and meteorites damage the ship. The health bar is in the bottom right "
         "corner. When it runs empty, you lose one of your three lives."),
      Tr("За сбитые корабли, станции и пушки начисляются очки. Лучшие результаты попадают в "
         "таблицу "
         "рекордов, их можно отправить в мировую таблицу.",
         "Downed ships, stations and guns score points. The best results enter the high-score "
         "table and can be sent to the world table.")};
  // Baseline of the current paragraph's first line; the marker is placed from it too.
  double y = 110;
  for (const std::string& text : paragraphs) {
    // A small triangle beside the first line, pointing right. For y = 110 it spans 99 to 109 with
    // its tip at (56, 104).
    cairo_move_to(cr, 48, y - 11);
    cairo_line_to(cr, 56, y - 6);
    cairo_line_to(cr, 48, y - 1);
    cairo_close_path(cr);
    SetColor(cr, ui::kOrange);
    cairo_fill(cr);
    // The next paragraph starts from the position Paragraph returns plus 16, so a longer
    // translation pushes the rest down. Together the texts must stay above the page counter near
    // the bottom.
    y = ui::Paragraph(cr, text, 70, y, w - 120, 17, 24, kBody) + 16;
  }
}

// One prize on page 3. The icon position is kept in screen coordinates because the animated sprite
// is placed on the screen, not on the page; moving one means moving the other.
struct PrizeNote {
  double iconX, iconY;  // screen position of the animated icon
  std::string title;
  std::string text;
  double width;
};

void PrizesPage(cairo_t* cr, int, int, int w, int h) {
  PageFrame(cr, w, h, Tr("Призы", "Prizes"), 3);
  ui::CentredLabel(
      cr,
      Tr("Разбитый метеорит оставляет приз. Подберите его кораблём или щитом.",
         "A smashed meteorite leaves a prize. Pick it up with the ship or the shield."),
      w / 2.0, 106, 15, kBody, Face::Regular);
  ui::CentredLabel(cr,
                   Tr("Новое оружие действует ограниченное время, отсчёт виден под его значком.",
                      "A new weapon lasts a limited time, counted down under its icon."),
                   w / 2.0, 128, 14, Hex(0x8fb8d0), Face::Regular);
  const PrizeNote notes[] = {
      {125, 198, Tr("Двойная пушка", "Double gun"),
       Tr("Два снаряда за выстрел", "Two shells a shot"), 200},
      {125, 263, Tr("Плазма", "Plasma"), Tr("Тяжёлые медленные заряды", "Heavy, slow charges"),
       200},
      {125, 330, Tr("Лазер", "Laser"), Tr("Быстрые точные выстрелы", "Fast, accurate shots"), 200},
      {410, 190, Tr("Щит", "Shield"),
       Tr("Защищает корабль на время", "Guards the ship for a while"), 240},
      {410, 263, Tr("Ремонт", "Repair"), Tr("Плюс 30 единиц здоровья", "Plus 30 health"), 240},
      {410, 330, Tr("Жизнь", "Life"), Tr("Дополнительная жизнь", "An extra life"), 240},
      {240, 416, Tr("Кристаллы", "Crystals"), Tr("Дополнительные очки", "Extra points"), 300},
  };
  for (const PrizeNote& n : notes) {
    // Turns screen into page coordinates: the icon at (125, 198) gives (75, 178), and its window
    // is centred 28 units further in, at (103, 206).
    const double x = n.iconX - kPanelX, y = n.iconY - kPanelY;
    // A window in the panel for the icon: the icon is a sprite drawn before the panel, so the
    // panel must be clear where it shows. A soft glow rings the window.
    Glow(cr, x + 28, y + 28, 40, Hex(0x3fd0ff, 0.22));
    cairo_save(cr);
    // CLEAR erases to full transparency whatever the source colour is. It wipes the middle of the
    // glow as well, leaving only the ring outside radius 30. The restore must follow at once, or
    // the rim and texts would erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, x + 28, y + 28, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    // The rim's radius is 31, one more than the hole's, so the line lies on the panel around the
    // window.
    cairo_arc(cr, x + 28, y + 28, 31, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    SetColor(cr, Hex(0x3fd0ff, 0.35));
    cairo_stroke(cr);
    // The window ends at x + 58, so the texts start 10 units to its right.
    const double tx = x + 68;
    ui::Label(cr, n.title, tx, y + 24, 18, kTitle);
    ui::Label(cr, n.text, tx, y + 45, 13.5, kBody, Face::Regular);
  }
}

// Small vector portraits of the dangers, drawn in the interface's own line style.
void EnemyIcon(cairo_t* cr, double cx, double cy) {
  // The outline mirrors itself about cx, with the nose pointing down at cy + 26 and the wings
  // reaching 32 units to each side.
  cairo_move_to(cr, cx, cy + 26);
  cairo_line_to(cr, cx + 10, cy + 2);
  cairo_line_to(cr, cx + 32, cy - 12);
  cairo_line_to(cr, cx + 26, cy - 22);
  cairo_line_to(cr, cx + 8, cy - 14);
  cairo_line_to(cr, cx, cy - 26);
  cairo_line_to(cr, cx - 8, cy - 14);
  cairo_line_to(cr, cx - 26, cy - 22);
  cairo_line_to(cr, cx - 32, cy - 12);
  cairo_line_to(cr, cx - 10, cy + 2);
  cairo_close_path(cr);
  // The gradient runs only sideways, so its y values do not matter; equal end colours keep the
  // hull symmetrical.
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - 30, 0, cx + 30, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.24, 0.63);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.75, 0.16, 0.24);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.42, 0.24, 0.63);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, Hex(0xffb0c0, 0.8));
  cairo_stroke(cr);
  // The lights come after the hull is filled and outlined, so that they shine on top of it.
  Glow(cr, cx, cy + 4, 7, Hex(0xffd34d));
  Glow(cr, cx - 24, cy - 14, 4, Hex(0xffd34d));
  Glow(cr, cx + 24, cy - 14, 4, Hex(0xffd34d));
}

void MeteorIcon(cairo_t* cr, double cx, double cy, Rgba tail, Rgba rock) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The tail is built pointing straight up and then turned anticlockwise by about 34 degrees. Its
  // tip lands some 23 units left of and 33 above the centre, so the rock seems to fall to the
  // lower right.
  cairo_rotate(cr, -0.6);
  cairo_move_to(cr, -9, -8);
  cairo_line_to(cr, 0, -40);
  cairo_line_to(cr, 9, -8);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -40, 0, -6);
  // The tail keeps one colour and changes only in alpha, from nothing at the tip to 0.9 where it
  // meets the rock.
  cairo_pattern_add_color_stop_rgba(p, 0, tail.r, tail.g, tail.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, tail.r, tail.g, tail.b, 0.9);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  // Seeding from the position gives a rock the same outline on every run, while the three on the
  // page get different seeds: 695, 835 and 1007. The sum must not be negative, as it is converted
  // to an unsigned number.
  Random rnd(static_cast<std::uint32_t>(cx * 7 + cy));
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * M_PI / 9;
    // Each of the nine corners lies between 9.5 and 14.5 units from the centre, which makes the
    // rock uneven.
    const double r = 12 + rnd.Range(-2.5, 2.5);
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_pattern_t* q = cairo_pattern_create_radial(cx - 4, cy - 4, 1, cx, cy, 14);
  // The factor 1.4 can take a bright channel past 1, as with the blue of the icy rock; cairo
  // clamps it.
  cairo_pattern_add_color_stop_rgb(q, 0, rock.r * 1.4, rock.g * 1.4, rock.b * 1.4);
  cairo_pattern_add_color_stop_rgb(q, 1, rock.r * 0.5, rock.g * 0.5, rock.b * 0.5);
  cairo_set_source(cr, q);
  cairo_fill(cr);
  cairo_pattern_destroy(q);
}

void StationIcon(cairo_t* cr, double cx, double cy) {
  ui::ChamferPath(cr, cx - 30, cy - 24, 60, 48, 10);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 24, 0, cy + 24);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.66, 0.7);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.33, 0.37);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x1a1e24));
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the column and i / 2 the row, so the turrets come at upper left,
    // upper right, lower left and lower right.
    const double tx = cx + (i % 2 ? 18 : -18), ty = cy + (i / 2 ? 12 : -12);
    cairo_arc(cr, tx, ty, 6, 0, 2 * M_PI);
    SetColor(cr, Hex(0x2a2f36));
    cairo_fill(cr);
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, tx, ty + 11);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Hex(0x15181d));
    cairo_stroke(cr);
  }
  // The three windows gather in one path, which the single fill after the loop paints.
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, cx - 7 + i * 5, cy - 2, 3, 3);
  }
  SetColor(cr, Hex(0xffd34d));
  cairo_fill(cr);
}

void IslandIcon(cairo_t* cr, double cx, double cy) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The scale applies only while the circle is added, making an ellipse about 34 by 24 in radius.
  // Cairo's path survives the restore, so the fill afterwards works in plain page units.
  cairo_scale(cr, 1.25, 0.9);
  cairo_arc(cr, 0, 0, 27, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, Hex(0xd8c48a));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Slightly smaller than the sand ellipse, so that a beach shows all round the grass.
  cairo_scale(cr, 1.2, 0.85);
  cairo_arc(cr, 0, -1, 23, 0, 2 * M_PI);
  cairo_restore(cr);
  // Created after the restore, so the gradient is placed in page units and is not stretched with
  // the ellipse.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, 28);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.62, 0.28);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.36, 0.16);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_arc(cr, cx + 4, cy - 2, 8, 0, 2 * M_PI);
  SetColor(cr, Hex(0x4a4f56));
  cairo_fill(cr);
  // The barrel runs 16 units down from the turret's centre, so half of it shows beyond the
  // turret's radius of 8.
  cairo_move_to(cr, cx + 4, cy - 2);
  cairo_line_to(cr, cx + 4, cy + 14);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Hex(0x22262c));
  cairo_stroke(cr);
}

void EnemiesPage(cairo_t* cr, int, int, int w, int h) {
  PageFrame(cr, w, h, Tr("Противники", "Enemies"), 4);
  struct Entry {
    // Chooses the portrait in the switch below, where 3 falls to the default case.
    int icon;
    std::string title;
    std::string text;
  };
  const Entry entries[] = {
      {0, Tr("Вражеские истребители", "Enemy fighters"),
       Tr("Летят строем и стреляют залпами. Отделка корпуса выдаёт класс: чем он выше, тем "
          "крепче корабль. "
          "Таран отнимает много здоровья, зато приносит двойные очки.",
          "They fly in formation and fire in volleys. The hull's trim tells the class: the "
          "higher, the tougher the ship. Ramming costs a lot of health but scores double.")},
      {1, Tr("Метеориты", "Meteorites"),
       Tr("Простые, огненные и ледяные. Берегитесь столкновений! Разбитый метеорит оставляет "
          "приз.",
          "Plain, fiery and icy. Beware of collisions! A smashed meteorite leaves a prize.")},
      {2, Tr("Станции", "Stations"),
       Tr("Бронированные крепости с пушками. Станция приносит 500 очков, мегастанция — 1000.",
          "Armoured fortresses with guns. A station scores 500 points, a mega-station 1000.")},
      {3, Tr("Острова", "Islands"),
       Tr("Пушки островов бьют залпами. Каждая выдерживает четыре попадания и приносит 30 очков.",
          "Island guns fire in volleys. Each takes four hits and scores 30 points.")},
  };
  double y = 88;
  for (const Entry& e : entries) {
    const double cx = 86, cy = y + 40;
    // Drawn before the portrait, so that the glow stays behind it.
    Glow(cr, cx, cy, 48, Hex(0x3fd0ff, 0.15));
    switch (e.icon) {
      case 0:
        EnemyIcon(cr, cx, cy);
        break;
      case 1:
        // Tail and rock colours go in pairs for the plain, fiery and icy kinds named in the text.
        // Later rocks may overlap earlier ones.
        MeteorIcon(cr, cx - 20, cy + 8, Hex(0xb0b4ba), Hex(0x8a8580));
        MeteorIcon(cr, cx + 2, cy - 6, Hex(0xff8a1f), Hex(0xa05a30));
        MeteorIcon(cr, cx + 24, cy + 12, Hex(0x9fe8ff), Hex(0x7ab0d0));
        break;
      case 2:
        StationIcon(cr, cx, cy);
        break;
      default:
        IslandIcon(cr, cx, cy);
        break;
    }
    ui::Label(cr, e.title, 150, y + 24, 19, kTitle);
    // Baselines fall at 48, 67 and 86 below the entry's top, so three lines of text fit into its
    // 97 units; a fourth would run into the next entry.
    ui::Paragraph(cr, e.text, 150, y + 48, w - 200, 15, 19, kBody);
    // A fixed step, unlike the flowing text of page 2: the entries start at 88, 185, 282 and 379.
    y += 97;
  }
}

// The picture's size is also the w and h that the painter works with. The name carries no digit
// for the first page, and the page number shown comes from each painter's PageFrame call, not from
// here.
const Registrar page1(Picture{Archive::Menu, "scr_help", kHelpW, kHelpH, 1,
                              DoubleGlazed(ControlsPage)});
const Registrar page2(Picture{Archive::Menu, "scr_help2", kHelpW, kHelpH, 1,
                              DoubleGlazed(GoalPage)});
const Registrar page3(Picture{Archive::Menu, "scr_help3", kHelpW, kHelpH, 1,
                              DoubleGlazed(PrizesPage)});
const Registrar page4(Picture{Archive::Menu, "scr_help4", kHelpW, kHelpH, 1,
                              DoubleGlazed(EnemiesPage)});

}  // namespace
}  // namespace art
