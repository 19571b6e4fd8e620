// SDL graphics device: SDL_Renderer with custom blend modes and SDL_RenderGeometry.
#include "platform/sdl/SdlGraphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Report.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindowSize.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#endif

namespace platform {

struct SdlGraphicsDevice::NativeTexture final : Texture::Native {
  SdlGraphicsDevice* device = nullptr;
  SDL_Texture* texture = nullptr;
  std::uint64_t uploaded = 0;
  SDL_BlendMode blendMode = SDL_BLENDMODE_INVALID;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  // The driver's copy may leave out the texture's blank right and bottom (see CopySize); the
  // texture coordinates are scaled onto it.
  int width = 0, height = 0;
  float scaleU = 1, scaleV = 1;
  // Set once a quad reaches past the picture: the copy is then the whole texture.
  bool whole = false;

  bool Holds(std::uint64_t version) const override { return texture && uploaded == version; }

  ~NativeTexture() override {
    // The device has already destroyed the SDL texture and let go of this object, and may itself
    // be gone.
    if (!device) return;
    // Gathered geometry still needs this texture, so it is drawn before the texture is destroyed.
    if (texture && texture == device->batchTexture_) device->Flush();
    if (texture) SDL_DestroyTexture(texture);
    device->natives_.erase(this);
  }
};

namespace {

SDL_BlendFactor SdlFactor(std::uint32_t factor) {
  switch (factor) {
    case BLEND_ZERO:
      return SDL_BLENDFACTOR_ZERO;
    case BLEND_ONE:
      return SDL_BLENDFACTOR_ONE;
    case BLEND_SRCCOLOR:
      return SDL_BLENDFACTOR_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
      return SDL_BLENDFACTOR_DST_ALPHA;
    case BLEND_INVDESTALPHA:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
      return SDL_BLENDFACTOR_DST_COLOR;
    case BLEND_INVDESTCOLOR:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    // A factor outside the list counts as one.
    default:
      return SDL_BLENDFACTOR_ONE;
  }
}

// BLEND_SRCALPHA with BLEND_INVSRCALPHA at a source alpha of 0.5 over an opaque pixel leaves an
// alpha of 0.5 * 0.5 + 1 * 0.5 = 0.75, so drawing can lower the target's alpha.
SDL_BlendMode Compose(std::uint32_t src, std::uint32_t dst) {
  // The factors apply to the alpha channel too, as on the device the engine was written for.
  return SDL_ComposeCustomBlendMode(SdlFactor(src), SdlFactor(dst), SDL_BLENDOPERATION_ADD,
                                    SdlFactor(src), SdlFactor(dst), SDL_BLENDOPERATION_ADD);
}

// Whether the renderer accepts composed blend modes (SDL's software renderer refuses them).
bool SupportsCustomBlend(SDL_Renderer* renderer) {
  // SDL refuses an unsupported mode when it is set, so two pairs of factors are tried on a texture
  // of one texel, and both must be accepted.
  SDL_Texture* probe =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!probe) return false;
  const bool ok = SDL_SetTextureBlendMode(probe, Compose(BLEND_SRCCOLOR, BLEND_INVSRCCOLOR)) == 0 &&
                  SDL_SetTextureBlendMode(probe, Compose(BLEND_INVDESTCOLOR, BLEND_DESTCOLOR)) == 0;
  SDL_DestroyTexture(probe);
  return ok;
}

// The size of the driver's copy of a texture made from a picture: the picture and one blank
// column and row past it (clamped or filtered samples at its edge read blank texels, as in the
// whole texture). Pictures sit in the corner of power-of-two textures, whose padding is most of
// a large one.
void CopySize(const Texture& texture, bool whole, int& width, int& height) {
  width = texture.Width();
  height = texture.Height();
  if (whole || !texture.HasTexelSource()) return;
  width = std::max(1, std::min(texture.Width(), texture.UsedWidth() + 1));
  height = std::max(1, std::min(texture.Height(), texture.UsedHeight() + 1));
}

// SDL_CreateRenderer takes a driver by its index. A result of -1 means SDL has no such driver, and
// must not be passed on: SDL reads -1 as "any driver".
int DriverIndex(const char* name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, name) == 0) return i;
  }
  return -1;
}

}  // namespace

