// The replay runner's command line: checks the arguments and files, chooses the back end, and
// plays every file on a fresh form, as a new process would start it.
//
//   zvezdolom --replay FILE [--replay FILE ...] [--trace OUT] [--shots DIR [--shot-every N]]
//             [--repeat-frames N] [--tick-times OUT] [--tick-hashes OUT] [--stats]
//             [--send-result NAME]
#include "replay_main.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineState.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRunner.h"
#include "game/replay/ReplayTrace.h"
#include "platform/App.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "platform/PlatformState.h"
#include "platform/RunMode.h"
#include "publisher/Online.h"
#include "publisher/PublisherState.h"
#include "shell/Config.h"
#include "shell/InstallCheck.h"
#include "shell/ScreenStates.h"
#include "text/Texts.h"

namespace {

constexpr const char* kUsage =
    "usage: zvezdolom --replay FILE [--replay FILE ...] [--trace OUT] "
    "[--shots DIR [--shot-every N]] [--repeat-frames N] [--tick-times OUT] [--tick-hashes OUT] "
    "[--stats] "
    "[--send-result NAME] [--language ru|en]";
constexpr const char* kExitCodes =
    "exit codes: 0 done (with --send-result: every result sent and answered OK), "
    "1 the game's data or window failed or an output file could not be written, "
    "2 bad arguments or replay file, "
    "3 a result was not taken by the service";
// A result the service did not take: the check or the submission failed.
constexpr int kExitNotSent = 3;

struct TCommand {
  std::vector<std::string> Replays;
  std::string TracePath;
  std::string ShotsDir;
  std::int64_t ShotEvery = 100;
  std::int64_t RepeatFrames = -1;
  std::string TickTimesPath;
  std::string TickHashesPath;
  bool Stats = false;
  bool Help = false;
  std::optional<std::string> SendResult;
  // The words on the pictures and captions; Russian unless asked, whatever the player chose.
  text::TLanguage Language = text::TLanguage::Russian;
};

bool PositiveNumber(std::string_view text, std::int64_t& out) {
  if (text.empty() || text.size() > 12) return false;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1) return false;
  out = value;
  return true;
}

// Fills `command`; on a bad argument writes why to `error`.
bool ParseCommand(int argc, char** argv, TCommand& command, std::string& error) {
  bool shotEverySeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string value = hasValue ? argv[i + 1] : "";
    auto needsValue = [&]() {
      if (!hasValue) error = std::string(option) + " needs a value";
      return hasValue;
    };
    if (option == "--stats") {
      command.Stats = true;
      continue;
    }
    if (option == "--help") {
      command.Help = true;
      continue;
    }
    if (option == "--replay") {
      if (!needsValue()) return false;
      command.Replays.push_back(value);
    } else if (option == "--trace") {
      if (!needsValue()) return false;
      command.TracePath = value;
    } else if (option == "--shots") {
      if (!needsValue()) return false;
      command.ShotsDir = value;
    } else if (option == "--language") {
      if (!needsValue()) return false;
      if (!text::LanguageFromCode(value, command.Language)) {
        error = "--language takes ru or en";
        return false;
      }
    } else if (option == "--send-result") {
      if (!needsValue()) return false;
      command.SendResult = value;
    } else if (option == "--tick-times") {
      if (!needsValue()) return false;
      command.TickTimesPath = value;
    } else if (option == "--tick-hashes") {
      if (!needsValue()) return false;
      command.TickHashesPath = value;
    } else if (option == "--shot-every" || option == "--repeat-frames") {
      if (!needsValue()) return false;
      std::int64_t number = 0;
      if (!PositiveNumber(value, number)) {
        error = std::string(option) + " needs a positive number";
        return false;
      }
      if (option == "--shot-every") {
        command.ShotEvery = number;
        shotEverySeen = true;
      } else {
        command.RepeatFrames = number;
      }
    } else {
      error = "unknown option " + std::string(option);
      return false;
    }
    ++i;
  }
  if (command.Help) return true;
  if (command.Replays.empty()) {
    error = "no replay file";
    return false;
  }
  if (shotEverySeen && command.ShotsDir.empty()) {
    error = "--shot-every needs --shots";
    return false;
  }
  return true;
}

