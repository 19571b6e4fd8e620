// GUI manager, pages and widgets.
#include "engine/VornelGUI.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineState.h"
#include "engine/VornelBitmapFont.h"
#include "engine/VornelImageList.h"
#include "platform/App.h"
#include "platform/Clock.h"

namespace engine {

using platform::VK_BACK;
using platform::VK_DELETE;
using platform::VK_DOWN;
using platform::VK_END;
using platform::VK_HOME;
using platform::VK_LEFT;
using platform::VK_RETURN;
using platform::VK_RIGHT;
using platform::VK_SPACE;
using platform::VK_UP;

namespace {
// Round half to even, as the window coordinates are rounded.
std::int32_t RoundToWindow(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

int ScaledWidth(TVornelBitmapFont* font, const std::string& text, float scale) {
  if (!font) return 0;
  return static_cast<int>(font->TextWidth(text) * scale);
}

int ScaledHeight(TVornelBitmapFont* font, float scale) {
  if (!font) return 0;
  return static_cast<int>(font->TextHeight() * scale);
}

void DrawString(TVornelBitmapFont* font, int x, int y, float scaleX, float scaleY, D3DCOLOR color,
                const std::string& text) {
  if (!font || text.empty()) return;
  font->DrawText(x, y, 0.0f, scaleX, scaleY, color, text, 0);
}

// Windows-1251 characters in the order a player picking letters expects: by code, with "Ё"
// and "ё" right after "Е" and "е".
double AlphabetRank(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code == 0xA8) return 0xC5 + 0.5;
  if (code == 0xB8) return 0xE5 + 0.5;
  return code;
}

bool IsLetter(char c) {
  const int code = static_cast<unsigned char>(c);
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code >= 0xC0 ||
         code == 0xA8 || code == 0xB8;
}

bool IsLatin(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

bool IsArrow(std::uint16_t key) {
  return key >= VK_LEFT && key <= VK_DOWN;
}
}  // namespace

int NearestInDirection(const std::vector<TRect>& rects, int from, int dx, int dy) {
  if (from < 0 || from >= static_cast<int>(rects.size())) return -1;
  const auto centre = [](const TRect& r, bool x) {
    return x ? (r.Left + r.Right) / 2.0 : (r.Top + r.Bottom) / 2.0;
  };
  // The gap between two rects across the move (0 where they overlap).
  const auto gap = [](const TRect& a, const TRect& b, bool x) {
    const int low = x ? std::max(a.Left, b.Left) : std::max(a.Top, b.Top);
    const int high = x ? std::min(a.Right, b.Right) : std::min(a.Bottom, b.Bottom);
    return std::max(0, low - high);
  };
  const bool horizontal = dx != 0;
  const int sign = horizontal ? dx : dy;
  const TRect& origin = rects[static_cast<std::size_t>(from)];
  const auto along = [&](const TRect& r) {
    return (centre(r, horizontal) - centre(origin, horizontal)) * sign;
  };
  const auto across = [&](const TRect& r) {
    return std::abs(centre(r, !horizontal) - centre(origin, !horizontal));
  };
  // Half the smaller extent along the move: closer than that, two share a row (or column).
  const auto extent = [horizontal](const TRect& a, const TRect& b) {
    return horizontal ? std::min(a.Right - a.Left, b.Right - b.Left) / 2.0
                      : std::min(a.Bottom - a.Top, b.Bottom - b.Top) / 2.0;
  };
  int best = -1, farthest = -1;
  double bestScore = 0, bestAcross = 0;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    if (i == from) continue;
    const TRect& r = rects[static_cast<std::size_t>(i)];
    const double ahead = along(r);
    if (ahead > extent(r, origin)) {
      // Off to the side counts twice as much as distance ahead, measured from the edges: a wide
      // control right below is nearer than a narrow one a row further on whose middle is in
      // line. Among equals the one more in line wins.
      const double score = ahead + 2 * gap(r, origin, !horizontal);
      if (best < 0 || score < bestScore || (score == bestScore && across(r) < bestAcross)) {
        best = i, bestScore = score, bestAcross = across(r);
      }
    } else if (ahead < -extent(r, origin)) {
      if (farthest < 0 || ahead < along(rects[static_cast<std::size_t>(farthest)])) farthest = i;
    }
  }
  if (best >= 0 || farthest < 0) return best;
  // Past the last one the move wraps to the farthest row behind, and to the one most in line
  // in that row, so that the way back round is the way there.
  const TRect& last = rects[static_cast<std::size_t>(farthest)];
  int wrap = farthest;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    const TRect& r = rects[static_cast<std::size_t>(i)];
    if (i == from || along(r) >= -extent(r, origin)) continue;
    if (std::abs(along(r) - along(last)) <= extent(r, last) &&
        across(r) < across(rects[static_cast<std::size_t>(wrap)])) {
      wrap = i;
    }
  }
  return wrap;
}

