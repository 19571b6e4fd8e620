// Test text in the game's single-byte encoding, written as UTF-8 in the source.
#pragma once

#include <string>

#include "platform/Encoding.h"

inline std::string Cp(const char* utf8) {
  return platform::Utf8ToCp1251(utf8);
}