// FNV-1a over everything a tick leaves behind that the next one reads: every sprite's place,
// look and state, the world's offset, the score and the generator's next draw. Two builds that
// agree on it tick by tick played the same game.
class TWorldHash {
 public:
  template <class T>
  void Add(T value) {
    // memcpy, not std::bit_cast: the web build's C++ library has none.
    unsigned char bits[sizeof(T)];
    std::memcpy(bits, &value, sizeof(T));
    for (const unsigned char byte : bits) hash_ = (hash_ ^ byte) * 0x100000001b3ull;
  }
  // Sizes and the generator's words as 32 bits: wasm's size_t and uint_fast32_t are narrower.
  void Add(const std::string& text) {
    Add(static_cast<std::uint32_t>(text.size()));
    for (const char c : text) Add(c);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint64_t HashWorld(const engine::TVornelSprite& engine) {
  TWorldHash hash;
  hash.Add(engine.WorldX);
  hash.Add(engine.WorldY);
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    const engine::TSprite& s = *engine.GetSprite(i);
    hash.Add(s.Name);
    for (const float value : {s.X, s.Y, s.Angle, s.ScaleX, s.ScaleY}) hash.Add(value);
    for (const int value : {s.PatternIndex, s.Z, s.Width, s.Height, s.Alpha, s.BlendMode}) {
      hash.Add(value);
    }
    for (const bool value : {s.Visible, s.Dead, s.Collide}) hash.Add(value);
  }
  hash.Add(Space.Score);
  hash.Add(Space.Lives);
  hash.Add(Space.Level);
  std::mt19937 generator = Space.Generator;
  hash.Add(static_cast<std::uint32_t>(generator()));
  return hash.Value();
}

std::int64_t ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The final score under `name` (UTF-8 on the command line, Windows-1251 in the game) through the
// game's own client, waited for here; the player's message box and the client's reason go to
// standard error. True when the service took it.
bool SendResult(const std::string& name, const TReplay& replay, TReplayTrace* trace) {
  // The upload says which rules the run was played by, as a recording does.
  TReplay played = replay;
  played.Rules = kReplayRules;
  publisher::SubmitResult(platform::Utf8ToCp1251(name), Space.Score, Space.AddInfo,
                          FormatReplay(played));
  publisher::WaitOnline();
  const publisher::SubmitOutcome outcome =
      publisher::PollOnline().value_or(publisher::SubmitOutcome{false, "not started", "", ""});
  if (trace) trace->Submit(outcome.Ok, outcome.Error, outcome.Message);
  return outcome.Ok;
}

// The replays named, read and checked; false after saying why.
bool LoadReplays(const TCommand& command, std::vector<TReplay>& replays) {
  std::string error;
  for (const std::string& path : command.Replays) {
    auto replay = LoadReplayFile(path, error);
    if (!replay) {
      std::cerr << "zvezdolom: " << error << '\n';
      return false;
    }
    replays.push_back(std::move(*replay));
  }
  return true;
}

// The files a run writes beside what it plays.
struct TOutputs {
  std::ofstream Trace, TickTimes, TickHashes;
};

// The trace, the tick times, the tick hashes and the shots' folder, opened or made before
// anything is played (the folder's name made absolute); false after saying why.
bool OpenOutputs(TCommand& command, TOutputs& outputs) {
  const struct {
    std::ofstream& file;
    const std::string& path;
    std::ios::openmode mode;
    const char* what;
  } files[] = {
      {outputs.Trace, command.TracePath, std::ios::binary | std::ios::trunc, "the trace"},
      {outputs.TickTimes, command.TickTimesPath, std::ios::trunc, "the tick times"},
      {outputs.TickHashes, command.TickHashesPath, std::ios::trunc, "the tick hashes"},
  };
  for (const auto& [file, path, mode, what] : files) {
    if (path.empty()) continue;
    file.open(path, mode);
    if (!file) {
      std::cerr << "zvezdolom: " << path << ": cannot write " << what << "\n";
      return false;
    }
  }
  if (!command.ShotsDir.empty()) {
    std::error_code code;
    std::filesystem::create_directories(command.ShotsDir, code);
    if (code) {
      std::cerr << "zvezdolom: " << command.ShotsDir << ": cannot make the directory\n";
      return false;
    }
    command.ShotsDir = std::filesystem::absolute(command.ShotsDir, code).string();
  }
  return true;
}

// The game's data folder entered and its window open, for headless play or, with shots, for
// drawing off screen; false after saying why.
bool OpenGame(const TCommand& command) {
  // An installed game reads its data from its share folder; the files named on the command
  // line are open by now or absolute.
  int folderError = 0;
  if (!platform::EnterDataFolder(folderError)) {
    std::cerr << "zvezdolom: cannot enter the game's data folder: " << std::strerror(folderError)
              << '\n';
    return false;
  }
  // The runner may play in the player's own folder: it reads Config.cfg as the game does, but
  // neither it nor the replays' store is ever written from here.
  KeepPlayerFilesUntouched(true);
  const bool shots = !command.ShotsDir.empty();
  platform::ChooseRunMode(shots ? platform::RunMode::Offscreen : platform::RunMode::Headless);
  platform::Application& app = platform::Application::Instance();
  app.Initialize();
  text::SetLanguage(command.Language);
  const std::string& title = text::Text(text::TText::Title);
  app.SetTitle(title);
  if (!app.CreateMainWindow(title, 800, 600)) {
    std::cerr << "zvezdolom: cannot open the game's window\n";
    return false;
  }
  return true;
}

struct TRunTotals {
  std::int64_t Frames = 0;
  int MaxSprites = 0;
  bool AllSent = true;
};

// Every game on a fresh form, as a new process would start it, up to the main menu: each file
// once, or round and round until --repeat-frames frames are played.
TRunTotals PlayAll(const TCommand& command, const std::vector<TReplay>& replays,
                   TReplayTrace* trace, TOutputs& outputs) {
  TRunTotals totals;
  std::int64_t& frames = totals.Frames;
  const bool shots = !command.ShotsDir.empty();
  std::unique_ptr<TForm1> form;
  TReplayRunOptions options;
  options.Trace = trace;
  options.TickTimes = outputs.TickTimes.is_open() ? &outputs.TickTimes : nullptr;
  options.BeforeTick = [&](std::int32_t) {
    if (shots && frames % command.ShotEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%08lld.png", static_cast<long long>(frames));
      form->VornelScreen1->RequestScreenshot(
          (std::filesystem::path(command.ShotsDir) / name).string());
    }
  };
  options.AfterTick = [&](std::int32_t tick) {
    platform::ForgetRecordedDrawing();
    if (outputs.TickHashes.is_open()) {
      char line[48];
      std::snprintf(line, sizeof line, "%d %016llx %d\n", tick,
                    static_cast<unsigned long long>(HashWorld(*form->VornelSprite1)),
                    form->VornelSprite1->SpriteCount());
      outputs.TickHashes << line;
    }
    totals.MaxSprites = std::max(totals.MaxSprites, form->VornelSprite1->SpriteCount());
    ++frames;
    if (command.Stats && frames % 100000 == 0) {
      std::cout << "rss_kb_at_" << frames << ": " << ResidentKilobytes() << std::endl;
    }
  };
  std::size_t next = 0;
  bool firstRound = true;
  do {
    const std::size_t current = next;
    const TReplay& replay = replays[current];
    next = (next + 1) % replays.size();
    form = FreshFormInMainMenu(command.Language);
    options.MaxTicks = command.RepeatFrames >= 0 ? command.RepeatFrames - frames : -1;
    const TReplayRunResult result = PlayReplay(*form, replay, options);
    // Each file's result goes once, however often --repeat-frames plays it again.
    if (command.SendResult && firstRound) {
      totals.AllSent = SendResult(*command.SendResult, replay, options.Trace) && totals.AllSent;
    }
    if (current + 1 == replays.size()) firstRound = false;
    form.reset();
    // A replay that plays no tick would never reach the count.
    if (result.Ticks == 0 && command.RepeatFrames >= 0) break;
  } while (command.RepeatFrames >= 0 ? frames < command.RepeatFrames : next != 0);
  return totals;
}

// Output that never reached its file (a full disk, /dev/full) is a failed run, not a quiet one.
bool CloseOutputs(const TCommand& command, TOutputs& outputs) {
  bool written = true;
  for (auto [file, path] : {std::pair{&outputs.Trace, &command.TracePath},
                            std::pair{&outputs.TickTimes, &command.TickTimesPath},
                            std::pair{&outputs.TickHashes, &command.TickHashesPath}}) {
    if (!file->is_open()) continue;
    file->close();
    if (file->fail()) {
      std::cerr << "zvezdolom: " << *path << ": " << std::strerror(errno) << ": output lost\n";
      written = false;
    }
  }
  return written;
}

int RunReplays(int argc, char** argv) {
  TCommand command;
  std::string error;
  if (!ParseCommand(argc, argv, command, error)) {
    std::cerr << "zvezdolom: " << error << '\n' << kUsage << '\n';
    return 2;
  }
  if (command.Help) {
    std::cout << kUsage << '\n' << kExitCodes << '\n';
    return 0;
  }
  std::vector<TReplay> replays;
  TOutputs outputs;
  if (!LoadReplays(command, replays) || !OpenOutputs(command, outputs)) return 2;
  if (!OpenGame(command)) return 1;

  TReplayTrace trace(outputs.Trace);
  const TRunTotals totals =
      PlayAll(command, replays, outputs.Trace.is_open() ? &trace : nullptr, outputs);
  if (command.Stats) {
    std::cout << "frames: " << totals.Frames << '\n'
              << "max_sprites: " << totals.MaxSprites << std::endl;
  }
  if (!CloseOutputs(command, outputs)) return 1;
  return totals.AllSent ? 0 : kExitNotSent;
}

}  // namespace

int ReplayMain(int argc, char** argv) {
  // A game whose data is missing or damaged ends the way the program does: the message on
  // standard error and exit code 1, never an uncaught exception.
  try {
    return RunReplays(argc, argv);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}
