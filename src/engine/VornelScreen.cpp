// TVornelScreen: device life cycle, frame bracket, blend-mode cache, screen transform and tint.
#include "engine/VornelScreen.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "engine/EngineState.h"
#include "platform/App.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Report.h"

namespace engine {

namespace {

using platform::RenderState;
using platform::StageState;

constexpr const char* kNoDirect3D =
    "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
    "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
    "was compiled with header files that match\nthe installed DirectX DLLs.";
// Shown when CreateDevice gets no device for any reason other than missing custom blending.
// kNoDirect3D covers the earlier case, where the platform reports no graphics at all.
constexpr const char* kNoDevice = "Could not find any compatible Direct3D\ndevices.";
constexpr const char* kNoCustomBlend =
    "The graphics driver cannot blend colours as this game needs\n"
    "(no OpenGL renderer with custom blend modes was found).";

// Fixed RGB values ($00BBGGRR) for the form library's system colours, by index.
TColor SystemColor(std::uint32_t index) {
  static constexpr TColor table[] = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
      0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
      0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};
  // An index past the end of the table gives mid grey instead of reading out of bounds.
  return index < std::size(table) ? table[index] : 0x808080;
}

// SaveStates and RestoreStates walk this list and the next in the same order and match values by
// position alone. Eight render states, eight stage states and the fill mode fill the 17 slots of
// savedStates_, so a state added here needs a larger array.
constexpr RenderState kSavedRenderStates[] = {
    RenderState::Lighting,  RenderState::LastPixel,        RenderState::CullMode,
    RenderState::ZEnable,   RenderState::AlphaBlendEnable, RenderState::SrcBlend,
    RenderState::DestBlend, RenderState::DitherEnable};
constexpr StageState kSavedStageStates[] = {
    StageState::ColorOp,   StageState::ColorArg1, StageState::ColorArg2, StageState::AlphaOp,
    StageState::AlphaArg1, StageState::AlphaArg2, StageState::MagFilter, StageState::MinFilter};

bool SupportedFullScreenSize(int width, int height) {
  static constexpr int sizes[][2] = {{800, 600}, {640, 400}, {640, 480},  {1024, 768},
                                     {320, 200}, {320, 240}, {1280, 1024}};
  // Only an exact pair counts: 1024 by 768 passes, while 1024 by 600 fails although each number
  // occurs in the list.
  for (const auto& size : sizes) {
    if (size[0] == width && size[1] == height) return true;
  }
  return false;
}

}  // namespace

D3DCOLOR ColorToD3D(std::uint32_t value) {
  if (value > 0xFFFFFF) return value;
  // Swaps the red and blue bytes and sets full alpha: 0x0000FF, red in form-library order, becomes
  // 0xFFFF0000.
  return 0xFF000000u | ((value & 255) << 16) | (value & 0xFF00) | ((value >> 16) & 255);
}

D3DCOLOR TColorToARGB(TColor value, std::uint8_t alpha) {
  // Any bit in the high byte marks a system colour, and only the low byte then picks it. With
  // alpha 128, 0x80000005 looks up entry 5, white, and ends as 0x80FFFFFF.
  const TColor rgb = (value & 0xFF000000u) ? SystemColor(value & 255) : value;
  return (static_cast<D3DCOLOR>(alpha) << 24) | ((rgb & 255) << 16) | (rgb & 0xFF00) |
         ((rgb >> 16) & 255);
}

