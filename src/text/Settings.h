// The one reader of the player's `Name=value` files (language.ini, controls.ini, online.ini,
// shortcuts): lines end in LF or CRLF, a UTF-8 byte-order mark at the start is skipped, the
// blanks (space, tab, CR) around a line, a name and a value are dropped, and empty lines and
// comments (`#` or `;` first) are skipped. What a setting means is each file's own business.
#pragma once

#include <functional>
#include <string_view>

namespace text {

struct TSettingLine {
  int Number = 0;          // from 1, counting every line of the text
  std::string_view Line;   // the whole line without its blanks
  bool HasValue = false;   // the line holds a `=`
  std::string_view Name;   // before the first `=`, without its blanks
  std::string_view Value;  // after it, without its blanks
};

// Calls `visit` with every line that is neither empty nor a comment, in order.
void ForEachSetting(std::string_view text, const std::function<void(const TSettingLine&)>& visit);

// `text` without the blanks (space, tab, CR) at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace text
