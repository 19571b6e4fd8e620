// Input on the real SDL back end (offscreen video, dummy audio). A virtual SDL game controller:
// pads plugged in and out while the window runs are picked up, and the pad steers, fires and
// pauses a level of the real game through the same keys the keyboard presses. The screenshot
// key: the renderer's frame read back into the PNG.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "platform/App.h"
#include "platform/Backend.h"
#include "platform/Gamepad.h"
#include "platform/Image.h"
#include "platform/RunMode.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Controls.h"
#include "shell/Screenshot.h"
#include "support/FormFixture.h"

namespace {

// SDL's virtual joystick, typed as a game controller so that SDL maps it as one.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Zvezdolom test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Lets SDL deliver what the pad did: every message waiting, a few times over.
void Pump() {
  for (int i = 0; i < 3; ++i) {
    platform::Application::Instance().ProcessMessages();
    SDL_Delay(2);
  }
}

TEST(GamepadSdl, PadsPluggedInAndOutWhileTheWindowRunsAreTranslated) {
  platform::ShutdownBackend();
  platform::Application& app = platform::Application::Instance();
  app.Reset();
  ASSERT_NE(app.CreateMainWindow("pads", 800, 600), 0u);
  std::vector<std::string> keys;
  platform::WindowEvents events;
  events.keyDown = [&keys](std::uint16_t key) {
    keys.push_back(std::string("+").append(std::to_string(key)));
  };
  events.keyUp = [&keys](std::uint16_t key) {
    keys.push_back(std::string("-").append(std::to_string(key)));
  };
  app.SetWindowEvents(events);
  platform::SetGamepadMode(platform::GamepadMode::Play);
  platform::GamepadTranslator& pads = platform::CurrentBackend().Gamepads();
  {
    VirtualPad pad;
    Pump();
    EXPECT_EQ(pads.PadCount(), 1) << "plugged in";
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Pump();
    EXPECT_EQ(keys, (std::vector<std::string>{"+37", "+32"}));
    keys.clear();
    pad.Unplug();
    Pump();
    EXPECT_EQ(pads.PadCount(), 0) << "pulled out";
    // SDL itself may centre the pad before it reports it gone; either way both keys go up.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"-32", "-37"})) << "what it held is let go";
  }
  keys.clear();
  VirtualPad again;
  Pump();
  EXPECT_EQ(pads.PadCount(), 1) << "plugged in again";
  again.Button(SDL_CONTROLLER_BUTTON_START, true);
  again.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump();
  EXPECT_EQ(keys, (std::vector<std::string>{"+27", "+40"}));
  again.Unplug();
  Pump();
  app.Reset();
  platform::ShutdownBackend();
}

// The pad a test scripts through the file ZV_VIRTUAL_PAD names: its lines arrive as a real
// pad's game-controller events, one event a line; what is not a command is said on stderr and
// changes nothing.
class ScriptedPadSdl : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_pad_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "pad";
    std::ofstream(file_).flush();
  }
  void TearDown() override {
    app().Reset();
    platform::ShutdownBackend();
    unsetenv("ZV_VIRTUAL_PAD");
    std::filesystem::remove_all(dir_);
  }
  static platform::Application& app() { return platform::Application::Instance(); }
  // Starts the back end with the pad read from `path`; the keys the window then gets go to
  // keys_.
  void Start(const std::filesystem::path& path) {
    platform::ShutdownBackend();
    setenv("ZV_VIRTUAL_PAD", path.c_str(), 1);
    app().Reset();
    ASSERT_NE(app().CreateMainWindow("scripted pad", 800, 600), 0u);
    platform::WindowEvents events;
    events.keyDown = [this](std::uint16_t key) {
      keys_.push_back(std::string("+").append(std::to_string(key)));
    };
    events.keyUp = [this](std::uint16_t key) {
      keys_.push_back(std::string("-").append(std::to_string(key)));
    };
    app().SetWindowEvents(events);
    platform::SetGamepadMode(platform::GamepadMode::Play);
    Pump();
  }
  void Write(const std::string& text) {
    std::ofstream(file_, std::ios::app | std::ios::binary) << text;
  }
  std::vector<std::string> Taken() {
    Pump();
    std::vector<std::string> taken;
    taken.swap(keys_);
    return taken;
  }
  using Keys = std::vector<std::string>;

  std::filesystem::path dir_, file_;
  Keys keys_;
};

