// The one Name=value reader every settings file goes through: one rule for blanks, comments,
// line ends and a byte-order mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Settings.h"

namespace {

// Flattens what the reader reports into one string per setting, number:[name]=[value] or
// number:(line) when there is no value, so that each table row below compares as a plain list.
std::vector<std::string> Lines(std::string_view content) {
  std::vector<std::string> seen;
  text::ForEachSetting(content, [&seen](const text::TSettingLine& setting) {
    // The brackets make a blank left untrimmed show up as a mismatch.
    seen.push_back(std::to_string(setting.Number) + ":" +
                   (setting.HasValue
                        ? "[" + std::string(setting.Name) + "]=[" + std::string(setting.Value) + "]"
                        : "(" + std::string(setting.Line) + ")"));
  });
  return seen;
}

TEST(SettingsReader, OneRuleForEveryFile) {
  struct Case {
    const char* content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFLanguage=en\r\n", {"1:[Language]=[en]"}},
      {"  Name \t=  two words \r\n\n# note\n; note\nlast=",
       {"1:[Name]=[two words]", "5:[last]=[]"}},
      {"[InternetShortcut]\nURL = http://a \n", {"1:([InternetShortcut])", "2:[URL]=[http://a]"}},
      {"a=b=c\n=x\n", {"1:[a]=[b=c]", "2:[]=[x]"}},
      {"", {}},
      {"\r\n \t \n", {}},
  };
  for (const Case& c : cases) {
    // PrintToString escapes line ends and tabs, keeping the failing content readable.
    EXPECT_EQ(Lines(c.content), c.lines) << testing::PrintToString(std::string(c.content));
  }
}

}  // namespace
