// language.ini and the archives of each language.
#include "shell/Language.h"

#include <cstdio>
#include <sstream>

#include "platform/Paths.h"
#include "platform/Report.h"
#include "shell/Config.h"
#include "shell/InstallCheck.h"
#include "text/Settings.h"

namespace {

constexpr const char* kLanguageFile = "language.ini";
// One short line; anything far larger is not this file.
constexpr std::uintmax_t kMaxLanguageFileBytes = 4 * 1024;

void Damaged() {
  platform::Report(kLanguageFile, "damaged, the system's language is used");
}

}  // namespace

// Succeeds only when the whole text yields exactly one valid Language setting. "Language=en" gives
// English, while a repeated line, an unknown name or code, or no setting at all is reported once
// and gives nullopt.
std::optional<text::TLanguage> ParseLanguage(const std::string& content) {
  std::optional<text::TLanguage> found;
  bool damaged = false;
  text::ForEachSetting(content, [&](const text::TSettingLine& setting) {
    text::TLanguage language{};
    // One setting, said once: a second one or anything else makes the file untrustworthy.
    if (found || !setting.HasValue || setting.Name != "Language" ||
        !text::LanguageFromCode(std::string(setting.Value), language)) {
      damaged = true;
    }
    // Reached after a bad line too; the damaged flag then outweighs whatever is stored here.
    found = language;
  });
  if (damaged || !found) {
    Damaged();
    return std::nullopt;
  }
  return found;
}

std::string FormatLanguage(text::TLanguage language) {
  return std::string("Language=") + text::LanguageCode(language) + "\n";
}

// The system's language is set first, so each early return below leaves a usable language in
// force.
void LoadLanguage() {
  text::SetLanguage(text::SystemLanguage());
  std::string text;
  switch (ReadUserFile(kLanguageFile, text, kMaxLanguageFileBytes)) {
    // A missing file is an ordinary case and goes unreported, unlike the two failures below.
    case UserFileRead::Missing:
      return;
    case UserFileRead::NotAFile:
      Damaged();
      return;
    case UserFileRead::Unreadable:
      platform::Report(kLanguageFile, "cannot be read, the system's language is used");
      return;
    case UserFileRead::Read:
      break;
  }
  // ParseLanguage has already reported any damage, so nullopt just keeps the system's language.
  if (const auto language = ParseLanguage(text)) text::SetLanguage(*language);
}

// The language changes before the write, so it holds for this run even when false is returned.
bool SaveLanguage(text::TLanguage language) {
  text::SetLanguage(language);
  return SaveUserFile(kLanguageFile, FormatLanguage(language));
}

// Chosen afresh on each call, so the answer follows the latest SetLanguage.
std::string MenuArchive() {
  return text::Language() == text::TLanguage::English ? kEnglishMenuArchive : kMenuArchive;
}

std::string GameArchive() {
  return text::Language() == text::TLanguage::English ? kEnglishGameArchive : kGameArchive;
}