bool SdlGraphicsAvailable() {
  if (!Sdl()) return false;
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

std::unique_ptr<GraphicsDevice> CreateSdlGraphicsDevice(DeviceType, const PresentParams& params,
                                                        CreateResult* result, std::string* error) {
  auto fail = [&](CreateResult why, const std::string& text) -> std::unique_ptr<GraphicsDevice> {
    if (result) *result = why;
    if (error) *error = text;
    Report("graphics", text);
    return nullptr;
  };
  SDL_Window* window = SdlMainWindow();
  if (!window) return fail(CreateResult::NoDevice, "no main window");

  std::vector<std::string> drivers;
  if (const char* named = SDL_getenv("SDL_RENDER_DRIVER"); named && *named)
    drivers.push_back(named);
  for (const char* name : {"opengl", "opengles2"}) {
    if (std::find(drivers.begin(), drivers.end(), name) == drivers.end()) drivers.push_back(name);
  }
  // Batching is lost whenever a driver is named, unless asked for.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, params.vsync ? "1" : "0");
  bool someRenderer = false;
  std::string reasons;
  for (const std::string& name : drivers) {
    const int index = DriverIndex(name.c_str());
    if (index < 0) continue;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, index, params.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer) {
      reasons += name + ": " + SDL_GetError() + "; ";
      continue;
    }
    someRenderer = true;
    if (!SupportsCustomBlend(renderer)) {
      reasons += name + ": no custom blend modes; ";
      SDL_DestroyRenderer(renderer);
      continue;
    }
    if (result) *result = CreateResult::Ok;
    return std::make_unique<SdlGraphicsDevice>(window, renderer, params);
  }
  if (!someRenderer) {
    // A last look for any renderer at all, so the message can say what is missing.
    if (SDL_Renderer* any = SDL_CreateRenderer(window, -1, 0)) {
      SDL_DestroyRenderer(any);
      return fail(CreateResult::NoCustomBlend, reasons + "only renderers without custom blending");
    }
    return fail(CreateResult::NoDevice, reasons + "no renderer");
  }
  return fail(CreateResult::NoCustomBlend, reasons);
}

SdlGraphicsDevice::SdlGraphicsDevice(SDL_Window* window, SDL_Renderer* renderer,
                                     const PresentParams& params)
    : window_(window), renderer_(renderer) {
  params_ = params;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0) {
    // One limit serves width and height, so the smaller of the two is kept.
    maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  // The mode comes first, because going full screen changes the window size that ApplyView
  // measures.
  ApplyWindowMode();
  ApplyView();
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
  Flush();
  // SDL_DestroyRenderer also frees the renderer's textures, so the copies are dropped and unlinked
  // before it runs.
  DropNativeTextures();
  SDL_DestroyRenderer(renderer_);
}

bool SdlGraphicsDevice::DrawIntoFieldTarget(bool onTarget) {
  const int width = std::max(1, params_.backBufferWidth);
  const int height = std::max(1, params_.backBufferHeight);
  if (onTarget && fieldTarget_) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(fieldTarget_, nullptr, nullptr, &w, &h) != 0 || w != width ||
        h != height) {
      SDL_DestroyTexture(fieldTarget_);
      fieldTarget_ = nullptr;
    }
  }
  if (onTarget && !fieldTarget_ && !fieldTargetRefused_) {
    fieldTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     width, height);
    if (fieldTarget_) {
      // Copied over whatever the window shows. Unfiltered, as the pictures were when drawn
      // straight at the window's size, and a fifth cheaper on a software renderer.
      SDL_SetTextureBlendMode(fieldTarget_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(fieldTarget_, SDL_ScaleModeNearest);
    } else {
      fieldTargetRefused_ = true;
      Report("graphics",
             std::string("no field texture, the field is drawn scaled: ") + SDL_GetError());
    }
  }
  if (onTarget && (!fieldTarget_ || SDL_SetRenderTarget(renderer_, fieldTarget_) != 0)) {
    onTarget = false;
  }
  if (!onTarget) {
    if (onFieldTarget_) SDL_SetRenderTarget(renderer_, nullptr);
    // Nothing draws into it any more: the memory goes back.
    if (fieldTarget_) SDL_DestroyTexture(fieldTarget_);
    fieldTarget_ = nullptr;
    onFieldTarget_ = false;
    return false;
  }
  onFieldTarget_ = true;
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer_, nullptr);
  return true;
}

