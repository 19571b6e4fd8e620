// The widgets' focus walked as a player without a mouse walks it: the arrows, Enter and Esc on
// the keyboard, or the D-pad, A and B of a pad on the headless back end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/VornelGUI.h"
#include "platform/App.h"
#include "platform/Gamepad.h"
#include "platform/Messages.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Unit_space.h"

namespace testsupport {

enum class MenuDevice { Keys, Pad };

inline const char* DeviceName(MenuDevice device) {
  return device == MenuDevice::Keys ? "keys" : "pad";
}

class FocusWalker {
 public:
  static constexpr int kPad = 5;

  FocusWalker(TForm1& form, MenuDevice device) : form_(form), device_(device) {
    if (device_ == MenuDevice::Pad) platform::PlugPad(kPad);
  }

  engine::TVornelGUI& Gui() { return *form_.VornelGUI1; }
  engine::TVornelGUIComponent* Focused() { return Gui().Widget(Gui().Current.FocusID); }

  // One of the menu keys (arrows, Enter, Esc) pressed and let go, on the walker's device.
  void Press(std::uint16_t key) {
    if (device_ == MenuDevice::Keys) {
      platform::QueueKeyDown(key);
      platform::QueueKeyUp(key);
    } else {
      const platform::PadButton button = PadButtonFor(key);
      platform::PadButtonEvent(kPad, button, true);
      platform::PadButtonEvent(kPad, button, false);
    }
    platform::Application::Instance().ProcessMessages();
  }

  std::vector<engine::TVornelGUIComponent*> Focusable() {
    std::vector<engine::TVornelGUIComponent*> widgets;
    for (auto& page : Gui().Lists) {
      for (auto& widget : page->Items) {
        if (Gui().Focusable(*widget)) widgets.push_back(widget.get());
      }
    }
    return widgets;
  }

  // The arrows that lead from the focus to each widget they reach (found by trying every
  // arrow on every widget reached; the focus is put back where it was).
  std::map<engine::TVornelGUIComponent*, std::vector<std::uint16_t>> Routes() {
    std::map<engine::TVornelGUIComponent*, std::vector<std::uint16_t>> routes;
    engine::TVornelGUIComponent* start = Focused();
    if (!start) return routes;
    routes[start] = {};
    std::deque<engine::TVornelGUIComponent*> queue{start};
    while (!queue.empty()) {
      engine::TVornelGUIComponent* from = queue.front();
      queue.pop_front();
      for (const std::uint16_t arrow :
           {platform::VK_LEFT, platform::VK_UP, platform::VK_RIGHT, platform::VK_DOWN}) {
        Gui().SetFocusID(from->ID);
        Press(arrow);
        engine::TVornelGUIComponent* to = Focused();
        if (to && !routes.count(to)) {
          routes[to] = routes[from];
          routes[to].push_back(arrow);
          queue.push_back(to);
        }
      }
    }
    Gui().SetFocusID(start->ID);
    return routes;
  }

  // The focus moved onto `target` by the arrows alone.
  ::testing::AssertionResult FocusOn(const engine::TVornelGUIComponent* target) {
    if (!Gui().FocusShown) Press(platform::VK_DOWN);  // the first arrow only shows the focus
    auto routes = Routes();
    const auto route = routes.find(const_cast<engine::TVornelGUIComponent*>(target));
    if (route == routes.end()) return ::testing::AssertionFailure() << "no arrows lead there";
    for (const std::uint16_t arrow : route->second) Press(arrow);
    if (Focused() != target) return ::testing::AssertionFailure() << "the arrows went elsewhere";
    return ::testing::AssertionSuccess();
  }

  // Focus on `target` and press it.
  ::testing::AssertionResult Choose(const engine::TVornelGUIComponent* target) {
    if (!target) return ::testing::AssertionFailure() << "no widget";
    ::testing::AssertionResult focused = FocusOn(target);
    if (!focused) return focused;
    Press(platform::VK_RETURN);
    return ::testing::AssertionSuccess();
  }

 private:
  static platform::PadButton PadButtonFor(std::uint16_t key) {
    switch (key) {
      case platform::VK_LEFT:
        return platform::PadButton::DpadLeft;
      case platform::VK_RIGHT:
        return platform::PadButton::DpadRight;
      case platform::VK_UP:
        return platform::PadButton::DpadUp;
      case platform::VK_DOWN:
        return platform::PadButton::DpadDown;
      case platform::VK_ESCAPE:
        return platform::PadButton::Start;  // Esc in play too, where B fires
      default:
        return platform::PadButton::A;
    }
  }

  TForm1& form_;
  MenuDevice device_;
};

}  // namespace testsupport
