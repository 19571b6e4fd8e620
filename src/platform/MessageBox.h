// Message boxes: an SDL dialog over the main window, or standard error where there is no
// display (headless back end, or SDL without a video device). Texts are Windows-1251.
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
const std::vector<ShownMessage>& ShownMessages();
void ClearShownMessages();

}  // namespace platform