// ---- widgets ----

TVornelGUIComponent::TVornelGUIComponent(TVornelGUIList* list) : List(list) {
  TVornelGUI& gui = *list->GUI;
  ID = gui.NextID;
  Font = gui.VornelBitmapFont;
  if (Font) {
    FontColor =
        MakeARGB(static_cast<std::uint8_t>(Font->Red()), static_cast<std::uint8_t>(Font->Green()),
                 static_cast<std::uint8_t>(Font->Blue()), static_cast<std::uint8_t>(Font->Alpha()));
  }
  gui.Register(*this);
}

TVornelGUI& TVornelGUIComponent::Manager() const {
  return *List->GUI;
}

// Handlers are called through a copy: a handler may destroy the widget's page, and with it
// the stored handler, while it runs.
void TVornelGUIComponent::DblClick() {
  if (TNotifyEvent handler = OnDblClick) handler(*this);
}

void TVornelGUIComponent::MouseEnter() {
  if (TNotifyEvent handler = OnMouseEnter) handler(*this);
}

void TVornelGUIComponent::MouseLeave() {
  if (TNotifyEvent handler = OnMouseLeave) handler(*this);
}

void TVornelGUIComponent::Click() {
  if (TNotifyEvent handler = OnClick) handler(*this);
}

void TVornelGUIComponent::KeyPress(TKeyKind, std::uint16_t& key) {
  if (TKeyPressEvent handler = OnKeyPress) handler(*this, key);
}

void TVornelGUIComponent::Draw() {
  const TVornelGUI& gui = Manager();
  int state = 0;
  if (gui.Current.HoverID == ID) state = gui.Current.LeftDown ? 2 : 1;
  if (!StateImages[state].Image) state = 0;
  const TStateImage& look = StateImages[state];
  if (!look.Image || !look.Image->Renderer) return;
  const TRect rect{X, Y, X + Width, Y + Height};
  look.Image->DrawRect(rect, 0, 0, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, (look.Color >> 16) & 0xFF,
                       (look.Color >> 8) & 0xFF, look.Color & 0xFF, (look.Color >> 24) & 0xFF,
                       false, false, look.PatternIndex, 0);
}

TVornelButton::TVornelButton(TVornelGUIList* list) : TVornelGUIComponent(list) {
  Caption = std::to_string(ID);
}

void TVornelButton::Click() {
  TVornelGUIComponent::Click();
}

void TVornelButton::KeyPress(TKeyKind kind, std::uint16_t& key) {
  TVornelGUIComponent::KeyPress(kind, key);
  if (kind == TKeyKind::Key && (key == VK_RETURN || key == VK_SPACE)) Click();
}

void TVornelButton::Draw() {
  TVornelGUIComponent::Draw();
  if (Caption.empty() || !Font) return;
  const int width = ScaledWidth(Font, Caption, FontScaleX);
  const int x =
      CenterCaption ? X + CaptionOffsetX + Width / 2 - width / 2 : X + CaptionOffsetX + Width / 4;
  const int y = Y + CaptionOffsetY + Height / 2 - ScaledHeight(Font, FontScaleY) / 2;
  DrawString(Font, x, y, FontScaleX, FontScaleY, FontColor, Caption);
}

