// The real main form with the real data on the headless back end, wired as the program wires
// it: the screen table filled by the same registration calls as main(), the window's events
// connected to the form, FormCreate and FormShow, and the logo run out to the main menu. Screen
// tests drive it with ticks of either timer, keys, typed characters and clicks as the window
// delivers them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/EngineState.h"
#include "engine/VornelGUI.h"
#include "game/GameState.h"
#include "game/ProgramState.h"
#include "game/screens/GameScreens.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/PlatformState.h"
#include "platform/headless/HeadlessBackend.h"
#include "publisher/PublisherState.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"
#include "shell/screens/MenuScreens.h"
#include "support/TempDir.h"

namespace testsupport {

class FormFixture : public testing::Test {
 protected:
  void SetUp() override {
    OpenWindow("form");
    RegisterMenuScreens();
    RegisterGameScreens();
    form_ = std::make_unique<TForm1>();
    ConnectFormEvents(*form_);
    form_->FormCreate();
    form_->FormShow();
    MenuTicks(385);
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
  void TearDown() override { CloseWindow(); }

  // Fresh program state, the built data seen from the test's own working directory (where
  // Config.cfg goes), and the main window on the headless back end.
  void OpenWindow(const char* title) {
    ResetProgram();
    for (const char* data : {"Data", "Sounds"}) {
      std::filesystem::create_directory_symlink(std::filesystem::path(ZV_RUN_DIR) / data, data);
    }
    platform::Application::Instance().CreateMainWindow(title, 800, 600);
  }
  // The form goes before the window and the back end it draws on.
  void CloseWindow() {
    form_.reset();
    ResetProgram();
  }
  // Every layer back to a new process's values; the back end (and its window) closed.
  void ResetProgram() {
    platform::ShutdownBackend();
    ::ResetProgram();
  }

  void MenuTicks(int count) {
    for (int i = 0; i < count; ++i) form_->VornelTimer1Timer();
  }
  void GameTicks(int count) {
    for (int i = 0; i < count; ++i) form_->GameTimerTimer();
  }
  // A key pressed and released in the window.
  void PressKey(std::uint16_t key) {
    platform::QueueKeyDown(key);
    platform::QueueKeyUp(key);
    platform::Application::Instance().ProcessMessages();
  }
  void Esc() { PressKey(platform::VK_ESCAPE); }
  // Characters typed in the window, Windows-1251.
  void Type(const std::string& text) {
    for (const char c : text) platform::QueueChar(static_cast<std::uint8_t>(c));
    platform::Application::Instance().ProcessMessages();
  }
  // A click as the window delivers it: move there, press, release.
  void ClickAt(int x, int y) {
    platform::Clock::AdvanceSeconds(0.02);
    platform::QueueMouseMove(x, y);
    platform::QueueMouseButton(platform::MouseButton::Left, true, x, y);
    platform::QueueMouseButton(platform::MouseButton::Left, false, x, y);
    platform::Application::Instance().ProcessMessages();
  }
  void ClickButton(int slot) {
    engine::TVornelButton* button = form_->Buttons[static_cast<std::size_t>(slot)];
    ASSERT_NE(button, nullptr) << "no button in slot " << slot;
    ClickAt(button->X + button->Width / 2, button->Y + button->Height / 2);
  }

  TempDir dir_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace testsupport
