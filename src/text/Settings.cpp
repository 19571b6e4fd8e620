// The Name=value reader.
#include "text/Settings.h"

namespace text {

// Cuts a settings text into lines, and each line into a trimmed name and value, then hands them to
// a callback one at a time. All of these are views into the caller's text: nothing is copied, and
// a callback that keeps one needs that text to stay alive.
std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

void ForEachSetting(std::string_view text, const std::function<void(const TSettingLine&)>& visit) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    TSettingLine setting;
    setting.Number = ++number;
    setting.Line = TrimBlanks(text.substr(0, end));
    // Without a closing LF `end` is npos, and `npos + 1` would wrap to 0 and read the same line
    // forever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (setting.Line.empty() || setting.Line.front() == '#' || setting.Line.front() == ';') {
      continue;
    }
    // The first `=` splits, so "a=b=c" gives the name "a" and the value "b=c".
    const std::size_t equals = setting.Line.find('=');
    setting.HasValue = equals != std::string_view::npos;
    if (setting.HasValue) {
      setting.Name = TrimBlanks(setting.Line.substr(0, equals));
      setting.Value = TrimBlanks(setting.Line.substr(equals + 1));
    }
    visit(setting);
  }
}

}  // namespace text
