// Writes a mono 16-bit PCM WAV file (RIFF, one "fmt " and one "data" chunk).
#pragma once

#include <string>

#include "Dsp.h"

namespace sfx {

// Returns false (and leaves no partial file behind) when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& samples, int rate = kRate);

}  // namespace sfx
