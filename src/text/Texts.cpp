// The two text tables and the language setting's pure parts.
#include "text/Texts.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Encoding.h"
#include "text/TextState.h"

namespace text {
namespace {

// Keeps the game's texts as UTF-8 in a Russian and an English table and serves them by key in the
// current language, as Windows-1251 or UTF-8. The first lookup copies both tables into two caches,
// indexed by key and constant from then on; TableEntry searches the raw tables and feeds that
// build. The current language lives in the object behind TextState(), so switching it only changes
// which cache the lookups read. SystemLanguage works out a language from the environment but does
// not set it. SystemReasonUtf8 and TextWith build their strings on top of the lookups.
struct Entry {
  // Lookups compare this field and ignore the position, so the order of a table's entries is free.
  TText key;
  // Points to a string literal, which lives as long as the program, so TableEntry can hand the
  // pointer out without a copy.
  const char* utf8;
};

// A key missing from either table is caught by the tests, never shown as a blank.
constexpr Entry kRussian[] = {
    {TText::Title, "Звездолом"},
    {TText::Error, "Ошибка"},
    {TText::SaveFailed, "Не удалось сохранить настройки…\n"},
    {TText::NoSpace, "на диске не хватает места"},
    {TText::GameFolderReadOnly, "в папку игры нельзя писать"},
    {TText::FileIsFolder, "на месте %1 находится папка"},
    {TText::ConfigUnreadable, "Не удалось прочитать файл настроек и рекордов %1"},
    {TText::ConfigKeptAside,
     "\n\nИгра не будет записывать поверх него, чтобы не потерять рекорды: настройки и "
     "результаты этой игры сохранятся рядом, в файле %1."},
    {TText::LockUnavailable,
     "Игра закрывается: не удалось занять файл %1, который не даёт двум копиям игры писать "
     "в одну папку"},
    {TText::WindowFailed, "Не удалось открыть окно игры"},
    {TText::DefaultName, "Пилот"},
    {TText::SoundDamaged, "звук повреждён или это не WAV"},
    {TText::SoundTooLarge, "файл звука слишком велик"},
    {TText::ReasonNoAccess, "нет доступа"},
    {TText::ReasonNoSuchFile, "нет такого файла или папки"},
    {TText::ReasonNoSpace, "на диске нет места"},
    {TText::ReasonReadOnly, "файловая система только для чтения"},
    {TText::ReasonIsFolder, "это папка"},
    {TText::FolderIsFile, "на месте папки находится файл"},
    {TText::NoWriteRights, "нет прав на запись"},
    {TText::FolderNotReady, "Не удалось подготовить папку для настроек и рекордов"},
    {TText::NoHomeFolder, ":\nнеизвестна домашняя папка (не заданы ни HOME, ни XDG_DATA_HOME)"},
    {TText::RunsWithoutSaving,
     "\n\nИгра запустится, но сохранить настройки и рекорды не сможет; "
     "прежние файлы останутся нетронутыми."},
    {TText::SecondCopy,
     "Игра «Звездолом» из этой папки уже запущена.\n"
     "Вторая копия закрывается: переключитесь на окно игры."},
    {TText::BrokenInstall, "Игра установлена не полностью или её файлы повреждены:\n"},
    {TText::Reinstall, "\n\nПереустановите игру. Сейчас она будет закрыта."},
    {TText::FileNotFound, "файл не найден"},
    {TText::NotAFile, "это не файл"},
    {TText::FileUnreadable, "файл не читается"},
    {TText::FileEmpty, "файл пуст"},
    {TText::NotAnArchive, "это не архив изображений игры"},
    {TText::ArchiveNoPictures, "в архиве нет ни одного изображения"},
    {TText::ArchiveNothingRead, "архив повреждён: не прочитано ни одного изображения"},
    {TText::ArchiveFontMissing, "шрифт (изображение 0)"},
    {TText::ArchivePartlyRead, "архив повреждён: прочитано изображений: "},
    {TText::ArchiveMissingSome, "; нет: "},
    {TText::ArchiveMissing, "в архиве нет изображений: "},
    {TText::AndMore, " и ещё "},
    {TText::ShotSaved, "Снимок сохранён: "},
    {TText::ShotNotSaved, "Снимок не сохранён: "},
    {TText::ShotNoSpace, "на диске не хватает места ("},
    {TText::ShotFolderReadOnly, "в папку нельзя писать ("},
    {TText::ShotFolderIsFile, "на месте папки находится файл ("},
    {TText::ShotUnreadable, "кадр не удалось прочитать"},
    {TText::ShotNoFolder, "нет папки для снимков (не задана домашняя папка)"},
    {TText::ShotTooMany, "в эту секунду снимков уже слишком много"},
    {TText::HudLevel, "Уровень: "},
    {TText::HudScore, "Очки: "},
    {TText::HudLives, "Жизни: "},
    {TText::HudHealth, "Здоровье: "},
    {TText::LevelIntro, "Уровень "},
    {TText::ReplayWord, "Повтор: "},
    {TText::ReplayEnded, "Повтор окончен"},
    {TText::ReplayMismatch, "Повтор не совпадает с записанным счётом"},
    {TText::ReplayRecorded, "записано "},
    {TText::ReplayInReplay, ", в повторе "},
    {TText::ReplayBack, ". Esc — к таблице"},
    {TText::ActionLeft, "Влево"},
    {TText::ActionRight, "Вправо"},
    {TText::ActionUp, "Вверх"},
    {TText::ActionDown, "Вниз"},
    {TText::ActionFire, "Огонь"},
    {TText::ActionPause, "Пауза"},
    {TText::KeyLeft, "Стр. влево"},
    {TText::KeyRight, "Стр. вправо"},
    {TText::KeyUp, "Стр. вверх"},
    {TText::KeyDown, "Стр. вниз"},
    {TText::KeySpace, "Пробел"},
    {TText::KeyCode, "Код "},
    {TText::PadA, "Кнопка A"},
    {TText::PadB, "Кнопка B"},
    {TText::PadX, "Кнопка X"},
    {TText::PadY, "Кнопка Y"},
    {TText::PadLeftStickPress, "Клик л. стика"},
    {TText::PadRightStickPress, "Клик п. стика"},
    {TText::PadLeftShoulder, "Левый бампер"},
    {TText::PadRightShoulder, "Правый бампер"},
    {TText::PadDpadUp, "Крест. вверх"},
    {TText::PadDpadDown, "Крест. вниз"},
    {TText::PadDpadLeft, "Крест. влево"},
    {TText::PadDpadRight, "Крест. вправо"},
    {TText::PadStickLeft, "Стик влево"},
    {TText::PadStickRight, "Стик вправо"},
    {TText::PadStickUp, "Стик вверх"},
    {TText::PadStickDown, "Стик вниз"},
    {TText::PressPad, "Нажмите кнопку геймпада или отклоните стик… (Esc или B — отмена)"},
    {TText::PressKey, "Нажмите клавишу… (Esc или B — отмена)"},
    {TText::MovedFromAction, " с действия «"},
    {TText::MovedFromActionEnd, "»"},
    {TText::Cancelled, "Отменено"},
    {TText::KeyWord, "Клавиша "},
    {TText::KeptFor, " оставлена "},
    {TText::KeptForScreenshot, "снимку экрана"},
    {TText::KeptForMenus, "меню"},
    {TText::ChooseAnother, " — выберите другую (Esc — отмена)"},
    {TText::KeyTaken, " снята"},
    {TText::PadAssignment, "Назначение «"},
    {TText::PadTaken, "» снято"},
    {TText::DefaultsRestored, "Восстановлены настройки по умолчанию"},
    {TText::WorldTopShow, "Мировая десятка »"},
    {TText::WorldTopHide, "« Мои рекорды"},
    {TText::WorldTopCaption, "Мировая десятка:"},
    {TText::WorldTopLoading, "Загрузка…"},
    {TText::WorldTopNoService, "Мировая таблица: сервис не задан"},
    {TText::WorldTopEmpty, "В мировой таблице пока пусто"},
    {TText::ResultSent, "Результат отправлен"},
    {TText::SendRow, "отправить"},
    {TText::GameOverScore, "Счёт: %1"},
    {TText::LevelScore, "Очки за уровень: %1"},
    {TText::LevelEnemies, "Сбито врагов: %1"},
    {TText::LevelPrizes, "Взято призов: %1"},
    {TText::HelpKeysNow, "Ваши клавиши сейчас"},
    {TText::HelpKeysChange, "Изменить: Настройки » Управление"},
    {TText::HelpNoKey, "нет"},
    {TText::WorldTopAllTime, "всё время"},
    {TText::WorldTopWeek, "неделя"},
    {TText::WorldTopToday, "сегодня"},
    {TText::WorldTopEmptyWeek, "На этой неделе результатов пока нет"},
    {TText::WorldTopEmptyToday, "Сегодня результатов пока нет"},
    {TText::WorldTopFailed, "Мировая таблица не ответила"},
    {TText::CantConnect, "Не удалось связаться с сервером!"},
    {TText::BrowserFailed, "Не удалось открыть браузер"},
    {TText::MenuBest, "Рекорд: "},
    {TText::MenuPilot, "Пилот: "},
};

// A new key needs an entry here and in kRussian. Blanks, colons and line breaks at the ends of a
// text are part of it, because lookups return it unchanged. Use only characters that Windows-1251
// has, as `…`, `“` and `»` are, since the same entry is also served converted. Put at most one
// `%1` in a text: TextWith fills only the first.
constexpr Entry kEnglish[] = {
    {TText::Title, "Zvezdolom"},
    {TText::Error, "Error"},
    {TText::SaveFailed, "Could not save the settings…\n"},
    {TText::NoSpace, "the disk is full"},
    {TText::GameFolderReadOnly, "the game's folder cannot be written to"},
    {TText::FileIsFolder, "a folder stands where %1 should be"},
    {TText::ConfigUnreadable, "Could not read the file of settings and high scores %1"},
    {TText::ConfigKeptAside,
     "\n\nThe game will not write over it, so that no high score is lost: this session's "
     "settings and results are saved beside it, in %1."},
    {TText::LockUnavailable,
     "The game closes: it could not take the file %1 that keeps two copies of the game from "
     "writing into one folder"},
    {TText::WindowFailed, "Cannot open the game window"},
    {TText::DefaultName, "Pilot"},
    {TText::SoundDamaged, "damaged sound, or not a WAV"},
    {TText::SoundTooLarge, "the sound file is far too large"},
    {TText::ReasonNoAccess, "permission denied"},
    {TText::ReasonNoSuchFile, "no such file or folder"},
    {TText::ReasonNoSpace, "no space left on the disk"},
    {TText::ReasonReadOnly, "read-only file system"},
    {TText::ReasonIsFolder, "it is a folder"},
    {TText::FolderIsFile, "a file stands where the folder should be"},
    {TText::NoWriteRights, "no permission to write"},
    {TText::FolderNotReady, "Could not prepare the folder for settings and high scores"},
    {TText::NoHomeFolder, ":\nthe home folder is unknown (neither HOME nor XDG_DATA_HOME is set)"},
    {TText::RunsWithoutSaving,
     "\n\nThe game will start but cannot save settings or high scores; "
     "the files already there stay untouched."},
    {TText::SecondCopy,
     "Zvezdolom is already running from this folder.\n"
     "This second copy closes: switch to the game's window."},
    {TText::BrokenInstall, "The game is not fully installed or its files are damaged:\n"},
    {TText::Reinstall, "\n\nPlease reinstall the game. It will close now."},
    {TText::FileNotFound, "file not found"},
    {TText::NotAFile, "not a file"},
    {TText::FileUnreadable, "the file cannot be read"},
    {TText::FileEmpty, "the file is empty"},
    {TText::NotAnArchive, "not an image archive of the game"},
    {TText::ArchiveNoPictures, "the archive holds no pictures"},
    {TText::ArchiveNothingRead, "damaged archive: no picture could be read"},
    {TText::ArchiveFontMissing, "font (picture 0)"},
    {TText::ArchivePartlyRead, "damaged archive: pictures read: "},
    {TText::ArchiveMissingSome, "; missing: "},
    {TText::ArchiveMissing, "pictures missing from the archive: "},
    {TText::AndMore, " and more: "},
    {TText::ShotSaved, "Screenshot saved: "},
    {TText::ShotNotSaved, "Screenshot not saved: "},
    {TText::ShotNoSpace, "the disk is full ("},
    {TText::ShotFolderReadOnly, "the folder cannot be written to ("},
    {TText::ShotFolderIsFile, "a file stands where the folder should be ("},
    {TText::ShotUnreadable, "the frame could not be read"},
    {TText::ShotNoFolder, "no folder for screenshots (no home folder is set)"},
    {TText::ShotTooMany, "too many screenshots in this second already"},
    {TText::HudLevel, "Level: "},
    {TText::HudScore, "Score: "},
    {TText::HudLives, "Lives: "},
    {TText::HudHealth, "Health: "},
    {TText::LevelIntro, "Level "},
    {TText::ReplayWord, "Replay: "},
    {TText::ReplayEnded, "Replay over"},
    {TText::ReplayMismatch, "The replay does not match the recorded score"},
    {TText::ReplayRecorded, "recorded "},
    {TText::ReplayInReplay, ", replayed "},
    {TText::ReplayBack, ". Esc: the table"},
    {TText::ActionLeft, "Left"},
    {TText::ActionRight, "Right"},
    {TText::ActionUp, "Up"},
    {TText::ActionDown, "Down"},
    {TText::ActionFire, "Fire"},
    {TText::ActionPause, "Pause"},
    {TText::KeyLeft, "Left arrow"},
    {TText::KeyRight, "Right arrow"},
    {TText::KeyUp, "Up arrow"},
    {TText::KeyDown, "Down arrow"},
    {TText::KeySpace, "Space"},
    {TText::KeyCode, "Code "},
    {TText::PadA, "Button A"},
    {TText::PadB, "Button B"},
    {TText::PadX, "Button X"},
    {TText::PadY, "Button Y"},
    {TText::PadLeftStickPress, "Left stick press"},
    {TText::PadRightStickPress, "Right stick press"},
    {TText::PadLeftShoulder, "Left bumper"},
    {TText::PadRightShoulder, "Right bumper"},
    {TText::PadDpadUp, "D-pad up"},
    {TText::PadDpadDown, "D-pad down"},
    {TText::PadDpadLeft, "D-pad left"},
    {TText::PadDpadRight, "D-pad right"},
    {TText::PadStickLeft, "Stick left"},
    {TText::PadStickRight, "Stick right"},
    {TText::PadStickUp, "Stick up"},
    {TText::PadStickDown, "Stick down"},
    {TText::PressPad, "Press a pad button or push the stick… (Esc or B cancels)"},
    {TText::PressKey, "Press a key… (Esc or B cancels)"},
    {TText::MovedFromAction, " from the action “"},
    {TText::MovedFromActionEnd, "”"},
    {TText::Cancelled, "Cancelled"},
    {TText::KeyWord, "The key "},
    {TText::KeptFor, " is kept for "},
    {TText::KeptForScreenshot, "the screenshot"},
    {TText::KeptForMenus, "the menus"},
    {TText::ChooseAnother, ": choose another (Esc cancels)"},
    {TText::KeyTaken, " taken"},
    {TText::PadAssignment, "The control “"},
    {TText::PadTaken, "” taken"},
    {TText::DefaultsRestored, "Default settings restored"},
    {TText::WorldTopShow, "World top ten »"},
    {TText::WorldTopHide, "« My records"},
    {TText::WorldTopCaption, "World top ten:"},
    {TText::WorldTopLoading, "Loading…"},
    {TText::WorldTopNoService, "World table: no service set"},
    {TText::WorldTopEmpty, "The world table is empty so far"},
    {TText::ResultSent, "Result sent"},
    {TText::SendRow, "send"},
    {TText::GameOverScore, "Score: %1"},
    {TText::LevelScore, "Score this level: %1"},
    {TText::LevelEnemies, "Enemies shot: %1"},
    {TText::LevelPrizes, "Prizes taken: %1"},
    {TText::HelpKeysNow, "Your keys now"},
    {TText::HelpKeysChange, "Change them: Settings » Controls"},
    {TText::HelpNoKey, "none"},
    {TText::WorldTopAllTime, "all time"},
    {TText::WorldTopWeek, "this week"},
    {TText::WorldTopToday, "today"},
    {TText::WorldTopEmptyWeek, "No results this week yet"},
    {TText::WorldTopEmptyToday, "No results today yet"},
    {TText::WorldTopFailed, "The world table did not answer"},
    {TText::CantConnect, "Can't connect to server!"},
    {TText::BrowserFailed, "Could not start the web browser"},
    {TText::MenuBest, "Best: "},
    {TText::MenuPilot, "Pilot: "},
};

// N is deduced from the array argument, so one body serves both tables and no length is passed
// along. The scan stops at the first match, so a second entry with the same key would never be
// reached.
template <std::size_t N>
const char* Find(const Entry (&table)[N], TText key) {
  for (const Entry& entry : table) {
    if (entry.key == key) return entry.utf8;
  }
  // Null tells a missing key apart from an entry whose text is empty.
  return nullptr;
}

// One language's texts in both encodings, indexed by the number of the key. The size follows
// Count, so new keys make room for themselves as long as Count stays last in TText and no key is
// given a number of its own.
struct Cache {
  std::array<std::string, static_cast<std::size_t>(TText::Count)> utf8;
  // Converted once while the cache is built, which lets Text return a reference instead of
  // converting on each call.
  std::array<std::string, static_cast<std::size_t>(TText::Count)> cp1251;
};

// The first call builds both languages, whichever one was asked for, and the statics live until
// the program ends. References handed out by Text and TextUtf8 therefore stay valid after a change
// of language, but they still show the old one.
const Cache& CacheOf(TLanguage language) {
  static const auto build = [](TLanguage which) {
    Cache cache;
    // Walks the key numbers from 0 to Count - 1, not the table, so a key the table lacks still
    // gets its slot and the others keep their places.
    for (int i = 0; i < static_cast<int>(TText::Count); ++i) {
      // This is a linear search for each key. The cost is paid once here, and later lookups are a
      // plain array index.
      const char* text = TableEntry(which, static_cast<TText>(i));
      // A std::string cannot be assigned from a null pointer, so a missing key becomes an empty
      // text in both encodings.
      cache.utf8[static_cast<std::size_t>(i)] = text ? text : "";
      cache.cp1251[static_cast<std::size_t>(i)] = platform::Utf8ToCp1251(text ? text : "");
    }
    return cache;
  };
  static const Cache russian = build(TLanguage::Russian);
  static const Cache english = build(TLanguage::English);
  // Whatever is not Russian falls to English, as in TableEntry and LanguageCode. A third language
  // would have to be added in all three, and in LanguageFromCode.
  return language == TLanguage::Russian ? russian : english;
}

// The null test must come first, since std::getenv returns null for a variable that does not exist
// and the second test reads the first character.
bool Set(const char* value) {
  return value && *value;
}

}  // namespace

TLanguage Language() {
  return TextState().Language;
}

// Nothing is rebuilt: the next lookup simply reads the other cache, while strings copied earlier
// keep their old language. ResetTextState() undoes this call and brings Russian back.
void SetLanguage(TLanguage language) {
  TextState().Language = language;
}

// The first variable that is set decides alone, even when it names no Russian locale. With LC_ALL
// unset, LC_MESSAGES empty and LANG "ru_RU.UTF-8" the result is Russian; with LC_ALL "C" and the
// same LANG it is English.
TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // The closing "" keeps `locale` from being null when no variable is set, as strncmp needs a real
  // string.
  const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : "";
  // Compares two characters at most, with case, so "ru" and "ru_RU.UTF-8" match alike. An empty or
  // shorter name ends early, differs, and gives English.
  return std::strncmp(locale, "ru", 2) == 0 ? TLanguage::Russian : TLanguage::English;
}

