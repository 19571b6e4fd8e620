// Failures reported on standard error.
#include "platform/Report.h"

#include <cstdio>
#include <string>

namespace platform {

void Report(std::string_view subject, std::string_view what) {
  // One write a line, so that lines of two threads never mix.
  const std::string line = "zvezdolom: " + std::string(subject) + ": " + std::string(what) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
