// Headless input: the state a test sets, read back as the devices would see it.
#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/PlatformState.h"

namespace platform {
namespace {

// Serves keys, mouse and controllers out of one HeadlessInputState, which a test edits through the
// pointer HeadlessInput() returns. The constructor publishes that pointer in Platform() and the
// destructor withdraws it, so it must not be kept past the backend's life. Reads copy from the
// state, and TakeMouse alone changes it.
class HeadlessInputBackend final : public InputBackend {
 public:
  HeadlessInputBackend() { Platform().headlessInput = &state_; }
  ~HeadlessInputBackend() override {
    // If another backend has published its state since, that pointer stays.
    if (Platform().headlessInput == &state_) Platform().headlessInput = nullptr;
  }

  bool WindowFocused() const override { return state_.focused; }
  void ReadKeys(std::array<bool, kScancodeCount>& down) override { down = state_.keys; }
  MouseState TakeMouse() override {
    MouseState taken = state_.mouse;
    // The read consumes the motion, so a second read without new input gives 0.
    state_.mouse.x = state_.mouse.y = state_.mouse.z = 0;
    return taken;
  }
  int ControllerCount() override {
    int count = 0;
    for (const auto& c : state_.controllers) count += c.attached ? 1 : 0;
    return count;
  }
  std::string ControllerName(int index) override {
    const auto* c = Attached(index);
    return c ? c->name : std::string();
  }
  int ControllerButtonCount(int index) override {
    const auto* c = Attached(index);
    return c ? c->buttonCount : 0;
  }
  bool OpenController(int index) override { return Attached(index) != nullptr; }
  void CloseController(int) override {}
  bool ReadController(int index, RawController& out) override {
    // Positions are fixed at creation in the test's list; a detached one is gone.
    if (index < 0 || index >= static_cast<int>(state_.controllers.size())) return false;
    const auto& c = state_.controllers[index];
    if (!c.attached) return false;
    out = c.raw;
    return true;
  }

 private:
  // Counts attached entries only: in a list of attached, detached, attached, index 1 gives the
  // third entry.
  const HeadlessInputState::Controller* Attached(int index) const {
    int seen = 0;
    for (const auto& c : state_.controllers) {
      if (!c.attached) continue;
      if (seen++ == index) return &c;
    }
    return nullptr;
  }

  HeadlessInputState state_;
};

}  // namespace

std::unique_ptr<InputBackend> CreateHeadlessInputBackend() {
  return std::make_unique<HeadlessInputBackend>();
}

HeadlessInputState* HeadlessInput() {
  // Brings up the input system first when nothing is published yet.
  if (!Platform().headlessInput && IsHeadless()) InputSystem::Instance();
  return Platform().headlessInput;
}

}  // namespace platform
