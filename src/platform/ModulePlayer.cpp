// libopenmpt behind the module player interface.
#include "platform/ModulePlayer.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

namespace platform {

// Renders a tracker module, held as a libopenmpt handle, into 16-bit PCM. Load swaps the handle
// that Read and DurationSeconds work on, and Release frees it, also on destruction. Output format
// and mixer flags are kept outside the handle, so they can be set before a load and carry over to
// the next module.
ModulePlayer::~ModulePlayer() {
  Release();
}

void ModulePlayer::Release() {
  if (module_) {
    openmpt_module_destroy(module_);
    module_ = nullptr;
  }
}

void ModulePlayer::Load(const void* data, std::size_t size) {
  Release();
  if (!data || size == 0) throw ModuleError("empty module data");
  int error = 0;
  const char* message = nullptr;
  module_ = openmpt_module_create_from_memory2(data, size, &openmpt_log_func_silent, nullptr,
                                               &openmpt_error_func_ignore, nullptr, &error,
                                               &message, nullptr);
  if (!module_) {
    // Copied before the library's string is freed, because the throw leaves no later chance to
    // free it.
    std::string reason = message && *message ? message : "not a module";
    if (message) openmpt_free_string(message);
    throw ModuleError(reason);
  }
  if (message) openmpt_free_string(message);
  // The repeat count belongs to the handle, so the stored flags must be applied to each new one.
  SetMixerFlags(flags_);
}

void ModulePlayer::SetWaveFormat(int rate, int channels, int bits) {
  if (rate < 8000 || rate > 192000 || (channels != 1 && channels != 2) || bits != 16) {
    throw ModuleError("unsupported output format");
  }
  rate_ = rate;
  channels_ = channels;
}

std::size_t ModulePlayer::Read(void* buffer, std::size_t bytes) {
  if (!module_) return 0;
  // Two bytes a sample: a stereo frame takes 4, so a request for 4099 bytes gives at most 1024
  // frames, 4096 bytes.
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
  const std::size_t frames = bytes / frameBytes;
  auto* out = static_cast<std::int16_t*>(buffer);
  std::size_t done = 0;
  // libopenmpt renders in slices; keep asking until the request is met or the module ends.
  while (done < frames) {
    const std::size_t got =
        channels_ == 2
            ? openmpt_module_read_interleaved_stereo(module_, rate_, frames - done, out + 2 * done)
            : openmpt_module_read_mono(module_, rate_, frames - done, out + done);
    if (got == 0) break;
    done += got;
  }
  return done * frameBytes;
}

void ModulePlayer::SetMixerFlags(std::uint32_t flags) {
  flags_ = flags;
  // -1 repeats without end, 0 plays once.
  if (module_) openmpt_module_set_repeat_count(module_, (flags & kLoopFlag) ? -1 : 0);
}

double ModulePlayer::DurationSeconds() const {
  return module_ ? openmpt_module_get_duration_seconds(module_) : 0.0;
}

}  // namespace platform