TEST_F(ScriptedPadSdl, LinesWrittenToTheFileWorkThePadAsAGameController) {
  Start(file_);
  platform::GamepadTranslator& pads = platform::CurrentBackend().Gamepads();
  EXPECT_EQ(pads.PadCount(), 1) << "the pad is plugged in at start";
  // A press and its release written at once are still two events.
  Write("button dpdown 1\nbutton dpdown 0\n");
  EXPECT_EQ(Taken(), (Keys{"+40", "-40"}));
  Write("axis leftx -32768\nbutton a 1\n");
  EXPECT_EQ(Taken(), (Keys{"+37", "+32"}));
  // A line is taken once it is whole.
  Write("axis left");
  EXPECT_EQ(Taken(), Keys{});
  Write("x 0\n\nbutton a 0\n");
  EXPECT_EQ(Taken(), (Keys{"-37", "-32"}));
}

TEST_F(ScriptedPadSdl, AMalformedLineIsSaidOnStderrAndChangesNothing) {
  Start(file_);
  const char* const bad[] = {
      "button z 1",          "button a 2",   "button a",       "button a 1 1", "button misc1 1",
      "axis leftx 32768",    "axis leftx -", "axis leftx 1e3", "axis lefty",   "press a",
      "\x01\xff button a 1",
  };
  for (const char* line : bad) {
    testing::internal::CaptureStderr();
    Write(std::string(line) + "\n");
    EXPECT_EQ(Taken(), Keys{}) << line;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("virtual pad: line ignored"),
              std::string::npos)
        << line;
  }
  // A line far longer than any command is dropped whole, however it ends.
  testing::internal::CaptureStderr();
  Write(std::string(100000, 'x') + " button a 1\n");
  EXPECT_EQ(Taken(), Keys{});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ignored"), std::string::npos);
  // A flood of noise is said a few lines at most, then once that the rest goes unsaid.
  testing::internal::CaptureStderr();
  std::string flood;
  for (int i = 0; i < 500; ++i) flood += "noise " + std::to_string(i) + "\n";
  Write(flood);
  EXPECT_EQ(Taken(), Keys{});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 21) << said;
  EXPECT_NE(said.find("further refused lines are not reported"), std::string::npos) << said;
  // The pad still works after all of it.
  Write("button start 1\n");
  EXPECT_EQ(Taken(), Keys{"+27"});
}

TEST_F(ScriptedPadSdl, AFileThatCannotBeOpenedIsSaidAndNoPadComes) {
  testing::internal::CaptureStderr();
  Start(dir_ / "missing");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("virtual pad"), std::string::npos);
  EXPECT_EQ(platform::CurrentBackend().Gamepads().PadCount(), 0);
}

class GamepadSdlGame : public testsupport::FormFixture {
 protected:
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      Pump();
      form_->GameTimerTimer();
    }
  }
  int Bullets() {
    int count = 0;
    for (int i = 0; i < form_->VornelSprite1->SpriteCount(); ++i) {
      const engine::TSprite* sprite = form_->VornelSprite1->GetSprite(i);
      count += sprite->Name == "playerpula" && !sprite->Dead ? 1 : 0;
    }
    return count;
  }
};

TEST_F(GamepadSdlGame, TheVirtualPadSteersFiresAndPausesALevel) {
  ASSERT_FALSE(platform::IsHeadless());
  StartNewGame();
  for (int i = 0; i < 751; ++i) form_->GameTimerTimer();
  ASSERT_EQ(Space.ScreenState, stPlaying);
  TPlayer& player = *Space.Player;
  player.Collide = false;
  VirtualPad pad;
  Pump();

  const double startX = player.LevelX;
  const float startY = player.Y;
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Ticks(40);
  EXPECT_LT(player.LevelX, startX) << "the left stick steers";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Ticks(40);
  EXPECT_LT(player.Y, startY) << "the D-pad steers";
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);

  Space.ShotTimer = 300;
  const int before = Bullets();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Ticks(1);
  EXPECT_GT(Bullets(), before) << "A fires";
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);

  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  Ticks(1);
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "Start opens the quit panel";
  pad.Unplug();
  Pump();
}

