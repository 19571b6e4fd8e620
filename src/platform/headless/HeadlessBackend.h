// The headless back end: no window; messages are queued by the test, and the window geometry
// and cursor position are whatever the test sets.
#pragma once

#include <deque>

#include "platform/Backend.h"
#include "platform/Gamepad.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  BackendKind Kind() const override { return BackendKind::Headless; }
  WindowHandle CreateMainWindow(const WindowSpec& spec) override;
  void DestroyMainWindow() override { window_ = 0; }
  WindowHandle MainWindow() const override { return window_; }
  void SetCaption(const std::string& captionUtf8) override { caption_ = captionUtf8; }
  Point ClientSize() const override { return clientSize_; }
  Rect WindowRect() const override { return windowRect_; }
  Point ClientOrigin() const override { return {windowRect_.left, windowRect_.top}; }
  Point CursorDesktopPos() const override { return cursor_; }
  Rect FieldViewport() const override { return {0, 0, clientSize_.x, clientSize_.y}; }
  void FocusMainWindow() override {}
  Point PointerPos() const override;
  void WarpPointer(Point client) override;
  bool PollMessage(Message& out) override;
  bool WaitMessage(double) override { return !queue_.empty(); }
  void PostMessage(const Message& message) override;
  bool GraphicsAvailable() override;
  std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(DeviceType type, const PresentParams& params,
                                                       CreateResult* result,
                                                       std::string* error) override;
  void ShowMouseCursor(bool show) override;
  int ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                     MessageButtons buttons, MessageIcon icon) override;
  std::unique_ptr<AudioOutput> OpenAudioOutput() override;
  std::unique_ptr<InputBackend> CreateInputBackend() override;
  GamepadTranslator& Gamepads() override { return gamepads_; }

  // Test controls.
  const std::string& Caption() const { return caption_; }
  void SetClientSize(int width, int height) { clientSize_ = {width, height}; }
  void SetWindowRect(const Rect& rect) { windowRect_ = rect; }
  void SetCursorDesktopPos(Point point) { cursor_ = point; }
  std::size_t PendingMessages() const { return queue_.size(); }

 private:
  WindowHandle window_ = 0;
  std::string caption_;
  Point clientSize_{800, 600};
  Rect windowRect_{0, 0, 800, 600};
  Point cursor_{0, 0};
  std::deque<Message> queue_;
  GamepadTranslator gamepads_{*this};
};

// The headless back end in use, or nullptr when another one runs.
HeadlessBackend* Headless();

// Queues input as the window would deliver it (client coordinates, virtual-key codes,
// Windows-1251 characters).
void QueueKeyDown(std::uint16_t key);
void QueueKeyUp(std::uint16_t key);
void QueueChar(std::uint8_t code);
void QueueMouseMove(int x, int y);
void QueueMouseButton(MouseButton button, bool down, int x, int y);
void QueueClose();
// The window losing or gaining the focus: the focus message, and the input devices' view of it.
void QueueFocus(bool focused);

// A scripted game controller: what SDL reports of a real one (plugged in or out, a button, an
// axis at -32768..32767), fed to the back end's translator as it would be.
void PlugPad(int pad);
void UnplugPad(int pad);
void PadButtonEvent(int pad, PadButton button, bool down);
void PadAxisEvent(int pad, PadAxis axis, std::int16_t value);

}  // namespace platform
