// The headless graphics device: no window and no pixels drawn. Every clear, scene and draw is
// recorded (quads with their vertices, texture and blend state) so that tests can read what would
// have been drawn; textures keep their texels as on every back end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace platform {

struct RecordedDraw {
  std::vector<Vertex> vertices;  // the fan, in order
  Texture* texture = nullptr;
  std::uint32_t srcBlend = 0;
  std::uint32_t destBlend = 0;
  bool alphaBlend = false;
  bool linearFilter = false;
};

struct RecordedClear {
  std::uint32_t argb = 0;
  bool depth = false;
};

class HeadlessGraphicsDevice final : public GraphicsDevice {
 public:
  explicit HeadlessGraphicsDevice(const PresentParams& params, DeviceType type);
  ~HeadlessGraphicsDevice() override;

  CooperativeLevel TestCooperativeLevel() override { return level_; }
  void MarkLost() override { level_ = CooperativeLevel::NotReset; }
  bool Reset(const PresentParams& params) override;
  void Clear(std::uint32_t argb, bool clearDepth) override;
  bool BeginScene() override;
  void EndScene() override;
  void Present() override { ++presents_; }
  void DrawTriangleFan(int startVertex, int primitiveCount) override;
  int MaxTextureSize() const override { return maxTextureSize_; }
  bool ReadPixels(Pixels& out) override;

  // Test controls and records.
  DeviceType Type() const { return type_; }
  void SetCooperativeLevel(CooperativeLevel level) { level_ = level; }
  void SetMaxTextureSize(int size) { maxTextureSize_ = size; }
  // The next `count` resets fail.
  void FailResets(int count) { failResets_ = count; }
  const std::vector<RecordedDraw>& Draws() const { return draws_; }
  const std::vector<RecordedClear>& Clears() const { return clears_; }
  void ClearRecords();
  int Scenes() const { return scenes_; }
  int Presents() const { return presents_; }
  int Resets() const { return resets_; }
  bool InScene() const { return inScene_; }

 private:
  DeviceType type_;
  CooperativeLevel level_ = CooperativeLevel::Ok;
  int maxTextureSize_ = 4096;
  int failResets_ = 0;
  std::vector<RecordedDraw> draws_;
  std::vector<RecordedClear> clears_;
  int scenes_ = 0;
  int presents_ = 0;
  int resets_ = 0;
  bool inScene_ = false;
};

// The device made last on the headless back end (nullptr after it is destroyed).
HeadlessGraphicsDevice* HeadlessDevice();
// The next `count` device creations fail (tests of the screen's fatal path).
void FailHeadlessDeviceCreation(int count);

std::unique_ptr<GraphicsDevice> CreateHeadlessGraphicsDevice(DeviceType type,
                                                             const PresentParams& params,
                                                             CreateResult* result,
                                                             std::string* error);

}  // namespace platform
