// The main form: start-up, window events and shutdown; the shared game state.
#include "shell/Unit_space.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelInput.h"
#include "engine/VornelMusic.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSound3D.h"
#include "engine/VornelSprite.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Termination.h"
#include "publisher/Online.h"
#include "publisher/ShareScreen.h"
#include "publisher/Shortcuts.h"
#include "shell/Config.h"
#include "shell/Controls.h"
#include "shell/FullScreenKey.h"
#include "shell/HiScores.h"
#include "shell/InputTap.h"
#include "shell/InstallCheck.h"
#include "shell/Language.h"
#include "shell/MenuSprites.h"
#include "shell/Notice.h"
#include "shell/ResultSends.h"
#include "shell/ScreenKit.h"
#include "shell/ScreenStates.h"
#include "shell/Screenshot.h"
#include "shell/ShellState.h"

TShellState& Shell() {
  static TShellState state;
  return state;
}

TSharedState& Space = Shell().Run.Space;
TForm1* Form1 = nullptr;

void ResetSharedState() {
  TShellState& shell = Shell();
  shell.Run = TShellState::TRun{};
  // A screen may still be running a call (a button that starts the runner's next game).
  for (std::unique_ptr<TScreen>& screen : shell.Screens.shown) {
    if (screen) shell.Screens.left.push_back(std::move(screen));
  }
}

int Random(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Space.Generator() % static_cast<std::uint32_t>(n));
}

void Randomize() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  Space.Generator.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

void RandSeed(std::uint32_t seed) {
  Space.Generator.seed(seed);
}

TForm1::TForm1() {
  Form1 = this;
  VornelScreen1 = std::make_unique<engine::TVornelScreen>(this);
  VornelImageList1 = std::make_unique<engine::TVornelImageList>();
  VornelFont1 = std::make_unique<engine::TVornelFont>();
  VornelFont2 = std::make_unique<engine::TVornelFont>();
  VornelSprite1 = std::make_unique<engine::TVornelSprite>();
  VornelGUI1 = std::make_unique<engine::TVornelGUI>();
  VornelMusic1 = std::make_unique<engine::TVornelMusic>();
  VornelMusic1->LoadFormSettings();
  Sound3D = std::make_unique<engine::TVornelSound3D>();
  Sound3D->LoadFormSettings();
  VornelInput1 = std::make_unique<engine::TVornelInput>(this);
  VornelInput1->LoadFormSettings();
  ShareList = std::make_unique<engine::TVornelImageList>();
  VornelFont3 = std::make_unique<engine::TVornelFont>();
  VornelBitmapFont1 = std::make_unique<engine::TVornelBitmapFont>();
  CaptionFont = std::make_unique<engine::TVornelFont>();
  ReplayFont = std::make_unique<engine::TVornelFont>();
  StatusFont = std::make_unique<engine::TVornelFont>();
  for (engine::TComponent* component : std::initializer_list<engine::TComponent*>{
           VornelScreen1.get(), VornelImageList1.get(), VornelFont1.get(), VornelFont2.get(),
           VornelSprite1.get(), VornelGUI1.get(), VornelInput1.get(), ShareList.get(),
           VornelFont3.get(), VornelBitmapFont1.get(), CaptionFont.get(), ReplayFont.get(),
           StatusFont.get()}) {
    AddComponent(component);
  }
  // The screen's settings on the form.
  VornelScreen1->Width = 800;
  VornelScreen1->Height = 600;
  VornelScreen1->CenterX = 400;
  VornelScreen1->CenterY = 300;
  VornelScreen1->ShowMouseCursor = false;
  VornelScreen1->BackBufferAccess = false;
  VornelScreen1->BBCount = 0;
  VornelImageList1->SetVornelScreen(VornelScreen1.get());
  ShareList->SetVornelScreen(VornelScreen1.get());
  for (engine::TVornelFont* font : {VornelFont1.get(), VornelFont2.get(), VornelFont3.get(),
                                    CaptionFont.get(), ReplayFont.get(), StatusFont.get()}) {
    font->SetVornelScreen(VornelScreen1.get());
  }
  VornelBitmapFont1->SetVornelScreen(VornelScreen1.get());
  VornelBitmapFont1->SetVornelImageList(VornelImageList1.get());
  VornelBitmapFont1->SetVornelImageIndex(0);
  VornelBitmapFont1->LineSpace = 10;
  VornelBitmapFont1->SetRed(255);
  VornelBitmapFont1->SetGreen(255);
  VornelBitmapFont1->SetBlue(255);
  VornelBitmapFont1->SetAlpha(255);
  VornelGUI1->VornelScreen = VornelScreen1.get();
  VornelGUI1->VornelBitmapFont = VornelBitmapFont1.get();
  VornelTimer1.SetOnTimer([this](engine::TVornelTimer&) { VornelTimer1Timer(); });
  GameTimer.SetOnTimer([this](engine::TVornelTimer&) { GameTimerTimer(); });
  // The animation timer's handler is empty and it is never enabled.
  AnimTimer.SetOnTimer([](engine::TVornelTimer&) {});
}