void SdlGraphicsDevice::DropNativeTextures() {
  Flush();
  if (fieldTarget_) {
    if (onFieldTarget_) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(fieldTarget_);
    fieldTarget_ = nullptr;
    onFieldTarget_ = false;
  }
  fieldTargetRefused_ = false;
  for (NativeTexture* native : natives_) {
    if (native->texture) SDL_DestroyTexture(native->texture);
    native->texture = nullptr;
    native->device = nullptr;
  }
  natives_.clear();
}

CooperativeLevel SdlGraphicsDevice::TestCooperativeLevel() {
  return lost_ ? CooperativeLevel::NotReset : CooperativeLevel::Ok;
}

bool SdlGraphicsDevice::Reset(const PresentParams& params) {
  params_ = params;
  // Fans gathered so far belong to the old view and are drawn before it changes.
  Flush();
  if (lost_) {
    // The back end's copies are gone; the managed texels are uploaded again when next drawn.
    DropNativeTextures();
    // The renderer's own blend mode is no longer relied on, so the next untextured draw sets it
    // again.
    drawBlendMode_ = SDL_BLENDMODE_INVALID;
    lost_ = false;
  }
  ApplyWindowMode();
  ApplyView();
  return true;
}

void SdlGraphicsDevice::ApplyWindowMode() {
  const Uint32 wanted = params_.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  // When the mode already matches, the window is left where it is, so a Reset for another reason
  // does not move it.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != wanted) {
    // The place belongs to the window, which outlives this device.
    SDL_Rect unowned{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
    SDL_Rect& place = Sdl() ? Sdl()->WindowedPlace() : unowned;
    // Called before the switch, while the window still has its old position and size.
    RememberWindowedPlace(window_, place);
    SDL_SetWindowFullscreen(window_, wanted);
    MatchWindowSizeWithoutManager(window_, place);
  }
}

void SdlGraphicsDevice::ApplyView() {
  Flush();
  // The field is scaled into the letterboxed viewport. The back end already maps mouse
  // coordinates onto the field, so SDL's logical size (which rewrites them) stays unused.
  const Rect field = Sdl() ? Sdl()->FieldViewport()
                           : Rect{0, 0, params_.backBufferWidth, params_.backBufferHeight};
  // The output's size is the field texture's while that is drawn into.
  if (onFieldTarget_) SDL_SetRenderTarget(renderer_, nullptr);
  onFieldTarget_ = false;
  int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const float dpiX = windowW > 0 && outputW > 0 ? static_cast<float>(outputW) / windowW : 1.0f;
  const float dpiY = windowH > 0 && outputH > 0 ? static_cast<float>(outputH) / windowH : 1.0f;
  SDL_Rect viewport{static_cast<int>(field.left * dpiX), static_cast<int>(field.top * dpiY),
                    static_cast<int>(field.Width() * dpiX),
                    static_cast<int>(field.Height() * dpiY)};
  fieldViewport_ = viewport;
  // A field drawn at its own size and scaled once costs the same whatever the window's size;
  // drawn straight into a larger viewport, every blended layer would fill its every pixel.
#ifndef __EMSCRIPTEN__
  const bool scaled =
      viewport.w != params_.backBufferWidth || viewport.h != params_.backBufferHeight;
#else
  const bool scaled = false;
#endif
  if (DrawIntoFieldTarget(scaled)) return;
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer_, &viewport);
  const int bbW = std::max(1, params_.backBufferWidth);
  const int bbH = std::max(1, params_.backBufferHeight);
  SDL_RenderSetScale(renderer_, static_cast<float>(viewport.w) / bbW,
                     static_cast<float>(viewport.h) / bbH);
}

void SdlGraphicsDevice::Clear(std::uint32_t argb, bool) {
  Flush();
#ifdef __EMSCRIPTEN__
  if (!WebFrameShown()) return;
#endif
  SDL_SetRenderDrawColor(renderer_, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24);
  SDL_RenderClear(renderer_);
}

bool SdlGraphicsDevice::BeginScene() {
  // The window may have been resized since the last frame.
  ApplyView();
  return true;
}

void SdlGraphicsDevice::EndScene() {
  Flush();
}

