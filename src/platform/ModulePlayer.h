// Tracker-module player on libopenmpt: loads a module from memory and renders 16-bit PCM on
// demand, looping forever or ending (a read then returns 0 bytes). Not thread-safe: the owner
// serialises calls (the music item renders under its own lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

struct openmpt_module;

namespace platform {

// Module data the player cannot load.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ModulePlayer {
 public:
  // The loop bit of the mixer flags.
  static constexpr std::uint32_t kLoopFlag = 0x10;

  ModulePlayer() = default;
  ~ModulePlayer();
  ModulePlayer(const ModulePlayer&) = delete;
  ModulePlayer& operator=(const ModulePlayer&) = delete;

  // Replaces the current module. Throws ModuleError (the player keeps no module) when the
  // data is not a module libopenmpt can read.
  void Load(const void* data, std::size_t size);
  bool Loaded() const { return module_ != nullptr; }
  void Release();

  // Output format of Read: any rate 8000..192000, 1 or 2 channels, 16 bits only.
  void SetWaveFormat(int rate, int channels, int bits);
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

  // Renders up to `bytes` bytes (whole frames); returns the bytes produced, 0 once the
  // module has ended or when none is loaded.
  std::size_t Read(void* buffer, std::size_t bytes);

  std::uint32_t MixerFlags() const { return flags_; }
  // With kLoopFlag the module repeats forever; without it, it ends after one pass.
  void SetMixerFlags(std::uint32_t flags);

  // The module's length in seconds (for tests and diagnostics).
  double DurationSeconds() const;

 private:
  openmpt_module* module_ = nullptr;
  int rate_ = 22050;
  int channels_ = 2;
  std::uint32_t flags_ = 0;
};

}  // namespace platform
