// Opening a link in the browser: a new tab in place of the desktop's xdg-open. A page runs no
// helper programs.
#include <emscripten.h>

#include "platform/Shell.h"

namespace platform {
namespace {
// JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* target), {
  const url = UTF8ToString(target);
  if (!/^(https?:|mailto:)/i.test(url)) return 0;
  return window.open(url, '_blank', 'noopener') !== null || 1;
});
// clang-format on
}  // namespace

bool OpenWithDesktop(const std::string& target, std::shared_ptr<DesktopOpenEnd> end) {
  // A tab opened "noopener" tells nothing of itself: what the page let open counts as opened.
  const bool opened = OpenInNewTab(target.c_str()) != 0;
  if (end) {
    end->opened = opened;
    end->ended = true;
  }
  return opened;
}

bool ReadProgramOutput(const std::string&, const std::vector<std::string>&, std::string&) {
  return false;
}

}  // namespace platform