void SdlGraphicsDevice::Present() {
  Flush();
#ifdef __EMSCRIPTEN__
  if (!WebFrameShown()) return;
#endif
  if (!onFieldTarget_) {
    SDL_RenderPresent(renderer_);
    Application::Instance().FrameShown();
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer_, nullptr);
  // Only the bars beside the field are cleared: the copy covers the rest.
  int outputW = 0, outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const SDL_Rect& f = fieldViewport_;
  const SDL_Rect bars[] = {{0, 0, outputW, f.y},
                           {0, f.y + f.h, outputW, outputH - f.y - f.h},
                           {0, f.y, f.x, f.h},
                           {f.x + f.w, f.y, outputW - f.x - f.w, f.h}};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  drawBlendMode_ = SDL_BLENDMODE_NONE;
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  SDL_RenderCopy(renderer_, fieldTarget_, nullptr, &fieldViewport_);
  SDL_RenderPresent(renderer_);
  Application::Instance().FrameShown();
  // The next frame's clear and drawing go to the field again.
  if (SDL_SetRenderTarget(renderer_, fieldTarget_) != 0) {
    onFieldTarget_ = false;
    ApplyView();
    return;
  }
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlGraphicsDevice::Flush() {
  if (indices_.empty()) return;
#ifdef __EMSCRIPTEN__
  if (!WebFrameShown()) {
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    return;
  }
#endif
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
}

SDL_BlendMode SdlGraphicsDevice::BlendModeOfStates() {
  const std::uint32_t enable = GetRenderState(RenderState::AlphaBlendEnable) ? 1 : 0;
  // Bit 16 holds the enable flag, bits 8 to 15 the source factor and bits 0 to 7 the destination:
  // enabled with 5 and 6 makes 0x10506. The last key is remembered, so a run of draws with equal
  // states skips the map.
  const std::uint32_t key = (enable << 16) | ((GetRenderState(RenderState::SrcBlend) & 255) << 8) |
                            (GetRenderState(RenderState::DestBlend) & 255);
  if (key == lastBlendKey_) return lastBlendMode_;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (enable) {
    auto found = composed_.find(key);
    if (found == composed_.end()) {
      found = composed_
                  .emplace(key, Compose(GetRenderState(RenderState::SrcBlend),
                                        GetRenderState(RenderState::DestBlend)))
                  .first;
    }
    mode = found->second;
  }
  lastBlendKey_ = key;
  lastBlendMode_ = mode;
  return mode;
}

SDL_Texture* SdlGraphicsDevice::Bind(Texture* texture, NativeTexture** out) {
  auto* native = static_cast<NativeTexture*>(texture->NativeData());
  if (!native || native->device != this) {
    auto fresh = std::make_unique<NativeTexture>();
    fresh->device = this;
    native = fresh.get();
    natives_.insert(native);
    texture->SetNativeData(std::move(fresh));
  }
  if (!native->texture || native->uploaded != texture->Version()) Flush();
  if (native->uploaded != texture->Version() || !native->texture) {
    // After a lost device the texels may have to come back from the texture's source.
    const std::uint8_t* bits = texture->BorrowBits();
    if (!bits) return nullptr;
    int width = 0, height = 0;
    CopySize(*texture, native->whole, width, height);
    if (native->texture && (native->width != width || native->height != height)) {
      SDL_DestroyTexture(native->texture);
      native->texture = nullptr;
    }
    if (!native->texture) {
      native->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, width, height);
      if (!native->texture) {
        texture->EndBorrow();
        return nullptr;
      }
      native->width = width;
      native->height = height;
      native->scaleU = static_cast<float>(texture->Width()) / width;
      native->scaleV = static_cast<float>(texture->Height()) / height;
      native->uploaded = 0;
      native->blendMode = SDL_BLENDMODE_INVALID;
      native->scaleMode = SDL_ScaleModeNearest;
    }
    const TextureFormat format = texture->Format();
    if (format == TextureFormat::A8R8G8B8) {
      SDL_UpdateTexture(native->texture, nullptr, bits, texture->Pitch());
    } else {
      const int bytes = BytesPerTexel(format);
      convert_.resize(static_cast<std::size_t>(texture->Width()) * texture->Height());
      std::size_t i = 0;
      for (int row = 0; row < texture->Height(); ++row) {
        const std::uint8_t* src = bits + static_cast<std::size_t>(row) * texture->Pitch();
        for (int col = 0; col < texture->Width(); ++col, src += bytes) {
          convert_[i++] = TexelToArgb(format, src);
        }
      }
      SDL_UpdateTexture(native->texture, nullptr, convert_.data(), texture->Width() * 4);
    }
    native->uploaded = texture->Version();
    // The driver holds its own copy now; texels nothing reads stay there alone.
    texture->EndBorrow();
    texture->ReleaseTexels();
  }
  *out = native;
  return native->texture;
}