std::array<std::uint32_t, 2> BlendFactorsOf(int mode) {
  using namespace platform;
  switch (mode) {
    case 1:
      return {BLEND_ONE, BLEND_ONE};
    case 2:
      return {BLEND_SRCALPHA, BLEND_ONE};
    case 3:
      return {BLEND_SRCCOLOR, BLEND_INVSRCCOLOR};
    case 4:
      return {BLEND_SRCCOLOR, BLEND_ONE};
    case 5:
      return {BLEND_ZERO, BLEND_SRCCOLOR};
    case 6:
      return {BLEND_ZERO, BLEND_SRCALPHA};
    case 7:
      return {BLEND_ZERO, BLEND_INVSRCCOLOR};
    case 8:
      return {BLEND_ZERO, BLEND_INVSRCALPHA};
    case 9:
      return {BLEND_INVDESTCOLOR, BLEND_ZERO};
    case 10:
      return {BLEND_SRCCOLOR, BLEND_SRCCOLOR};
    case 11:
      return {BLEND_DESTCOLOR, BLEND_DESTCOLOR};
    case 12:
      return {BLEND_INVSRCCOLOR, BLEND_INVSRCCOLOR};
    case 13:
      return {BLEND_INVDESTCOLOR, BLEND_INVDESTCOLOR};
    // These zeros are no usable factors. SetBlendMode returns on -1 before it gets here, and
    // another caller must make the same check.
    case -1:
      return {0, 0};
    default:
      // Mode 0 and every unlisted number get ordinary alpha blending, the same pair that
      // SetDefaultStates sets.
      return {BLEND_SRCALPHA, BLEND_INVSRCALPHA};
  }
}

TVornelScreen::TVornelScreen(TComponentOwner* owner) : owner_(owner) {
  // The locale holds for the whole process: C library number parsing and printing use a point as
  // decimal sign whatever the user's regional settings are.
  std::setlocale(LC_NUMERIC, "C");
  // With no window set, the screen's window is its owner form's: the program's main window.
  if (owner_) windowHandle_ = platform::Application::Instance().MainWindow();
  SetColor(ColorToD3D(0xFFFFFFFF));
  for (int channel = 0; channel < 3; ++channel) {
    // A straight ramp, with each 8-bit level moved to the high byte of a 16-bit entry: 1 becomes
    // 256 and 255 becomes 65280.
    for (int i = 0; i < 256; ++i) gammaRamp_[channel][i] = static_cast<std::uint16_t>(i << 8);
  }
  graphicsAvailable_ = platform::GraphicsAvailable();
  if (graphicsAvailable_) {
    if (OnCreate) OnCreate(*this);
  } else {
    ShowError(kNoDirect3D, true);
  }
}

TVornelScreen::~TVornelScreen() {
  ShowCursor(true);
  // The device goes first, so OnDestroy runs on a screen that no longer has one. Handlers that
  // need the device belong in OnUnInit.
  Finalize();
  if (OnDestroy) OnDestroy(*this);
}

void TVornelScreen::SetRed(std::uint8_t value) {
  red_ = value;
  // SubmitVertices reads only color_, so each channel setter must rebuild it from the four channel
  // fields. SetColor does the reverse and splits the packed value into the channels.
  color_ = MakeARGB(red_, green_, blue_, alpha_);
}
void TVornelScreen::SetGreen(std::uint8_t value) {
  green_ = value;
  color_ = MakeARGB(red_, green_, blue_, alpha_);
}
void TVornelScreen::SetBlue(std::uint8_t value) {
  blue_ = value;
  color_ = MakeARGB(red_, green_, blue_, alpha_);
}
void TVornelScreen::SetAlpha(std::uint8_t value) {
  alpha_ = value;
  color_ = MakeARGB(red_, green_, blue_, alpha_);
}

void TVornelScreen::SetColor(D3DCOLOR color) {
  color_ = color;
  alpha_ = color >> 24;
  red_ = (color >> 16) & 255;
  green_ = (color >> 8) & 255;
  blue_ = color & 255;
}

void TVornelScreen::SetBpp(int value) {
  // The value is only stored here. FillPresentParams reads it at the next device creation or
  // reset, and only for full screen.
  bpp_ = value == 32 ? 32 : 16;
}

void TVornelScreen::SetFrequency(unsigned value) {
  static constexpr unsigned rates[] = {56,  60,  70,  72,  75,  85,  90,  100,
                                       120, 140, 144, 150, 160, 170, 200, 240};
  frequency_ = 0;
  for (unsigned rate : rates) {
    if (rate == value) frequency_ = value;
  }
}

