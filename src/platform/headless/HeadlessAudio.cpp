// Headless audio output: no device; a test pulls mixed frames and reads what would be heard.
#include "platform/Audio.h"

namespace platform {
namespace {

class HeadlessAudioOutput final : public AudioOutput {
 public:
  HeadlessAudioOutput() : AudioOutput(kOutputRate) {}
  bool HasDevice() const override { return true; }
  std::vector<std::int16_t> Pull(std::size_t frames) override {
    std::vector<std::int16_t> out(frames * 2);
    mixer_->Mix(out.data(), frames);
    return out;
  }
};

}  // namespace

std::unique_ptr<AudioOutput> OpenHeadlessAudioOutput() {
  return std::make_unique<HeadlessAudioOutput>();
}

}  // namespace platform