void SdlGraphicsDevice::DrawTriangleFan(int startVertex, int primitiveCount) {
  const int count = primitiveCount + 2;
  if (startVertex < 0 || primitiveCount < 1 || startVertex + count > StreamCount()) return;
  const SDL_BlendMode mode = BlendModeOfStates();
  const SDL_ScaleMode scale = GetTextureStageState(StageState::MagFilter) == FILTER_LINEAR
                                  ? SDL_ScaleModeLinear
                                  : SDL_ScaleModeNearest;
  SDL_Texture* sdlTexture = nullptr;
  NativeTexture* native = nullptr;
  if (Texture* texture = CurrentTexture()) {
    sdlTexture = Bind(texture, &native);
    if (!sdlTexture) return;
    // SDL refuses texture coordinates past the copy's edge.
    const Vertex* in = StreamVertices() + startVertex;
    bool inside = true;
    for (int i = 0; i < count && inside; ++i)
      inside = in[i].u * native->scaleU <= 1.0f && in[i].v * native->scaleV <= 1.0f;
    if (!inside && !native->whole) {
      native->whole = true;
      native->uploaded = 0;
      sdlTexture = Bind(texture, &native);
      if (!sdlTexture) return;
    }
  }
  // SDL takes the blend and scale modes from the texture (or the renderer) when the geometry is
  // handed over, so gathered geometry goes before they change.
  constexpr std::size_t kMostGathered = 16384;
  if (batchTexture_ != sdlTexture || batchBlend_ != mode || (sdlTexture && batchScale_ != scale) ||
      vertices_.size() + count > kMostGathered)
    Flush();
  if (native) {
    if (native->blendMode != mode) {
      SDL_SetTextureBlendMode(sdlTexture, mode);
      native->blendMode = mode;
    }
    if (native->scaleMode != scale) {
      SDL_SetTextureScaleMode(sdlTexture, scale);
      native->scaleMode = scale;
    }
  } else if (drawBlendMode_ != mode) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    drawBlendMode_ = mode;
  }
  batchTexture_ = sdlTexture;
  batchBlend_ = mode;
  batchScale_ = scale;

  // Pixel centres lie on integer coordinates for the engine and half-way for SDL. The extra
  // nudge up and left settles centres lying exactly on an edge the engine's way: inside on the
  // top and left edges, outside on the bottom and right ones (GL's rule differs with y flipped).
  constexpr float kShift = 0.5f - 1.0f / 128.0f;
  const Vertex* in = StreamVertices() + startVertex;
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < count; ++i) {
    SDL_Vertex v;
    v.position.x = in[i].x + kShift;
    v.position.y = in[i].y + kShift;
    const std::uint32_t c = in[i].color;
    v.color = SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                        static_cast<Uint8>(c), static_cast<Uint8>(c >> 24)};
    v.tex_coord.x = native ? in[i].u * native->scaleU : in[i].u;
    v.tex_coord.y = native ? in[i].v * native->scaleV : in[i].v;
    vertices_.push_back(v);
  }
  for (int i = 0; i < primitiveCount; ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i + 1);
    indices_.push_back(first + i + 2);
  }
}

bool SdlGraphicsDevice::ReadPixels(Pixels& out) {
  Flush();
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  // The viewport is kept in output pixels divided by the scale; read it in output pixels.
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  // Adding a half rounds to the nearest pixel, so a product of 1439.9999 still gives 1440 where a
  // plain cast would lose one.
  const int width = static_cast<int>(viewport.w * scaleX + 0.5f);
  const int height = static_cast<int>(viewport.h * scaleY + 0.5f);
  if (width <= 0 || height <= 0) return false;
  out.width = width;
  out.height = height;
  out.texels.assign(static_cast<std::size_t>(width) * height, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.texels.data(),
                           width * 4) != 0) {
    // The output has been resized by now, so its texels mean nothing after a false.
    return false;
  }
  // Blending also changes the target's alpha, so the picture is made opaque.
  for (std::uint32_t& texel : out.texels) texel |= 0xFF000000u;
  return true;
}

}  // namespace platform