void TVornelScreen::SetWindow(platform::WindowHandle handle) {
  // An empty handle is not remembered, so setting the first window leaves previousWindow_ as it
  // was. Clearing focusWindow_ makes the next Initialize take the new window.
  if (windowHandle_ != 0) previousWindow_ = windowHandle_;
  windowHandle_ = handle;
  focusWindow_ = 0;
}

void TVornelScreen::ShowCursor(bool show) {
  platform::ShowMouseCursor(show);
}

void TVornelScreen::ShowError(const char* text, bool fatal) {
  ShowCursor(true);
  platform::ShowMessageBox(text, "Error", platform::MessageButtons::OkCancel);
  if (fatal) {
    platform::ShowMessageBox("This application will now exit.", "Error",
                             platform::MessageButtons::OkCancel);
    // An installed exit handler replaces std::exit and may return. Code after a fatal ShowError
    // can therefore still run, which is why Initialize and CreateDevice return straight after it.
    const std::function<void(int)>& exit = Engine().Observers.Exit;
    if (exit) {
      exit(1);
    } else {
      std::exit(1);
    }
  }
}

void TVornelScreen::Initialize() {
  if (!graphicsAvailable_) {
    ShowError(kNoDirect3D, true);
    return;
  }
  if (focusWindow_ == 0) focusWindow_ = windowHandle_;
  if (!CreateDevice()) return;
  ShowCursor(ShowMouseCursor);
  active_ = true;
}

void TVornelScreen::FillPresentParams() {
  platform::PresentParams params;
  params.lockableBackBuffer = BackBufferAccess;
  params.window = windowHandle_;
  params.windowed = !FullScreen;
  params.autoDepthStencil = ZBuffer;
  // An unlisted full-screen size is replaced by 800 by 600 in the parameters alone. With 1366 by
  // 768, Width and Height keep those values while the back buffer is 800 by 600.
  if (FullScreen && !SupportedFullScreenSize(Width, Height)) {
    ++beeps_;
    params.backBufferWidth = 800;
    params.backBufferHeight = 600;
  } else {
    params.backBufferWidth = Width;
    params.backBufferHeight = Height;
  }
  if (FullScreen) {
    params.backBufferFormat =
        bpp_ == 16 ? platform::TextureFormat::R5G6B5 : platform::TextureFormat::A8R8G8B8;
    // Full screen needs at least one back buffer, and the property itself is corrected: its
    // default of 0 reads as 1 afterwards.
    if (BBCount < 1) BBCount = 1;
    params.backBufferCount = BBCount;
    params.vsync = VSYNC;
    params.refreshRate = static_cast<int>(frequency_);
  } else {
    // The desktop's format: 32-bit without alpha.
    params.backBufferFormat = platform::TextureFormat::X8R8G8B8;
    params.vsync = false;
    params.refreshRate = 0;
  }
  presentParams_ = params;
}

void TVornelScreen::ReleaseDevice() {
  // While this flag is false SubmitVertices drops everything it is given, so it goes down before
  // the device does.
  vertexBuffer_ = false;
  device_.reset();
}

bool TVornelScreen::CreateDevice() {
  // The old device is destroyed before the new one is requested, so two devices never hold the
  // window at once.
  ReleaseDevice();
  FillPresentParams();
  const auto type = RenderMode == TRenderMode::rmReference ? platform::DeviceType::Reference
                                                           : platform::DeviceType::Hardware;
  platform::CreateResult result = platform::CreateResult::NoDevice;
  device_ = platform::CreateGraphicsDevice(type, presentParams_, &result);
  // A failed hardware request gets one more try, with RenderMode left at rmSoftware. The reference
  // mode has no second try.
  if (!device_ && RenderMode == TRenderMode::rmHardware) {
    RenderMode = TRenderMode::rmSoftware;
    device_ =
        platform::CreateGraphicsDevice(platform::DeviceType::Hardware, presentParams_, &result);
  }
  if (!device_) {
    graphicsAvailable_ = false;
    ShowError(result == platform::CreateResult::NoCustomBlend ? kNoCustomBlend : kNoDevice, true);
    return false;
  }
  // Both flags and the default states are in place before InitComponents and OnInit run, so
  // component and handler code already finds a ready screen with its drawing states set.
  active_ = true;
  ready_ = true;
  SetDefaultStates();
  vertexBuffer_ = true;
  InitComponents();
  if (OnInit) OnInit(*this);
  return true;
}