TForm1::~TForm1() {
  // The screen releases the device through the other components, so it goes first while they
  // are all alive; sprites and widgets refer to image items, so they go before the image lists.
  VornelScreen1.reset();
  VornelSprite1.reset();
  VornelGUI1.reset();
  if (Space.ShareScreen == shareScreen_.get()) Space.ShareScreen = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
  Randomize();
  Space.FullScreen = false;
  Space.AppliedFullScreen = Space.FullScreen;
  Space.MusicOn = true;
  Space.SoundOn = true;
  Space.AddInfo.clear();
  ResetHiScores();
  for (int k = 1; k < 256; ++k) Space.KeyReleased[k] = false;
  MenuArchiveComplete = VornelImageList1->ImageList().LoadFromFile(MenuArchive());
  VornelGUI1->Attach();
  VornelGUI1->FocusImage = [] { return FindImage("focus"); };
  VornelScreen1->SetWindow(platform::Application::Instance().MainWindow());
  VornelScreen1->Width = 800;
  VornelScreen1->Height = 600;
  VornelScreen1->Initialize();
  VornelImageList1->Init();
  Space.BirdCount = 0;
  Space.Score = 0;
  VornelImageList1->SamplingValues = {0.5f, 0.5f, 0.5f, 0.5f};
  VornelFont1->SetFont("verdana", 10, 0);
  VornelFont1->SetColor(0xFFFFFFFF);
  VornelScreen1->SetFiltering(false);
  LoadConfig([this] { VornelScreen1->ToggleFullScreen(); });
  VornelFont1->SetFont("Friday13", 30, 0);
  VornelFont1->SetColor(0xFFFFFFFF);
  Space.ScreenFrame = 0;
  Sound3D->CreateAudioPaths();
  LoadControls();
  ApplyControls();
  Sound3D->SetMusicVolume(Controls().MusicVolume);
  Sound3D->SetEffectsVolume(Controls().EffectsVolume);
  shareScreen_ = std::make_unique<TShareScreen>(ShareList.get(), VornelFont3.get());
  Space.ShareScreen = shareScreen_.get();
  shareScreen_->LoadShareScreen();
}

void TForm1::FormShow() {
  VornelTimer1.SetEnabled(true);
  StartMusic("menumusic");
  if (!Space.MusicOn) StopMusic("menumusic");
  EnterScreen(stLogo);
}

void TForm1::FormKeyDown(std::uint16_t key) {
  TReplayTap* tap = InstalledReplayTap();
  if (key > 255 || (tap && tap->Key(key, true))) return;
  Space.KeyHeld[key] = true;
}

void TForm1::FormKeyUp(std::uint16_t key) {
  TReplayTap* tap = InstalledReplayTap();
  if (key > 255 || (tap && tap->Key(key, false))) return;
  Space.KeyReleased[key] = true;
  Space.KeyHeld[key] = false;
}

void TForm1::FormMouseDown(platform::MouseButton button, int x, int y) {
  // Clicks matter only on the exit promotion screen, which handles its own buttons; everywhere
  // else the widgets take the mouse.
  if (Space.ScreenState == stExitScreen && Space.ShareScreen)
    Space.ShareScreen->ClickAt(button, x, y);
}

void TForm1::FormCloseQuery(bool& canClose) {
  const bool countdownOver = !Space.ShareScreen || Space.ShareScreen->Countdown == 0;
  canClose = Space.ScreenState == stExitScreen && countdownOver;
  // The one way out stays the exit screen; the close box leads there from wherever it is used.
  if (!canClose) ScreenCloseBox(Space.ScreenState);
}

void TForm1::FormDestroy() {
  VornelGUI1->Detach();
  for (const char* module : {"losemusic", "gamemusic", "menumusic"}) {
    StartMusic(module);
    Sound3D->CloseModule(module);
  }
  Sound3D->MarkDestroying();
  VornelMusic1.reset();
  // The launcher "fscommand\wgame.exe" of the Windows release is never started: on this system
  // whatever carries that name could be any program. A game the system ends opens nothing.
  if (!platform::TerminationRequested()) OpenShortcut("play.url");
}

