// The SDL graphics device: an SDL_Renderer (opengl driver, opengles2 accepted) on the main window,
// quads through SDL_RenderGeometry, blend factors through composed custom blend modes. The game's
// field (the back-buffer size) is scaled into the window's letterboxed field viewport: drawn
// straight into it when the two are the same size, else at its own size into a texture that
// is scaled once into the viewport as the frame is presented.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Graphics.h"

namespace platform {

class SdlGraphicsDevice final : public GraphicsDevice {
 public:
  SdlGraphicsDevice(SDL_Window* window, SDL_Renderer* renderer, const PresentParams& params);
  ~SdlGraphicsDevice() override;

  CooperativeLevel TestCooperativeLevel() override;
  void MarkLost() override { lost_ = true; }
  bool Reset(const PresentParams& params) override;
  void Clear(std::uint32_t argb, bool clearDepth) override;
  bool BeginScene() override;
  void EndScene() override;
  void Present() override;
  void DrawTriangleFan(int startVertex, int primitiveCount) override;
  int MaxTextureSize() const override { return maxTextureSize_; }
  bool KeepsOwnCopies() const override { return true; }
  bool ReadPixels(Pixels& out) override;

  SDL_Renderer* Renderer() const { return renderer_; }

  // Native texture of one managed texture on this device.
  struct NativeTexture;

 private:
  SDL_Texture* Bind(Texture* texture, NativeTexture** native);
  SDL_BlendMode BlendModeOfStates();
  void ApplyView();
  // Draws the field at its own size into the field texture (made when first needed), or into
  // the window when `onTarget` is false.
  bool DrawIntoFieldTarget(bool onTarget);
  void ApplyWindowMode();
  void DropNativeTextures();
  // Consecutive quads with the same texture and states go to SDL as one piece of geometry; this
  // hands over what has gathered. Called before anything that changes state, a texture or the
  // frame, so the drawing order is kept.
  void Flush();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool lost_ = false;
  int maxTextureSize_ = 2048;
  std::unordered_map<std::uint32_t, SDL_BlendMode> composed_;
  std::uint32_t lastBlendKey_ = 0xFFFFFFFF;
  SDL_BlendMode lastBlendMode_ = SDL_BLENDMODE_NONE;
  SDL_BlendMode drawBlendMode_ = SDL_BLENDMODE_INVALID;
  std::unordered_set<NativeTexture*> natives_;
  std::vector<std::uint32_t> convert_;
  // The geometry gathered since the last flush and the state it is drawn with.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_INVALID;
  SDL_ScaleMode batchScale_ = SDL_ScaleModeNearest;
  // The field's own texture while the viewport's size differs from it, and where it goes.
  SDL_Texture* fieldTarget_ = nullptr;
  bool onFieldTarget_ = false;
  bool fieldTargetRefused_ = false;  // the driver made none: the field is drawn scaled
  SDL_Rect fieldViewport_{0, 0, 0, 0};

  friend struct NativeTexture;
};

bool SdlGraphicsAvailable();
std::unique_ptr<GraphicsDevice> CreateSdlGraphicsDevice(DeviceType type,
                                                        const PresentParams& params,
                                                        CreateResult* result, std::string* error);

}  // namespace platform
