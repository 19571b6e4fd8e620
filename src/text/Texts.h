// The player's language and the texts the game shows in it: one table per language, looked up
// by key. The language is Russian until the shell sets it at start-up (from the player's
// setting or the system locale), so headless runs, replays and traces never depend on it.
// Main thread only.
#pragma once

#include <string>

namespace text {

enum class TLanguage { Russian, English };

TLanguage Language();
void SetLanguage(TLanguage language);

// The language a locale names: "ru*" is Russian, anything else (C, empty, en_US...) English.
// LC_ALL wins over LC_MESSAGES, which wins over LANG, as in every POSIX program; an empty
// variable counts as unset.
TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
TLanguage SystemLanguage();

// The setting's own name for each language ("ru", "en") and back; false for anything else.
const char* LanguageCode(TLanguage language);
bool LanguageFromCode(const std::string& code, TLanguage& language);

enum class TText : int {
  Title,
  // Message boxes
  Error,
  SaveFailed,
  NoSpace,
  GameFolderReadOnly,
  FileIsFolder,
  ConfigUnreadable,
  ConfigKeptAside,
  LockUnavailable,
  WindowFailed,
  DefaultName,
  SoundDamaged,
  SoundTooLarge,
  ReasonNoAccess,
  ReasonNoSuchFile,
  ReasonNoSpace,
  ReasonReadOnly,
  ReasonIsFolder,
  FolderIsFile,
  NoWriteRights,
  FolderNotReady,
  NoHomeFolder,
  RunsWithoutSaving,
  SecondCopy,
  BrokenInstall,
  Reinstall,
  FileNotFound,
  NotAFile,
  FileUnreadable,
  FileEmpty,
  NotAnArchive,
  ArchiveNoPictures,
  ArchiveNothingRead,
  ArchiveFontMissing,
  ArchivePartlyRead,
  ArchiveMissingSome,
  ArchiveMissing,
  AndMore,
  // Screenshots
  ShotSaved,
  ShotNotSaved,
  ShotNoSpace,
  ShotFolderReadOnly,
  ShotFolderIsFile,
  ShotUnreadable,
  ShotNoFolder,
  ShotTooMany,
  // HUD and level captions
  HudLevel,
  HudScore,
  HudLives,
  HudHealth,
  LevelIntro,
  // Replays
  ReplayWord,
  ReplayEnded,
  ReplayMismatch,
  ReplayRecorded,
  ReplayInReplay,
  ReplayBack,
  // Controls screen
  ActionLeft,
  ActionRight,
  ActionUp,
  ActionDown,
  ActionFire,
  ActionPause,
  KeyLeft,
  KeyRight,
  KeyUp,
  KeyDown,
  KeySpace,
  KeyCode,
  PadA,
  PadB,
  PadX,
  PadY,
  PadLeftStickPress,
  PadRightStickPress,
  PadLeftShoulder,
  PadRightShoulder,
  PadDpadUp,
  PadDpadDown,
  PadDpadLeft,
  PadDpadRight,
  PadStickLeft,
  PadStickRight,
  PadStickUp,
  PadStickDown,
  PressPad,
  PressKey,
  MovedFromAction,
  MovedFromActionEnd,
  Cancelled,
  KeyWord,
  KeptFor,
  KeptForScreenshot,
  KeptForMenus,
  ChooseAnother,
  KeyTaken,
  PadAssignment,
  PadTaken,
  DefaultsRestored,
  // The world's top ten on the high-score screen
  WorldTopShow,
  WorldTopHide,
  WorldTopCaption,
  WorldTopLoading,
  WorldTopNoService,
  WorldTopEmpty,
  // After a game: the send's outcome, the table's send mark, the panels' figures
  ResultSent,
  SendRow,
  GameOverScore,
  LevelScore,
  LevelEnemies,
  LevelPrizes,
  // Help: the keys bound now
  HelpKeysNow,
  HelpKeysChange,
  HelpNoKey,
  WorldTopAllTime,
  WorldTopWeek,
  WorldTopToday,
  WorldTopEmptyWeek,
  WorldTopEmptyToday,
  WorldTopFailed,
  // Notices over the menus and the status line in the menus' top bar
  CantConnect,
  BrowserFailed,
  MenuBest,
  MenuPilot,
  Count
};

// The text in the current language, Windows-1251 / UTF-8.
const std::string& Text(TText key);
const std::string& TextUtf8(TText key);
// The system's reason for a failed file operation (an errno) in the player's language, UTF-8:
// the common ones translated, any other as the system words it.
std::string SystemReasonUtf8(int error);
// `key`'s text (Windows-1251) with its "%1" replaced by `what` (Windows-1251).
std::string TextWith(TText key, const std::string& what);
// The table's entry for a language, UTF-8; nullptr when the table lacks it.
const char* TableEntry(TLanguage language, TText key);

}  // namespace text