TEST_F(GamepadSdlGame, InTheMenusTheVirtualPadMovesTheFocusAndPresses) {
  ASSERT_FALSE(platform::IsHeadless());
  VirtualPad pad;
  Pump();
  MenuTicks(300);
  const auto focused = [this] { return form_->VornelGUI1->Current.FocusID; };
  const auto tap = [&](SDL_GameControllerButton button) {
    pad.Button(button, true);
    Pump();
    pad.Button(button, false);
    Pump();
    MenuTicks(1);
  };
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), form_->Buttons[0]->ID) << "the first push shows the focus";
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), form_->Buttons[1]->ID);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Pump();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pump();
  EXPECT_EQ(focused(), form_->Buttons[2]->ID) << "the stick steps too";
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Space.ScreenState, stOptions);
  tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
}

TEST_F(GamepadSdlGame, AReboundVirtualPadButtonFiresAndTheOneItReplacedPauses) {
  BindPad(Controls(), TAction::Fire, platform::PadButtonControl(platform::PadButton::LeftShoulder));
  BindPad(Controls(), TAction::Pause, platform::PadButtonControl(platform::PadButton::A));
  ApplyControls();
  StartNewGame();
  for (int i = 0; i < 751; ++i) form_->GameTimerTimer();
  ASSERT_EQ(Space.ScreenState, stPlaying);
  Space.Player->Collide = false;
  VirtualPad pad;
  Pump();
  Space.ShotTimer = 300;
  const int before = Bullets();
  pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  Ticks(1);
  EXPECT_GT(Bullets(), before) << "the left shoulder fires";
  pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Ticks(1);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Ticks(1);
  EXPECT_EQ(Space.ScreenState, stInGameMenu) << "A, bound to pause, opens the quit panel";
  pad.Unplug();
  Pump();
}

TEST_F(GamepadSdlGame, F12SavesTheRenderedFrameWithoutItsCaption) {
  namespace fs = std::filesystem;
  const fs::path home = dir_.Path() / "home";
  fs::create_directories(home / "config");
  std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
  const char* homeNow = std::getenv("HOME");
  const std::optional<std::string> oldHome =
      homeNow ? std::optional<std::string>(homeNow) : std::nullopt;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  std::string caption;
  Space.Observers.Screenshot = [&caption](const std::string& text) { caption = text; };
  MenuTicks(200);  // the main menu with its buttons in place
  platform::QueueKeyDown(platform::VK_F12);
  platform::QueueKeyUp(platform::VK_F12);
  Pump();
  MenuTicks(1);
  const fs::path folder = home / "Pictures" / "Звездолом";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << caption;
  platform::Picture picture;
  platform::Pixels pixels;
  ASSERT_TRUE(picture.LoadFromFile(files[0].string()));
  ASSERT_TRUE(platform::DecodePicture(picture, pixels));
  ASSERT_EQ(pixels.width, 800);
  ASSERT_EQ(pixels.height, 600);
  // The frame as the renderer drew it: the menu fills it with colour.
  std::size_t coloured = 0;
  for (std::uint32_t texel : pixels.texels) coloured += (texel & 0xFFFFFF) != 0 ? 1 : 0;
  EXPECT_GT(coloured, pixels.texels.size() / 2);
  unsetenv("XDG_CONFIG_HOME");
  if (oldHome) setenv("HOME", oldHome->c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The offscreen window may never hold the keyboard focus, and SDL passes on no pad events
  // to an unfocused program unless told to.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  platform::SelectBackend(platform::BackendKind::Sdl);
  return RUN_ALL_TESTS();
}