TVornelEdit::TVornelEdit(TVornelGUIList* list) : TVornelGUIComponent(list) {}

void TVornelEdit::Unfocus() {
  Manager().Current.FocusID = -1;
}

void TVornelEdit::Click() {
  TVornelGUI& gui = Manager();
  const std::int32_t id = ID;
  TVornelGUIComponent::Click();
  gui.Current.FocusID = id;
}

bool TVornelEdit::Fits(const std::string& text) const {
  if (!Font) return true;
  // The caret's room counts too: it stands after the last character.
  return 2 * TextMargin + ScaledWidth(Font, text + "_", FontScaleX) <= Width;
}

void TVornelEdit::CycleCharacter(int step) {
  if (!Font || ReadOnly) return;
  std::string order = Font->Characters();
  if (order.empty()) return;
  std::stable_sort(order.begin(), order.end(),
                   [](char a, char b) { return AlphabetRank(a) < AlphabetRank(b); });
  const int length = TextLength();
  if (CaretPos >= length) {
    if (MaxLength >= 0 && length >= MaxLength) return;
    // A new character starts going up at the first letter of the alphabet of the letter before
    // it (FirstLetter's for the first one), going down at the end of the set.
    const char before = length > 0 ? Text.back() : FirstLetter;
    const auto letter = std::find_if(order.begin(), order.end(), [&](char c) {
      return IsLetter(c) && (!IsLetter(before) || IsLatin(c) == IsLatin(before));
    });
    const char next = step > 0 && letter != order.end() ? *letter : order.back();
    if (!Fits(Text + next)) return;
    Text.push_back(next);
    CaretPos = length;
    return;
  }
  const std::size_t at = static_cast<std::size_t>(std::max(CaretPos, 0));
  const std::size_t found = order.find(Text[at]);
  const int count = static_cast<int>(order.size());
  int index = found == std::string::npos ? 0 : static_cast<int>(found);
  // On to the next character that leaves the text inside the box (a narrower one always does).
  for (int tries = 0; tries < count; ++tries) {
    index = ((index + step) % count + count) % count;
    std::string picked = Text;
    picked[at] = order[static_cast<std::size_t>(index)];
    if (Fits(picked)) {
      Text = std::move(picked);
      return;
    }
  }
}

void TVornelEdit::KeyPress(TKeyKind kind, std::uint16_t& key) {
  TVornelGUIComponent::KeyPress(kind, key);
  if (ReadOnly) return;
  if (kind == TKeyKind::Key && IsArrow(key) && LetterPicking) {
    // Letter by letter: the caret stands on a character, or on the place of a new one while
    // the text has room for it.
    const int length = TextLength();
    const int last = MaxLength >= 0 && length >= MaxLength ? length - 1 : length;
    if (!PickingLetters) {
      PickingLetters = true;
      CaretPos = std::max(last, 0);
    }
    switch (key) {
      case VK_LEFT:
        CaretPos = std::max(CaretPos - 1, 0);
        break;
      case VK_RIGHT:
        CaretPos = std::min(CaretPos + 1, std::max(last, 0));
        break;
      case VK_UP:
        CycleCharacter(1);
        break;
      default:
        CycleCharacter(-1);
        break;
    }
    key = 0;
    return;
  }
  if (kind == TKeyKind::Character && PickingLetters) {
    // Typing goes back to adding at the end, as the menu loops keep it.
    PickingLetters = false;
    CaretPos = TextLength() + 1;
  }
  // The menu loops park the caret one past the end while they blink it; positions past the
  // text then touch nothing, as the loops expect (they remove characters themselves).
  const int length = TextLength();
  if (kind == TKeyKind::Key) {
    switch (key) {
      case VK_LEFT:
        CaretPos = std::max(CaretPos, 1) - 1;
        break;
      case VK_RIGHT:
        CaretPos = std::min(CaretPos + 1, length);
        break;
      case VK_END:
        CaretPos = length;
        break;
      case VK_HOME:
        CaretPos = 0;
        break;
      case VK_DELETE:
        if (length > 0 && CaretPos != length && CaretPos >= 0 && CaretPos < length) {
          Text.erase(static_cast<std::size_t>(CaretPos), 1);
        }
        break;
      default:
        break;
    }
    return;
  }
  // Characters from here on: Backspace and Enter type the codes of their keys.
  if (key == VK_BACK) {
    if (CaretPos > 0) {
      if (CaretPos <= length) Text.erase(static_cast<std::size_t>(CaretPos - 1), 1);
      --CaretPos;
    }
    return;
  }
  if (key == VK_RETURN || key > 255) return;
  if (MaxLength >= 0 && length >= MaxLength) return;
  const char c = static_cast<char>(key);
  if (!Font || Font->Characters().find(c) == std::string::npos) return;
  std::string typed = Text;
  typed.insert(static_cast<std::size_t>(std::clamp(CaretPos, 0, length)), 1, c);
  // A character that would run past the box's right edge is refused, as the 13th is.
  if (!Fits(typed)) return;
  Text = std::move(typed);
  ++CaretPos;
}