void TForm1::PlaySound(const std::string& name) {
  try {
    Sound3D->PlaySound(name);
  } catch (const std::exception& error) {
    platform::Application::Instance().HandleException(error);
  }
}

void TForm1::StartMusic(const std::string& name) {
  if (std::find(brokenModules_.begin(), brokenModules_.end(), name) != brokenModules_.end()) return;
  try {
    Sound3D->PlayModule(name);
  } catch (const std::exception& error) {
    brokenModules_.push_back(name);
    platform::Application::Instance().HandleException(error);
  }
}

void TForm1::StopMusic(const std::string& name) {
  Sound3D->StopModule(name);
}

void TForm1::ServiceMusic() {
  if (Space.MusicOn && VornelMusic1) VornelMusic1->Update();
}

// Both loops poll, then tick the current screen; a state the other loop runs only polls.
void TForm1::VornelTimer1Timer() {
  ServiceMusic();
  VornelSprite1->MoveAll(kMenuStep);
  if (IsMenuState(Space.ScreenState)) TickScreen(Space.ScreenState);
  if (const std::optional<publisher::SubmitOutcome> sent = publisher::PollOnline())
    TakeSendOutcome(*this, *sent);
  publisher::PollBrowser();
  // Told over the menus, which go on: nothing the player does waits for a box.
  if (const std::string notice = publisher::TakeNotice(); !notice.empty())
    ShowNotice(*this, notice);
}

void TForm1::WindowKey(std::uint16_t key, bool down) {
  if (key < windowHeld_.size()) windowHeld_[key] = down;
}

void TForm1::GameTimerTimer() {
  // The level's end lets go of every key; one the player still holds (a pad's fire button
  // gives no repeat) is held again once play resumes, as a key pressed between two ticks, so a
  // recording holds it too.
  if (Space.ScreenState == stPlaying) {
    for (std::uint16_t key = 1; key < windowHeld_.size(); ++key) {
      if (windowHeld_[key] && !Space.KeyHeld[key] && key != platform::VK_ESCAPE) FormKeyDown(key);
    }
  }
  TReplayTap* tap = InstalledReplayTap();
  if (tap && tap->BeforeGameTick()) return;
  VornelInput1->Update();
  if (IsGameState(Space.ScreenState)) TickScreen(Space.ScreenState);
  if (tap) tap->AfterGameTick();
  // After the tick, as a key the player pressed between two ticks.
  if (CloseBoxPending && Space.ScreenState == stPlaying) {
    CloseBoxPending = false;
    ScreenCloseBox(stPlaying);
  } else if (Space.ScreenState != stLevelIntro && Space.ScreenState != stLevelComplete) {
    CloseBoxPending = false;
  }
}

void TForm1::SwitchToGameTimer() {
  VornelTimer1.SetEnabled(false);
  GameTimer.SetEnabled(true);
}

void TForm1::SwitchToMenuTimer() {
  GameTimer.SetEnabled(false);
  VornelTimer1.SetEnabled(true);
}

void TForm1::Close() {
  platform::Application::Instance().Close();
}

void TForm1::LoadArchive(const std::string& fileName) {
  if (engine::TImageListItem* loading = VornelImageList1->Find("loading")) {
    VornelScreen1->Clear(0, 0, 0, 0);
    VornelScreen1->BeginScene();
    loading->DrawPattern(0, 0, 0);
    VornelScreen1->EndScene();
  }
  VornelImageList1->ImageList().Clear();
  const bool complete = VornelImageList1->ImageList().LoadFromFile(fileName);
  const std::vector<InstallProblem> problems =
      CheckLoadedArchive(fileName, VornelImageList1->ImageList(), complete);
  if (!problems.empty()) {
    // The player's settings and results of this session go to the file before the game ends.
    SaveConfig();
    FailBrokenInstallation(problems);
  }
  VornelImageList1->Init();
}

namespace {
// Start-up problems: the menu archive as FormCreate loaded it, then every other file, each file
// named once.
std::vector<InstallProblem> StartupProblems(const TForm1& form) {
  std::vector<InstallProblem> problems = CheckInstalledFiles();
  const auto named = [&problems](const std::string& file) {
    for (const InstallProblem& problem : problems) {
      if (problem.file == file) return true;
    }
    return false;
  };
  if (!named(MenuArchive())) {
    for (InstallProblem& problem : CheckLoadedArchive(
             MenuArchive(), form.VornelImageList1->ImageList(), form.MenuArchiveComplete)) {
      problems.insert(problems.begin(), std::move(problem));
    }
  }
  return problems;
}
}  // namespace

