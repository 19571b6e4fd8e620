// The game's name, as its window, its message boxes and the replay runner's window show it.
#pragma once

namespace publisher {

// "Звездолом" in Windows-1251.
inline constexpr const char* kGameTitle = "\xc7\xe2\xe5\xe7\xe4\xee\xeb\xee\xec";

}  // namespace publisher
