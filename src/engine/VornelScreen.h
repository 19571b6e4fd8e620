// TVornelScreen: owns the graphics device of the main window. It creates it, switches between
// window and full screen, recovers from a lost device, clears, begins and ends each frame and
// presents it; every quad passes through SubmitVertices, which applies the screen's transform and
// tint. When the device is created or reset it tells the form's other engine components to make
// their device resources. Also the colour helpers shared by the engine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "platform/Graphics.h"

namespace engine {

// 32-bit ARGB colour as the device takes it.
using D3DCOLOR = std::uint32_t;
// Colour of the form library: $00BBGGRR, or a system colour when the high byte is set.
using TColor = std::uint32_t;

constexpr D3DCOLOR MakeARGB(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return (static_cast<D3DCOLOR>(a) << 24) | (static_cast<D3DCOLOR>(r) << 16) |
         (static_cast<D3DCOLOR>(g) << 8) | b;
}
// Values above $FFFFFF are taken as ARGB already; others as a form-library colour, made opaque.
D3DCOLOR ColorToD3D(std::uint32_t value);
// A form-library colour (system colours resolved to a fixed RGB) with the given alpha.
D3DCOLOR TColorToARGB(TColor value, std::uint8_t alpha);
constexpr D3DCOLOR OpaqueBlack = 0xFF000000;

enum class TPool { plManaged, plDefault };
enum class TRenderMode { rmHardware, rmReference, rmSoftware };

// Blend factors (source, destination) of blend mode `mode`; -1 has none (keep the current).
std::array<std::uint32_t, 2> BlendFactorsOf(int mode);

class TVornelScreen : public TComponent {
 public:
  using NotifyEvent = std::function<void(TVornelScreen& sender)>;
  static constexpr int VertexBufferVertices = 32768;

  explicit TVornelScreen(TComponentOwner* owner);
  ~TVornelScreen() override;
  TVornelScreen(const TVornelScreen&) = delete;
  TVornelScreen& operator=(const TVornelScreen&) = delete;
  ComponentKind Kind() const override { return ComponentKind::Screen; }

  // Published properties.
  TPool Pool = TPool::plManaged;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  int CenterX = 0, CenterY = 0;
  int OffsetX = 0, OffsetY = 0;
  float Rotation = 0;
  bool ShowMouseCursor = true;
  TRenderMode RenderMode = TRenderMode::rmHardware;
  int Width = 800, Height = 600;
  bool ZBuffer = true;
  bool FullScreen = false;
  bool VSYNC = false;
  bool BackBufferAccess = false;
  int BBCount = 0;
  NotifyEvent OnCreate, OnDestroy, OnInit, OnUnInit;
  // Run at the end of every frame, still in the scene, after any screenshot of the frame: what
  // they draw is shown but is never in a screenshot. Keyed by their owner's name, so that the
  // screenshot caption and the replay caption can both lie over the same frame.
  std::map<std::string, NotifyEvent> Overlays;

  std::uint8_t Red() const { return red_; }
  std::uint8_t Green() const { return green_; }
  std::uint8_t Blue() const { return blue_; }
  std::uint8_t Alpha() const { return alpha_; }
  void SetRed(std::uint8_t value);
  void SetGreen(std::uint8_t value);
  void SetBlue(std::uint8_t value);
  void SetAlpha(std::uint8_t value);
  D3DCOLOR Color() const { return color_; }
  void SetColor(D3DCOLOR color);

  int Bpp() const { return bpp_; }
  // 32 stays 32; anything else becomes 16.
  void SetBpp(int value);
  unsigned Frequency() const { return frequency_; }
  // Only the refresh rates of the list are kept; anything else becomes 0.
  void SetFrequency(unsigned value);

  platform::GraphicsDevice* Device() const { return device_.get(); }
  bool Ready() const { return ready_; }
  bool Active() const { return active_; }
  bool InScene() const { return inScene_; }
  bool Filtering() const { return filtering_; }
  int CurrentBlendMode() const { return currentBlendMode_; }
  platform::WindowHandle WindowHandle() const { return windowHandle_; }
  platform::WindowHandle PreviousWindow() const { return previousWindow_; }
  const platform::PresentParams& PresentParams() const { return presentParams_; }
  const std::array<std::array<std::uint16_t, 256>, 3>& GammaRamp() const { return gammaRamp_; }
  // Times the screen beeped (full screen asked for at a size the display cannot take).
  int BeepCount() const { return beeps_; }

  void SetWindow(platform::WindowHandle handle);
  void Initialize();
  void Finalize();
  // 0 on success; 1 without a device; another value when the device refused.
  int Reset();
  void ToggleFullScreen();
  void Clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
  void BeginScene();
  void EndScene();
  void SetFiltering(bool value);
  void SetBlendMode(int mode);
  // Applies the screen transform and tint to the vertices in place, then loads them into the
  // device's vertex stream.
  void SubmitVertices(platform::Vertex* vertices, int count);
  // Writes the frame as PNG at the next EndScene (before presenting).
  void RequestScreenshot(const std::string& fileName);
  bool SaveScreenshot(const std::string& fileName);
  // Hands the next finished frame's pixels to `taker` at its EndScene, before the overlays draw;
  // nullptr when they cannot be read. One request at a time: a second replaces the first.
  void RequestFrame(std::function<void(const platform::Pixels* pixels)> taker);
  // The window's device-reset message: the device's resources are gone until Reset.
  void DeviceLost();

  void SetDefaultStates();
  void SaveStates();
  void RestoreStates();
  void InitComponents();
  void UninitComponents();

 private:
  bool CreateDevice();
  void FillPresentParams();
  void ReleaseDevice();
  void ShowError(const char* text, bool fatal);
  void ShowCursor(bool show);

  TComponentOwner* owner_;
  std::unique_ptr<platform::GraphicsDevice> device_;
  std::uint8_t red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;
  D3DCOLOR color_ = 0xFFFFFFFF;
  int bpp_ = 16;
  unsigned frequency_ = 0;
  bool vertexBuffer_ = false;
  std::array<std::array<std::uint16_t, 256>, 3> gammaRamp_{};
  std::array<std::uint32_t, 17> savedStates_{};
  int currentBlendMode_ = 0;
  bool screenshotPending_ = false;
  std::string screenshotFile_;
  std::function<void(const platform::Pixels*)> frameTaker_;
  bool ready_ = false;
  bool active_ = false;
  bool filtering_ = false;
  platform::WindowHandle windowHandle_ = 0;
  platform::WindowHandle previousWindow_ = 0;
  platform::WindowHandle focusWindow_ = 0;
  bool inScene_ = false;
  bool graphicsAvailable_ = false;
  platform::PresentParams presentParams_;
  int beeps_ = 0;
};

}  // namespace engine