void TVornelEdit::Draw() {
  TVornelGUIComponent::Draw();
  if (!Font) return;
  const int y = Y + Height / 2 - ScaledHeight(Font, FontScaleY) / 2;
  DrawString(Font, X + TextMargin, y, FontScaleX, FontScaleY, FontColor, Text);
  if (ShowCaret && Manager().Current.FocusID == ID) {
    const int caret = std::clamp(CaretPos, 0, TextLength());
    const int x = X + TextMargin + ScaledWidth(Font, Text.substr(0, caret), FontScaleX);
    DrawString(Font, x, y, FontScaleX, FontScaleY, FontColor, CaretText);
  }
}

// ---- pages ----

TVornelGUIList* TVornelGUIList::Create(TVornelGUI& gui) {
  gui.Lists.push_back(std::unique_ptr<TVornelGUIList>(new TVornelGUIList(gui)));
  return gui.Lists.back().get();
}

TVornelGUIList::~TVornelGUIList() {
  for (auto& widget : Items) GUI->Unregister(*widget);
}

void TVornelGUIList::BringToFront() {
  auto& lists = GUI->Lists;
  auto it = std::find_if(lists.begin(), lists.end(), [this](auto& l) { return l.get() == this; });
  if (it == lists.end()) return;
  std::unique_ptr<TVornelGUIList> self = std::move(*it);
  lists.erase(it);
  lists.push_back(std::move(self));
}

void TVornelGUIList::Destroy() {
  GUI->RemoveList(this);
}

// ---- manager ----

TVornelGUI::TVornelGUI() {
  Components.push_back(nullptr);
}

TVornelGUI::~TVornelGUI() {
  Lists.clear();
  if (Hooked) Detach();
}

void TVornelGUI::Register(TVornelGUIComponent& widget) {
  Components.push_back(&widget);
  ++NextID;
}

void TVornelGUI::Unregister(TVornelGUIComponent& widget) {
  if (widget.ID > 0 && widget.ID < static_cast<std::int32_t>(Components.size())) {
    Components[static_cast<std::size_t>(widget.ID)] = nullptr;
  }
}

void TVornelGUI::RemoveList(TVornelGUIList* list) {
  std::erase_if(Lists, [list](const auto& l) { return l.get() == list; });
}

TVornelGUIComponent* TVornelGUI::Widget(std::int32_t id) const {
  if (id <= 0 || id >= static_cast<std::int32_t>(Components.size())) return nullptr;
  return Components[static_cast<std::size_t>(id)];
}

