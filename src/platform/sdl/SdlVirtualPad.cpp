// The scripted virtual pad.
#include "platform/sdl/SdlVirtualPad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/Report.h"

namespace platform {
namespace {

// No command is near this long: a longer line is noise, dropped whole without being kept.
constexpr std::size_t kMaxLine = 256;
// What one poll reads at most: a huge file is worked through a frame at a time, never in one go.
constexpr std::size_t kMaxPollBytes = 64 * 1024;
// Refused lines said one by one; the rest only counted, once.
constexpr int kReportedRefusals = 20;

bool ParseNumber(const std::string& text, long low, long high, long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

}  // namespace

std::unique_ptr<SdlVirtualPad> AttachVirtualPadFromEnvironment() {
  const char* path = SDL_getenv("ZV_VIRTUAL_PAD");
  if (!path || !*path) return nullptr;
  return SdlVirtualPad::Attach(path);
}

std::unique_ptr<SdlVirtualPad> SdlVirtualPad::Attach(const std::string& path) {
  // Non-blocking: a FIFO opens with no writer yet, and an empty read never waits.
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) {
    Report("virtual pad", path + ": " + std::strerror(errno));
    return nullptr;
  }
  // A device (/dev/zero, /dev/urandom) never ends and is nobody's commands.
  struct stat info {};
  if (::fstat(file, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
    Report("virtual pad", path + ": neither a file nor a FIFO, not read");
    ::close(file);
    return nullptr;
  }
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // A game controller's type and its buttons and axes in SDL's order: SDL then maps it as a
  // standard pad, and the game takes it through its game-controller events like any other.
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  desc.name = "Zvezdolom virtual pad";
  const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* joystick = deviceIndex < 0 ? nullptr : SDL_JoystickOpen(deviceIndex);
  if (!joystick) {
    Report("virtual pad", SDL_GetError());
    if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
    ::close(file);
    return nullptr;
  }
  return std::unique_ptr<SdlVirtualPad>(new SdlVirtualPad(file, joystick));
}

SdlVirtualPad::SdlVirtualPad(int file, SDL_Joystick* joystick) : file_(file), joystick_(joystick) {}

SdlVirtualPad::~SdlVirtualPad() {
  // Device indices move as devices come and go: find the pad's own.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
  ::close(file_);
}

void SdlVirtualPad::Poll() {
  char buffer[512];
  for (std::size_t read = 0; read < kMaxPollBytes; read += sizeof buffer) {
    const ssize_t got = ::read(file_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Nothing more for now: EOF (a plain file read to its end, a FIFO with no writer) or
    // EAGAIN (a FIFO whose writer has not written yet).
    if (got <= 0) return;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (skipping_) {
          Refuse("a line over " + std::to_string(kMaxLine) + " bytes ignored");
        } else {
          Apply(pending_);
        }
        pending_.clear();
        skipping_ = false;
      } else if (!skipping_) {
        pending_.push_back(c);
        if (pending_.size() > kMaxLine) {
          pending_.clear();
          skipping_ = true;
        }
      }
    }
  }
}

void SdlVirtualPad::Apply(const std::string& line) {
  std::istringstream words(line);
  std::string verb, control, number, extra;
  words >> verb >> control >> number >> extra;
  if (verb.empty()) return;  // a blank line
  long value = 0;
  bool done = false;
  if (verb == "button" && extra.empty()) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(control.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
        ParseNumber(number, 0, 1, &value)) {
      done = SDL_JoystickSetVirtualButton(joystick_, button, static_cast<Uint8>(value)) == 0;
    }
  } else if (verb == "axis" && extra.empty()) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(control.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID && ParseNumber(number, -32768, 32767, &value)) {
      done = SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value)) == 0;
    }
  }
  // Each line its own event, as a real pad reports each change: a press and its release
  // written together still make a press and a release, not nothing.
  if (done) SDL_JoystickUpdate();
  if (!done) {
    // Printed as bytes between quotes: the line may hold anything.
    std::string shown;
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      shown += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    Refuse("line ignored: \"" + shown + "\"");
  }
}

void SdlVirtualPad::Refuse(const std::string& what) {
  ++refused_;
  if (refused_ <= kReportedRefusals) {
    Report("virtual pad", what);
  }
  if (refused_ == kReportedRefusals) {
    Report("virtual pad", "further refused lines are not reported");
  }
}

}  // namespace platform
