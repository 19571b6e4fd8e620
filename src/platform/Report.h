// One way to say a failure the program survives: one line on standard error, "zvezdolom: ",
// what it concerns (a file, or a part of the program: "audio", "virtual pad"), ": " and what
// happened. The program goes on as the caller decides; nothing is shown in the window.
#pragma once

#include <string_view>

namespace platform {

void Report(std::string_view subject, std::string_view what);

}  // namespace platform