void TVornelGUI::ComputeScale() {
  const platform::Point client = platform::Application::Instance().ClientSize();
  const int width = VornelScreen ? VornelScreen->Width : 0;
  const int height = VornelScreen ? VornelScreen->Height : 0;
  TEngineState& state = Engine();
  state.GUIScaleX = width == 0 || client.x == 0 ? 1.0f : static_cast<float>(width) / client.x;
  state.GUIScaleY = height == 0 || client.y == 0 ? 1.0f : static_cast<float>(height) / client.y;
}

void TVornelGUI::Attach() {
  platform::Application& app = platform::Application::Instance();
  if (!Hooked) {
    app.SetMessageFilter(
        [this](platform::Message& message, bool& handled) { HandleMessage(message, handled); });
    Hooked = true;
  }
  WindowHandle = VornelScreen ? VornelScreen->WindowHandle() : app.MainWindow();
  if (WindowHandle == 0) WindowHandle = app.MainWindow();
  app.FocusMainWindow();
  ComputeScale();
}

void TVornelGUI::Detach() {
  platform::Application::Instance().ClearMessageFilter();
  Hooked = false;
}

void TVornelGUI::Draw() {
  const TVornelGUIComponent* focused = FocusShown ? FocusedWidget() : nullptr;
  for (auto& page : Lists) {
    if (!page->Visible) continue;
    for (auto& widget : page->Items) {
      if (widget->Visible) widget->Draw();
    }
    if (focused && focused->List == page.get()) DrawFocus(*focused);
  }
}

void TVornelGUI::DrawFocus(const TVornelGUIComponent& widget) {
  TImageListItem* frame = FocusImage ? FocusImage() : nullptr;
  if (!frame || !frame->Renderer || frame->PatternCount() < 9) return;
  // The frame stands a little clear of the widget; its corners keep their size.
  const int tile = frame->TileWidth, margin = tile / 2;
  const int x[4] = {widget.X - margin, widget.X - margin + tile,
                    widget.X + widget.Width + margin - tile, widget.X + widget.Width + margin};
  const int y[4] = {widget.Y - margin, widget.Y - margin + tile,
                    widget.Y + widget.Height + margin - tile, widget.Y + widget.Height + margin};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1) continue;
      const TRect rect{x[column], y[row], x[column + 1], y[row + 1]};
      if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
      frame->DrawRect(rect, 0, 0, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 255, 255, 255, 255, false, false,
                      row * 3 + column, 0);
    }
  }
}

bool TVornelGUI::TextBoxHasKeys() const {
  const TVornelGUIComponent* focused = Widget(Current.FocusID);
  return focused && focused->TakesText() && focused->Visible && focused->List->Visible;
}

bool TVornelGUI::Focusable(const TVornelGUIComponent& widget) const {
  return widget.TakesFocus() && widget.Visible && widget.Enabled && widget.List->Visible &&
         widget.List->Enabled;
}

TVornelGUIComponent* TVornelGUI::FocusedWidget() {
  TVornelGUIComponent* focused = Widget(Current.FocusID);
  if (focused && (Focusable(*focused) || TextBoxHasKeys())) return focused;
  TVornelGUIComponent* fallback = Widget(DefaultFocusID);
  if (!fallback || !Focusable(*fallback)) {
    fallback = nullptr;
    for (auto& page : Lists) {
      for (auto& widget : page->Items) {
        if (!Focusable(*widget)) continue;
        const bool higher = !fallback || widget->Y < fallback->Y ||
                            (widget->Y == fallback->Y && widget->X < fallback->X);
        if (higher) fallback = widget.get();
      }
    }
  }
  Current.FocusID = fallback ? fallback->ID : -1;
  return fallback;
}

void TVornelGUI::MoveFocus(int dx, int dy) {
  TVornelGUIComponent* focused = FocusedWidget();
  if (!focused) return;
  std::vector<TVornelGUIComponent*> widgets;
  std::vector<TRect> rects;
  int from = -1;
  for (auto& page : Lists) {
    for (auto& widget : page->Items) {
      if (!Focusable(*widget)) continue;
      if (widget.get() == focused) from = static_cast<int>(widgets.size());
      widgets.push_back(widget.get());
      rects.push_back(
          {widget->X, widget->Y, widget->X + widget->Width, widget->Y + widget->Height});
    }
  }
  const int next = NearestInDirection(rects, from, dx, dy);
  if (next >= 0) Current.FocusID = widgets[static_cast<std::size_t>(next)]->ID;
}