// Reads the environment anew on each call and stores nothing. The result takes effect only when it
// is passed to SetLanguage.
TLanguage SystemLanguage() {
  return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

const char* LanguageCode(TLanguage language) {
  return language == TLanguage::Russian ? "ru" : "en";
}

// `language` is written only on an exact match, so after false the caller's earlier value still
// stands and can serve as the default. Case and blanks count: "RU" and "ru " are both refused.
bool LanguageFromCode(const std::string& code, TLanguage& language) {
  if (code == "ru") {
    language = TLanguage::Russian;
  } else if (code == "en") {
    language = TLanguage::English;
  } else {
    return false;
  }
  return true;
}

// Must read the tables directly and not go through Text or TextUtf8: CacheOf calls this while its
// statics are being initialised, and entering that initialisation again is undefined behaviour.
const char* TableEntry(TLanguage language, TText key) {
  return language == TLanguage::Russian ? Find(kRussian, key) : Find(kEnglish, key);
}

// `key` must be a real key, below Count, because the array index is not checked. The reference
// points into the constant cache, so a caller that wants to change the text takes a copy, as
// TextWith does.
const std::string& Text(TText key) {
  return CacheOf(TextState().Language).cp1251[static_cast<std::size_t>(key)];
}

// The same key and the same rules as Text, but other bytes for anything beyond ASCII. Don't join
// the results of the two in one string.
const std::string& TextUtf8(TText key) {
  return CacheOf(TextState().Language).utf8[static_cast<std::size_t>(key)];
}

// Takes the error number as an argument and does not read errno, so the caller should save errno
// right after the failed call, before another call overwrites it. Returns by value, because the
// default branch has no cached string to refer to.
std::string SystemReasonUtf8(int error) {
  switch (error) {
    case EACCES:
    // Both codes mean a refusal to the player, so they share one text.
    case EPERM:
      return TextUtf8(TText::ReasonNoAccess);
    case ENOENT:
      return TextUtf8(TText::ReasonNoSuchFile);
    case ENOSPC:
    // A used-up quota is told as a full disk: in either case the write fails for want of room.
    case EDQUOT:
      return TextUtf8(TText::ReasonNoSpace);
    case EROFS:
      return TextUtf8(TText::ReasonReadOnly);
    case EISDIR:
      return TextUtf8(TText::ReasonIsFolder);
    default:
      // These words follow the process's locale, not SetLanguage. They are copied into the
      // returned string at once, since a later strerror call may overwrite its buffer.
      return std::strerror(error);
  }
}

// In English, GameOverScore is "Score: %1"; with `what` as "1200" the marker is found at 7, its
// two characters are replaced, and the result is "Score: 1200".
std::string TextWith(TText key, const std::string& what) {
  // A copy, because Text returns a reference to the shared cache, whose `%1` must remain for the
  // next call.
  std::string text = Text(key);
  const std::size_t at = text.find("%1");
  // Only the first marker is replaced and the result is not searched again, so a `%1` inside
  // `what`, say in a file name, stays as it is. A text without a marker comes back unchanged and
  // `what` is dropped.
  if (at != std::string::npos) text.replace(at, 2, what);
  return text;
}

}  // namespace text