void ConnectFormEvents(TForm1& form) {
  platform::WindowEvents events;
  auto screenshots = std::make_shared<TScreenshotKey>(form);
  auto fullScreen = std::make_shared<TFullScreenKey>(form);
  events.keyDown = [&form, screenshots, fullScreen](std::uint16_t key) {
    if (screenshots->KeyDown(key) || fullScreen->KeyDown(key)) return;
    form.WindowKey(key, true);
    form.FormKeyDown(key);
  };
  events.keyUp = [&form, screenshots, fullScreen](std::uint16_t key) {
    if (screenshots->KeyUp(key) || fullScreen->KeyUp(key)) return;
    form.WindowKey(key, false);
    form.FormKeyUp(key);
  };
  events.mouseDown = [&form](platform::MouseButton button, int x, int y) {
    form.FormMouseDown(button, x, y);
  };
  events.closeQuery = [&form](bool& canClose) { form.FormCloseQuery(canClose); };
  events.deviceReset = [&form] { form.VornelScreen1->DeviceLost(); };
  events.focusLost = [&form] {
    form.VornelInput1->FocusLost();
    ScreenFocusLost(Space.ScreenState);
  };
  events.focusGained = [&form] { form.VornelInput1->FocusGained(); };
  platform::Application::Instance().SetWindowEvents(std::move(events));
}

int RunZvezdolom() {
  platform::Application& app = platform::Application::Instance();
  app.Initialize();
  // End-to-end tests follow the screens through this trace rather than sleeping through their
  // slides: "settled N" once an entry has slid in, "still N" at each later rest (a panel that
  // slid in after a key), and the inputs and frames the application traces.
  if (std::getenv("ZV_TRACE_STATES")) {
    auto settled = std::make_shared<bool>(false);
    Space.Observers.ScreenEntry = [settled](std::uint8_t state) {
      *settled = false;
      std::printf("state %d\n", state);
      std::fflush(stdout);
    };
    Space.Observers.ScreenSettled = [settled](std::uint8_t state) {
      std::printf(*settled ? "still %d\n" : "settled %d\n", state);
      std::fflush(stdout);
      *settled = true;
    };
    app.SetInputTrace(true);
  }
  platform::CatchTerminationSignals();
  // An installed game reads its data from share/zvezdolom and keeps the player's files in the
  // user's folder; a folder it cannot enter shows as missing files in the check below.
  int ignored = 0;
  platform::EnterDataFolder(ignored);
  // Every word from here on is in the player's language, the boxes of a failed start too.
  LoadLanguage();
  const std::string& title = text::Text(text::TText::Title);
  app.SetTitle(title);
  PrepareConfigFolder();
  switch (ClaimConfigFolder()) {
    case ConfigFolderClaim::AnotherCopyRuns:
      // One folder, one Config.cfg, one copy of the game.
      platform::ShowMessageBox(text::Text(text::TText::SecondCopy), title,
                               platform::MessageButtons::Ok, platform::MessageIcon::Information);
      return 0;
    case ConfigFolderClaim::LockUnavailable:
      platform::ShowMessageBox(LockFailureText(), text::Text(text::TText::Error),
                               platform::MessageButtons::Ok, platform::MessageIcon::Error);
      return 1;
    case ConfigFolderClaim::Owned:
    case ConfigFolderClaim::Unguarded:
      break;
  }
  if (!app.CreateMainWindow(title, 800, 600)) {
    // Said on stderr too, where there is no display to show a box on.
    const std::string why = app.WindowError();
    platform::ShowMessageBox(text::Text(text::TText::WindowFailed) +
                                 platform::Utf8ToCp1251((why.empty() ? "" : ": " + why) + "."),
                             text::Text(text::TText::Error), platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
    return 1;
  }
  TForm1 form;
  ConnectFormEvents(form);
  try {
    form.FormCreate();
    const std::vector<InstallProblem> problems = StartupProblems(form);
    if (!problems.empty()) FailBrokenInstallation(problems);
    form.FormShow();
    app.Run();
  } catch (const ProgramExit& exit) {
    publisher::ShutdownOnline();
    return exit.code;
  }
  return EndRun(form);
}

int EndRun(TForm1& form) {
  // Ended by the system (logout, kill): what the exit button would save is saved, with whatever
  // the current screen still holds of the player's (a finished game's result).
  if (platform::TerminationRequested()) {
    ScreenTerminate(Space.ScreenState);
    SaveConfig();
  }
  publisher::ShutdownOnline();
  form.FormDestroy();
  return 0;
}