bool TVornelGUI::Navigate(std::uint16_t key, bool repeat, bool& handled) {
  if (!KeyNavigation) return false;
  TVornelGUIComponent* focused = FocusedWidget();
  if (!focused) return false;
  const bool arrow = IsArrow(key);
  const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
  const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
  if (focused->TakesText()) {
    // A text box sees its keys first, as ever; an arrow it leaves moves the focus on.
    focused->KeyPress(TKeyKind::Key, key);
    if (arrow) FocusShown = true;
    if (arrow && key != 0) MoveFocus(dx, dy);
    return true;
  }
  const bool press = key == VK_RETURN || key == VK_SPACE;
  if (!press && !arrow) return false;
  // A press is the button's alone: the window does not see it (nor does a key capture that the
  // button starts).
  handled = press;
  // The first key only shows where the focus is: nothing happens that the player did not see.
  if (!FocusShown) {
    FocusShown = true;
    return true;
  }
  if (press) {
    // A key held down repeats; a button is pressed once.
    if (!repeat) focused->KeyPress(TKeyKind::Key, key);
    return true;
  }
  // The widget may take the arrow itself (a slider); it then clears the key.
  focused->KeyPress(TKeyKind::Key, key);
  if (key != 0) MoveFocus(dx, dy);
  return true;
}

void TVornelGUI::HoverUpdate(TVornelGUIList& page) {
  if (!page.Visible || !page.Enabled) return;
  for (auto& holder : page.Items) {
    TVornelGUIComponent& widget = *holder;
    if (!widget.Visible || !widget.Enabled) continue;
    const bool inside = Current.MouseX >= widget.X && Current.MouseX <= widget.X + widget.Width &&
                        Current.MouseY >= widget.Y && Current.MouseY <= widget.Y + widget.Height;
    if (inside) {
      Current.HoverID = widget.ID;
      // The focus follows the pointer, unless a text box has the keys.
      if (Focusable(widget) && !TextBoxHasKeys()) Current.FocusID = widget.ID;
      widget.MouseOver();
      if (Previous.HoverID != widget.ID) widget.MouseEnter();
    } else if (Previous.HoverID == widget.ID) {
      widget.MouseLeave();
    }
  }
}

void TVornelGUI::ButtonDispatch(TMouseButton button, bool down, bool dbl) {
  if (Components.size() <= 1 || Current.HoverID == 0) return;
  const TShiftState shift{Current.LeftDown, Current.RightDown, Current.MiddleDown};
  if (Current.HoverID <= 0) return;
  TVornelGUIComponent* widget = Widget(Current.HoverID);
  if (!widget) return;
  if (dbl) {
    widget->DblClick();
  } else if (down) {
    if (TMouseEvent handler = widget->OnMouseDown) {
      handler(*this, button, shift, Current.MouseX, Current.MouseY);
    }
  } else if (button == TMouseButton::mbLeft && Current.PressedID == Current.HoverID) {
    widget->Click();
  } else if (TMouseEvent handler = widget->OnMouseUp) {
    handler(*this, button, shift, Current.MouseX, Current.MouseY);
  }
}

void TVornelGUI::KeyDispatch(TKeyKind kind, std::uint16_t key) {
  if (Current.FocusID < 1) return;
  TVornelGUIComponent* widget = Widget(Current.FocusID);
  // Buttons take their keys through the focus alone.
  if (!widget || !widget->List->Visible || !widget->TakesText()) return;
  widget->KeyPress(kind, key);
}

