// The back end behind the platform layer: the real SDL one, or the headless one used by tests
// (no window, messages queued by the test, clock stepped by the test, nothing drawn or heard).
// One contract: a back end owns the main window and its messages, and creates the graphics
// device, the audio output and the raw input, and shows or hides the mouse cursor. Engine, shell
// and game never see this interface; they use App, Graphics, Audio, Input, Clock and the other
// services, whose back-end-neutral code reaches the back end only through this contract.
#pragma once

#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"

namespace platform {

class GraphicsDevice;
struct PresentParams;
enum class DeviceType;
enum class CreateResult;
class AudioOutput;
class InputBackend;
class GamepadTranslator;

struct WindowSpec {
  std::string captionUtf8;
  int clientWidth = 800;
  int clientHeight = 600;
  bool resizable = true;
};

enum class BackendKind { Sdl, Headless };

class Backend {
 public:
  virtual ~Backend() = default;
  virtual BackendKind Kind() const = 0;

  // Main window. Returns 0 on failure (the reason goes to stderr).
  virtual WindowHandle CreateMainWindow(const WindowSpec& spec) = 0;
  virtual void DestroyMainWindow() = 0;
  virtual WindowHandle MainWindow() const = 0;
  // Why the last CreateMainWindow failed, in words for the player ("" when it did not).
  virtual std::string WindowError() const { return {}; }
  virtual void SetCaption(const std::string& captionUtf8) = 0;
  virtual Point ClientSize() const = 0;
  // Position and size of the whole window on the desktop.
  virtual Rect WindowRect() const = 0;
  // Desktop position of the client area's top-left corner.
  virtual Point ClientOrigin() const = 0;
  virtual Point CursorDesktopPos() const = 0;
  // Where the game's field is shown inside the client area, in window pixels: the largest
  // rectangle with the field's aspect, centred (letterboxed). Mouse messages are already
  // relative to its top-left corner, and ClientSize() is its size, so the GUI's scale factors
  // (field size / ClientSize) map clicks onto the 800x600 field.
  virtual Rect FieldViewport() const = 0;
  virtual void FocusMainWindow() = 0;
  // The pointer in client coordinates (as mouse messages give them), and putting it elsewhere
  // in the field: a mouse-move message follows as if the player had moved it.
  virtual Point PointerPos() const = 0;
  virtual void WarpPointer(Point client) = 0;

  // Takes the next message if there is one; never blocks.
  virtual bool PollMessage(Message& out) = 0;
  // Blocks until a message is waiting or the timeout (seconds, < 0 = forever) runs out;
  // true when a message is waiting.
  virtual bool WaitMessage(double timeoutSeconds) = 0;
  // Puts a message into the queue (for WM_CLOSE from code, or a test's input).
  virtual void PostMessage(const Message& message) = 0;

  // Whether a graphics device can be made at all (SDL: the video subsystem is up).
  virtual bool GraphicsAvailable() = 0;
  // The device drawing on the main window. On failure: nullptr, with the reason in `result` and
  // `error` (either may be null).
  virtual std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(DeviceType type,
                                                               const PresentParams& params,
                                                               CreateResult* result,
                                                               std::string* error) = 0;
  virtual void ShowMouseCursor(bool show) = 0;
  // The display's own message box (texts in UTF-8): over the main window when there is one,
  // a window of its own otherwise. Returns the button pressed, or 0 when none could be shown.
  virtual int ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                             MessageButtons buttons, MessageIcon icon) = 0;
  // The stereo output the mixer plays on; one that plays nothing when no device opens.
  virtual std::unique_ptr<AudioOutput> OpenAudioOutput() = 0;
  // Keyboard state, relative mouse and controllers.
  virtual std::unique_ptr<InputBackend> CreateInputBackend() = 0;
  // Game controllers turned into key and mouse messages (platform/Gamepad.h): the back end
  // feeds it its controllers' events and lets it Step whenever it looks for messages.
  virtual GamepadTranslator& Gamepads() = 0;
};

// The back end in use. SelectBackend must run before anything else of the platform layer;
// without it the first call picks SDL.
void SelectBackend(BackendKind kind);
Backend& CurrentBackend();
bool IsHeadless();
// The back end if one has been made, else nullptr (never makes one).
Backend* RunningBackend();
// Drops the back end (and its window); a later call creates a fresh one.
void ShutdownBackend();

std::unique_ptr<Backend> CreateSdlBackend();
std::unique_ptr<Backend> CreateHeadlessBackend();

}  // namespace platform
