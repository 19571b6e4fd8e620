// SDL audio output: one device, 44100 Hz stereo 16-bit, whose callback thread pulls from the
// mixer. When SDL has no usable device the mixer is kept and nothing is heard.
#include <SDL.h>

#include <cstdio>

#include "platform/Audio.h"
#include "platform/Report.h"

namespace platform {
namespace {

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput() : AudioOutput(kOutputRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Report("audio", std::string(SDL_GetError()) + "; running without sound");
      return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = mixer_.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants behind our back.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      Report("audio", std::string(SDL_GetError()) + "; running without sound");
      return;
    }
    SDL_PauseAudioDevice(device_, 0);
  }

  ~SdlAudioOutput() override {
    // Closing waits for a running callback, so the mixer outlives every pull.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool HasDevice() const override { return device_ != 0; }
  std::vector<std::int16_t> Pull(std::size_t) override { return {}; }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    mixer->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
  }

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput() {
  return std::make_unique<SdlAudioOutput>();
}

}  // namespace platform