void TVornelGUI::PointAt(const platform::Message& mouse) {
  ComputeScale();
  const TEngineState& state = Engine();
  Current.MouseX =
      RoundToWindow(static_cast<std::int16_t>(mouse.lParam & 0xFFFF) * state.GUIScaleX);
  Current.MouseY =
      RoundToWindow(static_cast<std::int16_t>((mouse.lParam >> 16) & 0xFFFF) * state.GUIScaleY);
  Current.HoverID = 0;
  // Pages may be destroyed by a handler; walk a snapshot of the pointers.
  std::vector<TVornelGUIList*> pages;
  for (auto& page : Lists) pages.push_back(page.get());
  for (TVornelGUIList* page : pages) {
    if (std::any_of(Lists.begin(), Lists.end(), [page](auto& l) { return l.get() == page; })) {
      HoverUpdate(*page);
    }
  }
}

bool TVornelGUI::MouseMove(const platform::Message& message) {
  const std::uint32_t now = platform::Clock::Milliseconds();
  if (moveSeen_ && now - lastMoveTime_ < 10) return false;
  moveSeen_ = true;
  lastMoveTime_ = now;
  Previous = Current;
  PointAt(message);
  if (Current.MouseX != Previous.MouseX || Current.MouseY != Previous.MouseY) {
    FocusShown = false;
  }
  return true;
}

void TVornelGUI::MouseButton(const platform::Message& message) {
  using namespace platform;
  Previous = Current;
  PointAt(message);
  switch (message.id) {
    case WM_LBUTTONDOWN:
      Current.LeftDown = true;
      Current.PressedID = Current.HoverID;
      ButtonDispatch(TMouseButton::mbLeft, true, false);
      return;
    case WM_LBUTTONUP:
      Current.LeftDown = false;
      ButtonDispatch(TMouseButton::mbLeft, false, false);
      Current.PressedID = -1;
      return;
    case WM_LBUTTONDBLCLK:
      Current.LeftDown = true;
      ButtonDispatch(TMouseButton::mbLeft, true, true);
      return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      Current.RightDown = message.id == WM_RBUTTONDOWN;
      ButtonDispatch(TMouseButton::mbRight, Current.RightDown, false);
      return;
    default:
      Current.MiddleDown = message.id == WM_MBUTTONDOWN;
      ButtonDispatch(TMouseButton::mbMiddle, Current.MiddleDown, false);
      return;
  }
}

void TVornelGUI::KeyDown(std::uint16_t key, bool& handled) {
  bool repeat = false;
  if (key < keysDown_.size()) {
    repeat = keysDown_[key];
    keysDown_[key] = true;
  }
  // Enter with Alt held switches full screen: it is no press of a widget.
  if (key == platform::VK_RETURN && keysDown_[platform::VK_MENU]) return;
  if (!Navigate(key, repeat, handled)) KeyDispatch(TKeyKind::Key, key);
  if (handled && key < keysTaken_.size()) keysTaken_[key] = true;
}

void TVornelGUI::KeyUp(std::uint16_t key, bool& handled) {
  if (key >= keysDown_.size()) return;
  keysDown_[key] = false;
  // The release of a press a button took is the button's too: the screen it led to must not
  // take it for a key of its own (an Enter that would confirm a name at once).
  handled = keysTaken_[key];
  keysTaken_[key] = false;
}

void TVornelGUI::HandleMessage(platform::Message& message, bool& handled) {
  if (message.window != WindowHandle) return;
  using namespace platform;
  const auto key = static_cast<std::uint16_t>(message.wParam);
  switch (message.id) {
    case WM_MOUSEMOVE:
      // Moves closer together than 10 ms are left to the window.
      if (MouseMove(message)) handled = true;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // Button messages take the pointer's place too: the pages may have changed since the
      // pointer last moved.
      MouseButton(message);
      handled = true;
      return;
    case WM_CHAR:
      KeyDispatch(TKeyKind::Character, key);
      handled = true;
      return;
    case WM_KEYDOWN:
      KeyDown(key, handled);
      return;
    case WM_KEYUP:
      KeyUp(key, handled);
      return;
    default:
      return;
  }
}

}  // namespace engine
