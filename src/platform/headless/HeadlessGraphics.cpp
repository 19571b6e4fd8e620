// Headless graphics device: records what would be drawn.
#include "platform/headless/HeadlessGraphics.h"

#include "platform/PlatformState.h"

namespace platform {

// Stands in for a real device by keeping state and lists instead of rendering.
// CreateHeadlessGraphicsDevice builds a device whose constructor registers it in the shared
// PlatformState, where HeadlessDevice finds it until the destructor withdraws it. Draws and clears
// pile up until ClearRecords, and failures asked for in advance are counted down by creation and
// by Reset.
HeadlessGraphicsDevice* HeadlessDevice() {
  return Platform().headlessDevice;
}
void FailHeadlessDeviceCreation(int count) {
  Platform().failDeviceCreations = count;
}

HeadlessGraphicsDevice::HeadlessGraphicsDevice(const PresentParams& params, DeviceType type)
    : type_(type) {
  params_ = params;
  Platform().headlessDevice = this;
}

HeadlessGraphicsDevice::~HeadlessGraphicsDevice() {
  // A newer device may have taken the slot; destroying the older one must not unregister it.
  if (Platform().headlessDevice == this) Platform().headlessDevice = nullptr;
}

bool HeadlessGraphicsDevice::Reset(const PresentParams& params) {
  ++resets_;
  // With failResets_ at 2, two calls return false and leave params_ and level_ as they were; the
  // third succeeds. resets_ counts all three.
  if (failResets_ > 0) {
    --failResets_;
    return false;
  }
  params_ = params;
  level_ = CooperativeLevel::Ok;
  return true;
}

void HeadlessGraphicsDevice::Clear(std::uint32_t argb, bool clearDepth) {
  clears_.push_back({argb, clearDepth});
}

bool HeadlessGraphicsDevice::BeginScene() {
  if (inScene_) return false;
  inScene_ = true;
  ++scenes_;
  return true;
}

void HeadlessGraphicsDevice::EndScene() {
  inScene_ = false;
}

void HeadlessGraphicsDevice::DrawTriangleFan(int startVertex, int primitiveCount) {
  // A fan of n triangles has n + 2 vertices: a quad is 2 triangles, 4 vertices.
  const int count = primitiveCount + 2;
  if (startVertex < 0 || primitiveCount < 1 || startVertex + count > StreamCount()) return;
  RecordedDraw draw;
  // The vertices are copied, so the record survives later changes to the stream; the texture is
  // kept only as a pointer.
  draw.vertices.assign(StreamVertices() + startVertex, StreamVertices() + startVertex + count);
  draw.texture = CurrentTexture();
  draw.srcBlend = GetRenderState(RenderState::SrcBlend);
  draw.destBlend = GetRenderState(RenderState::DestBlend);
  draw.alphaBlend = GetRenderState(RenderState::AlphaBlendEnable) != 0;
  draw.linearFilter = GetTextureStageState(StageState::MagFilter) == FILTER_LINEAR;
  draws_.push_back(std::move(draw));
}

bool HeadlessGraphicsDevice::ReadPixels(Pixels& out) {
  out.width = params_.backBufferWidth;
  out.height = params_.backBufferHeight;
  out.texels.assign(static_cast<std::size_t>(out.width) * out.height, 0xFF000000u);
  return true;
}

// The scene, present and reset counters keep running.
void HeadlessGraphicsDevice::ClearRecords() {
  draws_.clear();
  clears_.clear();
}

std::unique_ptr<GraphicsDevice> CreateHeadlessGraphicsDevice(DeviceType type,
                                                             const PresentParams& params,
                                                             CreateResult* result,
                                                             std::string* error) {
  PlatformState& state = Platform();
  if (state.failDeviceCreations > 0) {
    --state.failDeviceCreations;
    if (result) *result = CreateResult::NoDevice;
    if (error) *error = "device creation refused";
    return nullptr;
  }
  if (result) *result = CreateResult::Ok;
  return std::make_unique<HeadlessGraphicsDevice>(params, type);
}

}  // namespace platform