void TVornelScreen::SetDefaultStates() {
  if (!device_) return;
  using namespace platform;
  GraphicsDevice& d = *device_;
  d.SetRenderState(RenderState::Lighting, 0);
  d.SetRenderState(RenderState::LastPixel, 1);
  d.SetRenderState(RenderState::CullMode, CULL_NONE);
  d.SetRenderState(RenderState::ZEnable, 1);
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::SrcBlend, BLEND_SRCALPHA);
  d.SetRenderState(RenderState::DestBlend, BLEND_INVSRCALPHA);
  d.SetRenderState(RenderState::DitherEnable, 0);
  d.SetTextureStageState(StageState::ColorOp, TOP_MODULATE);
  d.SetTextureStageState(StageState::ColorArg1, TA_TEXTURE);
  d.SetTextureStageState(StageState::ColorArg2, TA_DIFFUSE);
  d.SetTextureStageState(StageState::AlphaOp, TOP_MODULATE);
  d.SetTextureStageState(StageState::AlphaArg1, TA_TEXTURE);
  d.SetTextureStageState(StageState::AlphaArg2, TA_DIFFUSE);
  d.SetTextureStageState(StageState::MagFilter, FILTER_POINT);
  d.SetTextureStageState(StageState::MinFilter, FILTER_POINT);
  d.SetTextureStageState(StageState::MinFilter, FILTER_NONE);
  d.SetRenderState(RenderState::FillMode, FILL_SOLID);
  // The states just set are those of blend mode 0; a cache still naming another mode would
  // skip the next change to it.
  currentBlendMode_ = 0;
}

void TVornelScreen::SaveStates() {
  if (!device_) return;
  std::size_t i = 0;
  // The index runs on through both lists, and the fill mode takes the last slot. RestoreStates
  // must read them back in exactly this order.
  for (RenderState state : kSavedRenderStates) savedStates_[i++] = device_->GetRenderState(state);
  for (StageState state : kSavedStageStates) {
    savedStates_[i++] = device_->GetTextureStageState(state);
  }
  savedStates_[i] = device_->GetRenderState(RenderState::FillMode);
}

void TVornelScreen::RestoreStates() {
  if (!device_) return;
  std::size_t i = 0;
  // The blend factors come back with the other states, so currentBlendMode_ still names the mode
  // in force after a reset and needs no change here.
  for (RenderState state : kSavedRenderStates) device_->SetRenderState(state, savedStates_[i++]);
  for (StageState state : kSavedStageStates) {
    device_->SetTextureStageState(state, savedStates_[i++]);
  }
  device_->SetRenderState(RenderState::FillMode, savedStates_[i]);
}

void TVornelScreen::InitComponents() {
  if (device_) device_->SetTexture(nullptr);
  if (!owner_) return;
  // Copies: a component's device call may add or remove components.
  const std::vector<TComponent*> components = owner_->Components();
  // Image lists come first, in a pass of their own, so their device resources exist before fonts
  // and GUI components set up theirs, whatever the order in the owner's list.
  for (TComponent* component : components) {
    if (component->Kind() == ComponentKind::ImageList) component->DeviceInit();
  }
  for (TComponent* component : components) {
    switch (component->Kind()) {
      case ComponentKind::Font:
      case ComponentKind::BitmapFont:
      case ComponentKind::GUI:
      case ComponentKind::Input:
        component->DeviceInit();
        break;
      default:
        break;
    }
  }
}

