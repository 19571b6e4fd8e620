// The GUI manager and its widgets: image buttons and a one-line edit box drawn with the
// engine's quads. The manager watches the window's messages through the application's message
// filter, keeps its own mouse state in screen coordinates (800x600 whatever the window's size)
// and calls the handlers the game assigns to widgets.
//
// Ownership: the manager owns its pages (Lists); a page owns its widgets. Widgets refer to
// image-list items and to the bitmap font without owning them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "platform/Messages.h"

namespace engine {

class TImageListItem;
class TVornelBitmapFont;
class TVornelGUI;
class TVornelGUIList;
class TVornelGUIComponent;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
// What a widget's key press carries: a key's virtual-key code, or a typed character
// (Windows-1251).
enum class TKeyKind { Key, Character };
// Set of mouse buttons currently down.
struct TShiftState {
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

struct TStateImage {
  TImageListItem* Image = nullptr;
  int PatternIndex = -1;
  D3DCOLOR Color = 0xFFFFFFFF;
};

using TNotifyEvent = std::function<void(TVornelGUIComponent& sender)>;
using TMouseEvent =
    std::function<void(TVornelGUI& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyPressEvent = std::function<void(TVornelGUIComponent& sender, std::uint16_t& key)>;

class TVornelGUIComponent {
 public:
  explicit TVornelGUIComponent(TVornelGUIList* list);
  virtual ~TVornelGUIComponent() = default;
  TVornelGUIComponent(const TVornelGUIComponent&) = delete;
  TVornelGUIComponent& operator=(const TVornelGUIComponent&) = delete;

  std::int32_t ID = 0;
  TVornelGUIList* List = nullptr;
  std::string Name;
  bool Visible = true;
  bool Enabled = true;
  std::int32_t X = 0, Y = 0;
  std::int32_t Width = 20, Height = 15;
  std::array<TStateImage, 3> StateImages{};
  TVornelBitmapFont* Font = nullptr;
  D3DCOLOR FontColor = 0xFFFFFFFF;
  float FontScaleX = 1.0f, FontScaleY = 1.0f;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TKeyPressEvent OnKeyPress;

  virtual void DblClick();
  virtual void MouseEnter();
  virtual void Click();
  virtual void KeyPress(TKeyKind kind, std::uint16_t& key);
  virtual void MouseOver() {}
  virtual void MouseLeave();
  virtual void Draw();
  // Whether arrows and pad directions can move the focus onto this widget.
  virtual bool TakesFocus() const { return false; }
  // A text box: while focused it takes the typed characters, and the keys before the focus.
  virtual bool TakesText() const { return false; }

 protected:
  TVornelGUI& Manager() const;
};

class TVornelButton : public TVornelGUIComponent {
 public:
  explicit TVornelButton(TVornelGUIList* list);
  std::string Caption;
  bool CenterCaption = true;
  std::int32_t CaptionOffsetX = 0, CaptionOffsetY = 0;

  void Click() override;
  void KeyPress(TKeyKind kind, std::uint16_t& key) override;
  void Draw() override;
  bool TakesFocus() const override { return true; }
};

class TVornelEdit : public TVornelGUIComponent {
 public:
  explicit TVornelEdit(TVornelGUIList* list);
  std::string Text;  // Windows-1251
  std::int32_t MaxLength = -1;
  bool ReadOnly = false;
  std::int32_t CaretPos = 0;
  std::int32_t TextMargin = 5;
  std::string CaretText = "_";
  bool ShowCaret = true;

  // Arrows pick the text letter by letter (no keyboard needed): Up/Down change the character
  // at the caret, Left/Right move it. Otherwise arrows move the focus on.
  bool LetterPicking = false;
  // Set once a letter was picked: the caret then stands on a character (or one past the text,
  // for a new one) and stays there, instead of following the end of the text.
  bool PickingLetters = false;
  // The alphabet a new character's picking begins in when no letter stands before it: one of
  // its letters (the player's language picks it); 0: the first letter of the font's set.
  char FirstLetter = 0;

  int TextLength() const { return static_cast<int>(Text.size()); }
  // Whether `text`, the caret after it, stays inside the box between its margins.
  bool Fits(const std::string& text) const;
  void Unfocus();
  // Up (+1) or Down (-1): the character at the caret becomes the next or previous one of the
  // font's set, in alphabetical order; past the end of the text a new character begins.
  void CycleCharacter(int step);
  void Click() override;
  void KeyPress(TKeyKind kind, std::uint16_t& key) override;
  void Draw() override;
  bool TakesFocus() const override { return true; }
  bool TakesText() const override { return true; }
};

// Spatial navigation: of `rects`, the nearest to rects[from] in the direction (dx, dy) (one
// of them -1 or 1, the other 0); past the last one in that direction it wraps to the farthest
// one on the other side. Rects in the same row (or column) as `from` are not in the way of an
// up or down (left or right) move. -1 when there is none.
int NearestInDirection(const std::vector<TRect>& rects, int from, int dx, int dy);

class TVornelGUIList {
 public:
  // Appends the new page to the manager's Lists; the manager owns it.
  static TVornelGUIList* Create(TVornelGUI& gui);
  ~TVornelGUIList();
  TVornelGUIList(const TVornelGUIList&) = delete;
  TVornelGUIList& operator=(const TVornelGUIList&) = delete;

  std::vector<std::unique_ptr<TVornelGUIComponent>> Items;
  std::string Name;
  TVornelGUI* GUI = nullptr;
  bool Visible = true;
  bool Enabled = true;

  // Creates a widget of kind T on this page.
  template <class T>
  T* Add() {
    auto widget = std::make_unique<T>(this);
    T* raw = widget.get();
    Items.push_back(std::move(widget));
    return raw;
  }
  void BringToFront();
  // Destroys the page and its widgets and takes it out of the manager's Lists.
  void Destroy();

 private:
  explicit TVornelGUIList(TVornelGUI& gui) : GUI(&gui) {}
  friend class TVornelGUI;
};

class TVornelGUI : public TComponent {
 public:
  TVornelGUI();
  ~TVornelGUI() override;
  ComponentKind Kind() const override { return ComponentKind::GUI; }
  void DeviceInit() override { Attach(); }
  void DeviceUninit(bool) override { Detach(); }

  TVornelScreen* VornelScreen = nullptr;
  TVornelBitmapFont* VornelBitmapFont = nullptr;

  struct TState {
    std::int32_t MouseX = 0, MouseY = 0;
    std::int32_t HoverID = 0;
    std::int32_t PressedID = -1;
    std::int32_t FocusID = -1;
    bool LeftDown = false, RightDown = false, MiddleDown = false;
  };

  std::vector<std::unique_ptr<TVornelGUIList>> Lists;
  // Widget n at index n; index 0 stands for the manager itself. Destroyed widgets leave nullptr.
  std::vector<TVornelGUIComponent*> Components;
  std::int32_t NextID = 1;
  bool Hooked = false;
  platform::WindowHandle WindowHandle = 0;
  TState Current;
  TState Previous;

  void Attach();
  void Detach();
  void Draw();
  // The message filter: returns through `handled` whether the window still sees the message.
  void HandleMessage(platform::Message& message, bool& handled);
  TVornelGUIComponent* Widget(std::int32_t id) const;
  void SetFocusID(std::int32_t id) { Current.FocusID = id; }

  // Keyboard and pad focus. Arrows move it between the buttons, Enter and Space press the
  // focused one. It is drawn only once such a key was pressed, and hidden again when the mouse
  // moves (it then follows the button under the pointer), so a mouse player sees nothing new.
  bool FocusShown = false;
  // Off while a screen takes the next key for itself (a key being bound).
  bool KeyNavigation = true;
  // Where the focus starts on a page (the safe answer of a question); else the top left button.
  std::int32_t DefaultFocusID = -1;
  // The focus frame: a picture of nine tiles (corners, edges, middle) stretched around the
  // widget, looked up when drawn (the pictures change with the loaded archive).
  std::function<TImageListItem*()> FocusImage;
  bool Focusable(const TVornelGUIComponent& widget) const;
  // A visible text box has the focus: the keys go to it.
  bool TextBoxHasKeys() const;
  // The focused widget, after putting the focus on the default when it rests on nothing.
  TVornelGUIComponent* FocusedWidget();
  void MoveFocus(int dx, int dy);

 private:
  friend class TVornelGUIComponent;
  friend class TVornelGUIList;
  void ComputeScale();
  void HoverUpdate(TVornelGUIList& page);
  void ButtonDispatch(TMouseButton button, bool down, bool dbl);
  void KeyDispatch(TKeyKind kind, std::uint16_t key);
  // The parts of HandleMessage. PointAt takes the pointer position of a mouse message and finds
  // the widget under it; MouseMove is false for a move too soon after the last one.
  void PointAt(const platform::Message& mouse);
  bool MouseMove(const platform::Message& message);
  void MouseButton(const platform::Message& message);
  void KeyDown(std::uint16_t key, bool& handled);
  void KeyUp(std::uint16_t key, bool& handled);
  // A key down seen by the focus; true when it was taken for the focus (`handled`: the window
  // does not see it).
  bool Navigate(std::uint16_t key, bool repeat, bool& handled);
  void DrawFocus(const TVornelGUIComponent& widget);
  void Register(TVornelGUIComponent& widget);
  void Unregister(TVornelGUIComponent& widget);
  void RemoveList(TVornelGUIList* list);

  std::uint32_t lastMoveTime_ = 0;
  bool moveSeen_ = false;
  std::array<bool, 256> keysDown_{};
  std::array<bool, 256> keysTaken_{};
};

}  // namespace engine
