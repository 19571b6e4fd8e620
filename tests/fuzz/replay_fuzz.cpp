// Fuzz target: a replay file of any bytes. What is read must be written back to a text that reads
// to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = ParseReplay(text, error);
  if (!replay) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::string written = FormatReplay(*replay);
  const auto again = ParseReplay(written, error);
  if (!again || again->Seed != replay->Seed || again->StartLevel != replay->StartLevel ||
      again->EndTick != replay->EndTick || again->Events.size() != replay->Events.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < replay->Events.size(); ++i) {
    const TReplayEvent& a = replay->Events[i];
    const TReplayEvent& b = again->Events[i];
    if (a.Tick != b.Tick || a.Down != b.Down || a.Key != b.Key) std::abort();
  }
  return 0;
}