void TVornelScreen::UninitComponents() {
  // Unbinding comes first, so the device no longer has a texture selected when the components let
  // go of theirs.
  if (device_) device_->SetTexture(nullptr);
  if (!owner_) return;
  const std::vector<TComponent*> components = owner_->Components();
  // The reverse of InitComponents: bitmap fonts let go before the image lists do.
  for (TComponent* component : components) {
    if (component->Kind() == ComponentKind::BitmapFont) component->DeviceUninit(false);
  }
  for (TComponent* component : components) {
    switch (component->Kind()) {
      case ComponentKind::Font:
      case ComponentKind::ImageList:
      case ComponentKind::GUI:
        component->DeviceUninit(false);
        break;
      default:
        break;
    }
  }
}

void TVornelScreen::Finalize() {
  ready_ = false;
  active_ = false;
  // A second call ends here, so the destructor does not raise OnUnInit again after an explicit
  // Finalize.
  if (!device_) return;
  // Components and the handler release their resources while the device still exists, and only
  // then is it destroyed.
  UninitComponents();
  if (OnUnInit) OnUnInit(*this);
  ReleaseDevice();
  graphicsAvailable_ = false;
}

int TVornelScreen::Reset() {
  if (!device_) return 1;
  // The states must be read before the device is reset, because the reset loses them. They go back
  // before InitComponents, so components start from the states that held earlier.
  SaveStates();
  UninitComponents();
  vertexBuffer_ = false;
  if (OnUnInit) OnUnInit(*this);
  device_->SetTexture(nullptr);
  FillPresentParams();
  // On failure the components stay without resources and vertexBuffer_ stays false, so quads are
  // dropped. BeginScene may try again on a later frame, so DeviceUninit and OnUnInit must bear
  // repeated calls with no init between them.
  if (!device_->Reset(presentParams_)) return 2;
  ShowCursor(ShowMouseCursor);
  vertexBuffer_ = true;
  RestoreStates();
  InitComponents();
  if (OnInit) OnInit(*this);
  return 0;
}

void TVornelScreen::ToggleFullScreen() {
  ready_ = false;
  FullScreen = !FullScreen;
  Reset();
  SetWindow(previousWindow_);
  active_ = true;
  ready_ = true;
}

void TVornelScreen::DeviceLost() {
  // This only marks the loss. The recovery happens in BeginScene, once the device reports that it
  // can be reset.
  if (device_) device_->MarkLost();
}

void TVornelScreen::Clear(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::uint8_t alpha) {
  if (device_) device_->Clear(MakeARGB(red, green, blue, alpha), ZBuffer);
}

void TVornelScreen::BeginScene() {
  if (!device_) return;
  // A lost device skips the frame, and one ready for reset spends the frame on Reset. In both
  // cases inScene_ stays false, EndScene does nothing, and drawing resumes with a later
  // BeginScene.
  switch (device_->TestCooperativeLevel()) {
    case platform::CooperativeLevel::Lost:
      return;
    case platform::CooperativeLevel::NotReset:
      Reset();
      return;
    case platform::CooperativeLevel::Ok:
      break;
  }
  if (active_ && ready_ && device_->BeginScene()) inScene_ = true;
}

void TVornelScreen::EndScene() {
  if (!inScene_) return;
  if (!device_) {
    inScene_ = false;
    return;
  }
  // The frame is taken as the game drew it, before anything is laid over it.
  if (screenshotPending_) {
    // One try per request: a folder that cannot take the file would fail every frame after.
    screenshotPending_ = false;
    if (!SaveScreenshot(screenshotFile_))
      platform::Report("screenshot", "Screenshot not saved: " + screenshotFile_);
  }
  if (frameTaker_) {
    // The request is moved out and cleared before the call, so the taker can ask for another frame
    // from inside itself without losing that new request.
    const auto taker = std::move(frameTaker_);
    frameTaker_ = nullptr;
    platform::Pixels pixels;
    taker(device_->ReadPixels(pixels) ? &pixels : nullptr);
  }
  // The map is walked in order of its keys, so an overlay with a later name draws over the earlier
  // ones.
  for (const auto& [owner, overlay] : Overlays)
    if (overlay) overlay(*this);
  inScene_ = false;
  device_->EndScene();
  device_->Present();
}

