// Message boxes: the display's dialog, or standard error alone where there is no display.
#include "platform/MessageBox.h"

#include <cstdio>

#include "platform/Backend.h"
#include "platform/Encoding.h"
#include "platform/PlatformState.h"
#include "platform/Termination.h"

namespace platform {
namespace {
int DefaultResult(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo ? IDYES : IDOK;
}
}  // namespace

int ShowMessageBox(const std::string& textCp1251, const std::string& captionCp1251,
                   MessageButtons buttons, MessageIcon icon) {
  Platform().shownMessages.push_back({textCp1251, captionCp1251});
  const std::string text = Cp1251ToUtf8(textCp1251);
  const std::string caption = Cp1251ToUtf8(captionCp1251);
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  // Ended by the system: nobody is there to answer, and a waiting box would hold up a logout.
  if (TerminationRequested()) return DefaultResult(buttons);
  const int pressed = CurrentBackend().ShowMessageBox(text, caption, buttons, icon);
  return pressed != 0 ? pressed : DefaultResult(buttons);
}

void NoteShownMessage(const std::string& textCp1251, const std::string& captionCp1251) {
  Platform().shownMessages.push_back({textCp1251, captionCp1251});
  std::fprintf(stderr, "[%s] %s\n", Cp1251ToUtf8(captionCp1251).c_str(),
               Cp1251ToUtf8(textCp1251).c_str());
  std::fflush(stderr);
}

const std::vector<ShownMessage>& ShownMessages() {
  return Platform().shownMessages;
}
void ClearShownMessages() {
  Platform().shownMessages.clear();
}

}  // namespace platform
