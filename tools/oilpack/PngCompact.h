// The smallest PNG file we can write of a picture that still decodes to exactly its texels:
// the narrowest colour type that holds them (a palette, grey, no alpha) and the best of a few
// row filters and deflate strategies at deflate's highest level.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Image.h"

namespace oil {

// Empty when libpng fails.
std::vector<std::uint8_t> CompactPng(const platform::Pixels& pixels);

}  // namespace oil
