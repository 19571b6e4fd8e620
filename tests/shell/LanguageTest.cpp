// The two languages: both text tables complete, the language a locale gives, language.ini on
// disk (damaged ones too), the captions the program draws within their frames in each language,
// the switch on the options screen, and names with Latin letters through Config.cfg.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelImageList.h"
#include "platform/Encoding.h"
#include "platform/Gamepad.h"
#include "publisher/PublisherState.h"
#include "shell/Config.h"
#include "shell/Controls.h"
#include "shell/HiScores.h"
#include "shell/InstallCheck.h"
#include "shell/Language.h"
#include "shell/ScreenKit.h"
#include "support/FormFixture.h"
#include "support/TempDir.h"
#include "text/Texts.h"

namespace {

using text::TLanguage;
using text::TText;

constexpr TLanguage kLanguages[] = {TLanguage::Russian, TLanguage::English};

// The language is program-wide: every test leaves it Russian, as a fresh program has it.
struct LanguageGuard {
  explicit LanguageGuard(TLanguage language) { text::SetLanguage(language); }
  ~LanguageGuard() { publisher::ResetPublisherState(); }
};

// The locale variables for one test, put back afterwards.
class LocaleGuard {
 public:
  LocaleGuard(const char* lcAll, const char* lcMessages, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* now = std::getenv(kNames[i]);
      saved_[i] = now ? std::optional<std::string>(now) : std::nullopt;
    }
    Set(0, lcAll);
    Set(1, lcMessages);
    Set(2, lang);
  }
  ~LocaleGuard() {
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(int i, const char* value) {
    if (value) {
      ::setenv(kNames[i], value, 1);
    } else {
      ::unsetenv(kNames[i]);
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

std::vector<platform::PadControl> AllPadControls() {
  std::vector<platform::PadControl> controls;
  for (int b = 0; b <= static_cast<int>(platform::PadButton::DpadRight); ++b) {
    controls.push_back(platform::PadButtonControl(static_cast<platform::PadButton>(b)));
  }
  for (int s = 0; s < 4; ++s) {
    controls.push_back(platform::PadStickControl(static_cast<platform::PadStick>(s)));
  }
  return controls;
}

std::string FileText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(TextTables, EveryKeyHasWordsInBothLanguagesThatTheGameCanShow) {
  for (int i = 0; i < static_cast<int>(TText::Count); ++i) {
    const TText key = static_cast<TText>(i);
    for (const TLanguage language : kLanguages) {
      const char* words = text::TableEntry(language, key);
      ASSERT_NE(words, nullptr) << "key " << i << " missing in " << text::LanguageCode(language);
      EXPECT_NE(std::string(words), "") << "key " << i;
      // Every letter must have a Windows-1251 byte: the game's texts travel in that code page.
      const std::string bytes = platform::Utf8ToCp1251(words);
      EXPECT_EQ(platform::Cp1251ToUtf8(bytes), words) << "key " << i;
    }
  }
  // The lookup follows the language.
  LanguageGuard english(TLanguage::English);
  EXPECT_EQ(text::Text(TText::HudScore), "Score: ");
  text::SetLanguage(TLanguage::Russian);
  EXPECT_EQ(text::Text(TText::HudScore), platform::Utf8ToCp1251("Очки: "));
}

TEST(LanguageSetting, LocaleGivesTheDefault) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    TLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", TLanguage::Russian},
      {nullptr, nullptr, "ru", TLanguage::Russian},
      {nullptr, nullptr, "en_US", TLanguage::English},
      {nullptr, nullptr, "en_US.UTF-8", TLanguage::English},
      {nullptr, nullptr, "C", TLanguage::English},
      {nullptr, nullptr, "", TLanguage::English},
      {nullptr, nullptr, nullptr, TLanguage::English},
      {nullptr, nullptr, "uk_UA.UTF-8", TLanguage::English},
      {"C", nullptr, "ru_RU.UTF-8", TLanguage::English},      // LC_ALL wins
      {"", nullptr, "ru_RU.UTF-8", TLanguage::Russian},       // an empty one counts as unset
      {nullptr, "ru_RU.UTF-8", "en_US", TLanguage::Russian},  // LC_MESSAGES before LANG
      {"en_GB", "ru_RU", "ru_RU", TLanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") +
                 " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(text::LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    LocaleGuard locale(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(text::SystemLanguage(), c.expected);
  }
}

TEST(LanguageSetting, FileTextRoundTripsAndDamagedTextIsRefusedWithOneLine) {
  for (const TLanguage language : kLanguages) {
    EXPECT_EQ(ParseLanguage(FormatLanguage(language)), language);
  }
  struct Case {
    const char* text;
    std::optional<TLanguage> expected;
  };
  const Case cases[] = {
      {"Language=en\n", TLanguage::English},
      {"# chosen in the game\n  Language = ru \r\n\n", TLanguage::Russian},
      {"\xEF\xBB\xBFLanguage=en\r\n", TLanguage::English},
      {"", std::nullopt},
      {"Language=de\n", std::nullopt},
      {"Language=\n", std::nullopt},
      {"Langauge=en\n", std::nullopt},
      {"en\n", std::nullopt},
      {"Language=en\nLanguage=ru\n", std::nullopt},
      {"\x01\xff=\x80\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ParseLanguage(c.text), c.expected);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.expected ? 0 : 1) << errors;
  }
}

class LanguageFileTest : public testing::Test {
 protected:
  void TearDown() override { publisher::ResetPublisherState(); }
  testsupport::TempDir dir_;
};

TEST_F(LanguageFileTest, SavedBesideConfigAndReadBackOverTheLocale) {
  { std::ofstream("Config.cfg", std::ios::binary) << "untouched\r\n"; }
  LocaleGuard locale(nullptr, nullptr, "ru_RU.UTF-8");
  ASSERT_TRUE(SaveLanguage(TLanguage::English));
  EXPECT_EQ(FileText("language.ini"), "Language=en\n");
  text::SetLanguage(TLanguage::Russian);
  LoadLanguage();
  EXPECT_EQ(text::Language(), TLanguage::English);
  EXPECT_EQ(MenuArchive(), kEnglishMenuArchive);
  EXPECT_EQ(GameArchive(), kEnglishGameArchive);
  EXPECT_EQ(FileText("Config.cfg"), "untouched\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(LanguageFileTest, DamagedOrMissingFileLeavesTheLocaleToDecideAndTouchesNothing) {
  { std::ofstream("Config.cfg", std::ios::binary) << "untouched\r\n"; }
  struct Case {
    const char* what;
    std::function<void()> make;
    int complaints;
  };
  const Case cases[] = {
      {"missing", [] {}, 0},
      {"damaged", [] { std::ofstream("language.ini", std::ios::binary) << "Language=klingon\n"; },
       1},
      {"a folder", [] { std::filesystem::create_directory("language.ini"); }, 1},
      {"huge", [] { std::ofstream("language.ini", std::ios::binary) << std::string(1 << 20, 'x'); },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("language.ini");
    c.make();
    const std::string before =
        std::filesystem::is_regular_file("language.ini") ? FileText("language.ini") : std::string();
    for (const TLanguage locale : kLanguages) {
      LocaleGuard guard(nullptr, nullptr, locale == TLanguage::Russian ? "ru_RU.UTF-8" : "C");
      text::SetLanguage(locale == TLanguage::Russian ? TLanguage::English : TLanguage::Russian);
      testing::internal::CaptureStderr();
      LoadLanguage();
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(text::Language(), locale);
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.complaints) << errors;
    }
    if (std::filesystem::is_regular_file("language.ini")) {
      EXPECT_EQ(FileText("language.ini"), before);
    }
    EXPECT_EQ(FileText("Config.cfg"), "untouched\r\n");
  }
}

// Names keep their bytes: the Latin letters come after the 109 characters the boxes always had.
TEST(LatinNames, TheEditBoxesTakeLatinLettersAfterTheOriginalSet) {
  const std::string& set = EditBoxCharacters();
  ASSERT_EQ(set.size(), 109u + 52u);
  EXPECT_EQ(set.substr(0, 109), engine::TVornelBitmapFont::DefaultCharacters());
  EXPECT_EQ(set.substr(109), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// The fixture's reset puts the language back.
using LanguageFormTest = testsupport::FormFixture;

TEST_F(LanguageFormTest, LatinNamesRoundTripThroughConfig) {
  const std::string name = "Jack Sparrow";
  const std::string mixed = "Kit" + platform::Utf8ToCp1251("ёЖ") + "z";
  Space.PlayerName = name;
  Space.AddInfo = "New York";
  ASSERT_GT(OfferScore(990, mixed), 0);
  ASSERT_TRUE(SaveConfig());
  ResetSharedState();
  LoadConfig([] {});
  EXPECT_EQ(StripPadding(Space.PlayerName), name);
  EXPECT_EQ(StripPadding(Space.AddInfo), "New York");
  bool found = false;
  for (const auto& row : Space.HiScores) found = found || StripPadding(row.Name) == mixed;
  EXPECT_TRUE(found) << "the Latin and Russian name in the table";
}

TEST_F(LanguageFormTest, TheNameBoxTakesTypedLatinLetters) {
  engine::TVornelEdit* edit = MakeEditBox("Edit", "Edit", 100, 100, "");
  form_->VornelGUI1->SetFocusID(edit->ID);
  Type("Zoe");
  EXPECT_EQ(edit->Text, "Zoe");
}

// Every caption the program draws over a picture, in each language, measured with the font the
// screen draws it in.
TEST_F(LanguageFormTest, CaptionsFitTheirFramesInEachLanguage) {
  engine::TVornelFont& font = *form_->VornelFont1;
  for (const TLanguage language : kLanguages) {
    SCOPED_TRACE(text::LanguageCode(language));
    LanguageGuard guard(language);
    // The controls screen's slots: keys 120 px, pad controls 134 px, verdana 11.
    font.SetFont("verdana", 11, 0);
    for (int key = 0; key < 256; ++key) {
      const std::string caption = KeyCaption(static_cast<std::uint8_t>(key));
      EXPECT_LE(font.TextWidth(caption), 120 - 8) << platform::Cp1251ToUtf8(caption);
    }
    for (const platform::PadControl control : AllPadControls()) {
      const std::string caption = PadCaption(control);
      EXPECT_LE(font.TextWidth(caption), 134 - 8) << platform::Cp1251ToUtf8(caption);
    }
    // Its note line under the 660 px panel, with the longest captions it can name.
    using text::Text;
    std::string longestPad;
    for (const platform::PadControl control : AllPadControls()) {
      if (font.TextWidth(PadCaption(control)) > font.TextWidth(longestPad)) {
        longestPad = PadCaption(control);
      }
    }
    const std::string notes[] = {
        Text(TText::PressPad),
        Text(TText::PressKey),
        Text(TText::KeyWord) + "Backspace" + Text(TText::KeptFor) + Text(TText::KeptForMenus) +
            Text(TText::ChooseAnother),
        Text(TText::KeyWord) + "F12" + Text(TText::KeptFor) + Text(TText::KeptForScreenshot) +
            Text(TText::ChooseAnother),
        Text(TText::PadAssignment) + longestPad + Text(TText::PadTaken) +
            Text(TText::MovedFromAction) + ActionCaption(TAction::Pause) +
            Text(TText::MovedFromActionEnd),
        Text(TText::DefaultsRestored),
    };
    for (const std::string& note : notes) {
      // Within the panel's glass, inside its cut corners.
      EXPECT_LE(font.TextWidth(note), 660 - 2 * 18) << platform::Cp1251ToUtf8(note);
    }
    // The level's caption at its start, DS Crystal 35 across the field.
    font.SetFont("DS Crystal", 35, 0);
    EXPECT_LE(font.TextWidth(Text(TText::LevelIntro) + "9999"), 800 - 40);
    // The HUD, DS Crystal 16: lives from X 10, the score centred on 400 and the level on 745
    // apart from each other with an eight-figure score; health left of the bar, clear of the
    // pause button's counter (X 60).
    font.SetFont("DS Crystal", 16, 0);
    const int livesRight = 10 + font.TextWidth(Text(TText::HudLives) + "9");
    const int scoreWidth = font.TextWidth(Text(TText::HudScore) + "99999999");
    const int levelWidth = font.TextWidth(Text(TText::HudLevel) + "99");
    EXPECT_LT(livesRight, 400 - scoreWidth / 2);
    EXPECT_LT(400 + scoreWidth / 2, std::min(745 - levelWidth / 2, 795 - levelWidth));
    EXPECT_GT(678 - font.TextWidth(Text(TText::HudHealth)), 60);
    // The replay's verdict, DS Crystal 20 across the field.
    engine::TVornelFont& replay = *form_->ReplayFont;
    replay.SetFont("DS Crystal", 20, 0);
    EXPECT_LE(replay.TextWidth(Text(TText::ReplayMismatch)), 800 - 40);
    EXPECT_LE(replay.TextWidth(Text(TText::ReplayRecorded) + "9999999" +
                               Text(TText::ReplayInReplay) + "9999999" + Text(TText::ReplayBack)),
              800 - 20);
  }
}

// The switch on the options screen: applied, it writes language.ini, brings the menu pictures of
// the language and leaves Config.cfg as it was; cancelled, it changes nothing.
TEST_F(LanguageFormTest, OptionsSwitchTheLanguageOnApplyOnly) {
  ASSERT_TRUE(SaveConfig());
  const std::string config = FileText("Config.cfg");
  const auto openOptions = [this] {
    ClickButton(1);  // Настройки
    ASSERT_EQ(Space.ScreenState, stOptions);
    MenuTicks(40);
  };
  openOptions();
  ClickButton(6);  // the language
  ClickButton(4);  // Отмена
  MenuTicks(2);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_EQ(text::Language(), TLanguage::Russian);
  EXPECT_FALSE(std::filesystem::exists("language.ini"));

  openOptions();
  ClickButton(6);
  ClickButton(0);  // Применить
  MenuTicks(2);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_EQ(text::Language(), TLanguage::English);
  EXPECT_EQ(FileText("language.ini"), "Language=en\n");
  EXPECT_EQ(FileText("Config.cfg"), config);
  // The menu shows the English pictures and goes on working.
  ASSERT_NE(form_->VornelImageList1->Find("b_stgame"), nullptr);
  MenuTicks(60);
  openOptions();
  EXPECT_EQ(form_->Buttons[6]->StateImages[0].PatternIndex, 1) << "English shown";
}

}  // namespace
