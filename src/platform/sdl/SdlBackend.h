// The SDL back end: one SDL window, SDL events translated into Windows messages.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>

#include "platform/Backend.h"
#include "platform/Gamepad.h"
#include "platform/sdl/SdlVirtualPad.h"

namespace platform {

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  BackendKind Kind() const override { return BackendKind::Sdl; }
  WindowHandle CreateMainWindow(const WindowSpec& spec) override;
  void DestroyMainWindow() override;
  WindowHandle MainWindow() const override { return window_ ? 1 : 0; }
  std::string WindowError() const override { return windowError_; }
  void SetCaption(const std::string& captionUtf8) override;
  Point ClientSize() const override;
  Rect WindowRect() const override;
  Point ClientOrigin() const override;
  Point CursorDesktopPos() const override;
  Rect FieldViewport() const override;
  void FocusMainWindow() override;
  Point PointerPos() const override;
  void WarpPointer(Point client) override;
  bool PollMessage(Message& out) override;
  bool WaitMessage(double timeoutSeconds) override;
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

  SDL_Window* Window() const { return window_; }
  // Where the window was before it went full screen (SdlWindowSize.h).
  SDL_Rect& WindowedPlace() { return windowed_; }
  // Size of the field the game draws (the client size asked for at creation).
  Point FieldSize() const { return field_; }

 private:
  void Translate(const SDL_Event& event);
  void Post(std::uint32_t id, std::uintptr_t wParam, std::uint32_t time);
  void PostMouse(std::uint32_t id, std::uintptr_t wParam, int windowX, int windowY,
                 std::uint32_t time);
  // Game controllers by SDL instance id, opened as they are plugged in.
  void OpenPad(int deviceIndex);
  void ClosePad(SDL_JoystickID id);

  bool StartVideo();

  bool videoReady_ = false;
  // Why no video driver started (each driver tried, with SDL's reason), and why the main
  // window could not be made.
  std::string videoError_;
  std::string windowError_;
  bool padsReady_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  // The scripted pad a test asks for; it arrives as an "added" controller like a real one.
  std::unique_ptr<SdlVirtualPad> virtualPad_;
  GamepadTranslator gamepads_{*this};
  SDL_Window* window_ = nullptr;
  SDL_Rect windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
  Point field_{800, 600};
  std::deque<Message> queue_;
};

// The SDL window of the main form, or nullptr (headless, or not created yet).
SDL_Window* SdlMainWindow();
SdlBackend* Sdl();

// Windows virtual-key code of an SDL scancode, 0 when the key has none.
std::uint16_t VirtualKeyFromScancode(SDL_Scancode scancode);

}  // namespace platform
