// Headless back end.
#include "platform/headless/HeadlessBackend.h"

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessGraphics.h"

namespace platform {

// Plays the part of a window system in memory. Input goes through PostMessage into a queue, and
// PollMessage hands it out in the order it arrived, so a run depends only on what was posted. The
// cursor is stored in desktop coordinates and converted through the window's origin. The free
// functions at the end act on CurrentBackend(), whichever that is, while Headless() gives access
// to the test controls.
std::unique_ptr<Backend> CreateHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

bool HeadlessBackend::GraphicsAvailable() {
  return true;
}

std::unique_ptr<GraphicsDevice> HeadlessBackend::CreateGraphicsDevice(DeviceType type,
                                                                      const PresentParams& params,
                                                                      CreateResult* result,
                                                                      std::string* error) {
  return CreateHeadlessGraphicsDevice(type, params, result, error);
}

// There is no pointer to show.
void HeadlessBackend::ShowMouseCursor(bool) {}

// Tests answer boxes themselves: nothing is shown, the caller takes the default button.
int HeadlessBackend::ShowMessageBox(const std::string&, const std::string&, MessageButtons,
                                    MessageIcon) {
  return 0;
}

std::unique_ptr<AudioOutput> HeadlessBackend::OpenAudioOutput() {
  return OpenHeadlessAudioOutput();
}

std::unique_ptr<InputBackend> HeadlessBackend::CreateInputBackend() {
  return CreateHeadlessInputBackend();
}

WindowHandle HeadlessBackend::CreateMainWindow(const WindowSpec& spec) {
  caption_ = spec.captionUtf8;
  clientSize_ = {spec.clientWidth, spec.clientHeight};
  // The window rectangle equals the client area, as there is no frame. The handle is 1 because
  // PostMessage reads 0 as "no window given".
  windowRect_ = {0, 0, spec.clientWidth, spec.clientHeight};
  window_ = 1;
  return window_;
}

// With the window at (100, 50), a cursor at (130, 70) on the desktop is (30, 20) here.
Point HeadlessBackend::PointerPos() const {
  const Point origin = ClientOrigin();
  return {cursor_.x - origin.x, cursor_.y - origin.y};
}

void HeadlessBackend::WarpPointer(Point client) {
  const Point origin = ClientOrigin();
  cursor_ = {origin.x + client.x, origin.y + client.y};
  // The jump also queues a move, so the message loop learns of the new position.
  QueueMouseMove(client.x, client.y);
}

bool HeadlessBackend::PollMessage(Message& out) {
  // Runs even when the queue is empty and before that check, so a message the step posts here can
  // leave in the same call.
  gamepads_.Step();
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void HeadlessBackend::PostMessage(const Message& message) {
  Message copy = message;
  // Works on a copy: a message without a window goes to the main one, and the caller's time is
  // replaced by the moment of queuing, not of polling.
  if (copy.window == 0) copy.window = window_;
  copy.time = Clock::Milliseconds();
  queue_.push_back(copy);
}

HeadlessBackend* Headless() {
  // The cast below is valid only after this check.
  if (!IsHeadless()) return nullptr;
  return static_cast<HeadlessBackend*>(&CurrentBackend());
}

namespace {
void Post(std::uint32_t id, std::uintptr_t wParam, int x = 0, int y = 0, bool mouse = false) {
  Message message;
  message.id = id;
  message.wParam = wParam;
  if (mouse) {
    message.x = x;
    message.y = y;
    message.lParam = MakeLParam(x, y);
  }
  CurrentBackend().PostMessage(message);
}
}  // namespace

void QueueKeyDown(std::uint16_t key) {
  Post(WM_KEYDOWN, key);
}
void QueueKeyUp(std::uint16_t key) {
  Post(WM_KEYUP, key);
}
void QueueChar(std::uint8_t code) {
  Post(WM_CHAR, code);
}
void QueueMouseMove(int x, int y) {
  Post(WM_MOUSEMOVE, 0, x, y, true);
}

void QueueMouseButton(MouseButton button, bool down, int x, int y) {
  std::uint32_t id = 0;
  // A press carries just its own button's flag and a release carries none; other buttons held at
  // the time are not added.
  std::uintptr_t flags = 0;
  switch (button) {
    case MouseButton::Left:
      id = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      flags = down ? std::uintptr_t{MK_LBUTTON} : 0;
      break;
    case MouseButton::Right:
      id = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      flags = down ? std::uintptr_t{MK_RBUTTON} : 0;
      break;
    case MouseButton::Middle:
      id = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      flags = down ? std::uintptr_t{MK_MBUTTON} : 0;
      break;
  }
  Post(id, flags, x, y, true);
}

void QueueClose() {
  Post(WM_CLOSE, 0);
}

void QueueFocus(bool focused) {
  // Device state changes before the message is queued, so whoever handles the message already
  // finds the new focus. On a loss the pads are released ahead of WM_KILLFOCUS.
  if (HeadlessInputState* input = HeadlessInput()) input->focused = focused;
  if (!focused) CurrentBackend().Gamepads().ReleaseAll();
  Post(focused ? WM_SETFOCUS : WM_KILLFOCUS, 0);
}

void PlugPad(int pad) {
  CurrentBackend().Gamepads().Attach(pad);
}
void UnplugPad(int pad) {
  CurrentBackend().Gamepads().Detach(pad);
}
void PadButtonEvent(int pad, PadButton button, bool down) {
  CurrentBackend().Gamepads().Button(pad, button, down);
}
void PadAxisEvent(int pad, PadAxis axis, std::int16_t value) {
  CurrentBackend().Gamepads().Axis(pad, axis, value);
}

}  // namespace platform
