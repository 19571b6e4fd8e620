// The player's language setting, kept in language.ini beside Config.cfg ("Language=ru" or
// "Language=en"), and the image archives drawn for it. Without the file the system locale
// decides. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "text/Texts.h"

// The setting a file's text holds; nullopt (after one line on stderr) when the text is damaged.
std::optional<text::TLanguage> ParseLanguage(const std::string& text);
std::string FormatLanguage(text::TLanguage language);

// Sets the program's language from language.ini, or from the locale when the file is missing or
// damaged (the file is then left as it is).
void LoadLanguage();
// Sets the program's language and writes language.ini as Config.cfg is written; false (after
// telling the player) when the file could not be written.
bool SaveLanguage(text::TLanguage language);

// The image archives of the program's language: Russian under Data\, English under Data\en\.
std::string MenuArchive();
std::string GameArchive();