void TVornelScreen::SetFiltering(bool value) {
  if (device_) {
    const std::uint32_t filter = value ? platform::FILTER_LINEAR : platform::FILTER_POINT;
    device_->SetTextureStageState(StageState::MagFilter, filter);
    device_->SetTextureStageState(StageState::MinFilter, filter);
  }
  filtering_ = value;
}

void TVornelScreen::SetBlendMode(int mode) {
  // The cache saves two device calls for each quad drawn in the mode already set. It holds only
  // while blend factors are changed through this class, since a direct device call would leave it
  // out of date.
  if (mode == -1 || mode == currentBlendMode_ || !device_) return;
  const auto factors = BlendFactorsOf(mode);
  device_->SetRenderState(RenderState::SrcBlend, factors[0]);
  device_->SetRenderState(RenderState::DestBlend, factors[1]);
  currentBlendMode_ = mode;
}

void TVornelScreen::SubmitVertices(platform::Vertex* vertices, int count) {
  if (!device_ || !vertexBuffer_ || count <= 0) return;
  // Vertices beyond 32768 are left out, neither transformed nor loaded, so a larger batch must be
  // split by the caller.
  if (count > VertexBufferVertices) count = VertexBufferVertices;
  const std::uint32_t tint = color_;
  const bool turned = Rotation != 0 || ScaleX != 1.0f || ScaleY != 1.0f;
  const double r = Rotation * std::numbers::pi / 180.0;
  // These four form a matrix that scales first and then turns about the centre. At 90 degrees and
  // scale 1, a is 0 and b is 1, so a point 10 to the right of the centre lands 10 below it:
  // clockwise, as y grows downwards.
  const double a = std::cos(r) * ScaleX, b = std::sin(r) * ScaleX;
  const double c = -std::sin(r) * ScaleY, d = std::cos(r) * ScaleY;
  for (int i = 0; i < count; ++i) {
    platform::Vertex& v = vertices[i];
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // Dividing by 256 with a shift is cheap but not exact: 255 times 255 gives 254, and 128
      // times 255 gives 127.
      const std::uint32_t channel = ((v.color >> shift) & 255) * ((tint >> shift) & 255) >> 8;
      out |= channel << shift;
    }
    // The caller's array is overwritten, so submitting the same vertices twice without refilling
    // them applies tint and transform twice.
    v.color = out;
    if (turned) {
      const double x = v.x - CenterX, y = v.y - CenterY;
      v.x = static_cast<float>(OffsetX + CenterX + a * x + c * y);
      v.y = static_cast<float>(OffsetY + CenterY + b * x + d * y);
    } else if (OffsetX != 0 || OffsetY != 0) {
      v.x += static_cast<float>(OffsetX);
      v.y += static_cast<float>(OffsetY);
    }
  }
  device_->LoadVertices(vertices, count);
}

void TVornelScreen::RequestScreenshot(const std::string& fileName) {
  // One request is held at a time: a second one before the next EndScene replaces the file name of
  // the first.
  screenshotFile_ = fileName;
  screenshotPending_ = true;
}

void TVornelScreen::RequestFrame(std::function<void(const platform::Pixels*)> taker) {
  frameTaker_ = std::move(taker);
}

bool TVornelScreen::SaveScreenshot(const std::string& fileName) {
  if (!device_) return false;
  platform::Pixels pixels;
  if (!device_->ReadPixels(pixels)) return false;
  if (!platform::WritePng(platform::HostPath(fileName), pixels)) return false;
  // A direct call also drops a request still waiting for EndScene.
  screenshotPending_ = false;
  return true;
}

}  // namespace engine
