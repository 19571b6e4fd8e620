// Message boxes the player always sees: over the main window when there is one, as a window of
// their own before it exists (or after it is gone), and always also on standard error, so that a
// report survives in logs. The headless back end shows no window. Texts are Windows-1251.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Error, Warning, Information };
enum MessageResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

int ShowMessageBox(const std::string& textCp1251, const std::string& captionCp1251,
                   MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::None);

// Every box shown since the last clear (tests read what the player would have seen).
struct ShownMessage {
  std::string text;     // Windows-1251
  std::string caption;  // Windows-1251
};
// A message the player is shown without a box (a notice the caller lays over the frame):
// recorded and said on stderr as a box's text is, and nothing waits for it.
void NoteShownMessage(const std::string& textCp1251, const std::string& captionCp1251);
const std::vector<ShownMessage>& ShownMessages();
void ClearShownMessages();

}  // namespace platform
