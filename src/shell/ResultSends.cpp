// Sending the table's rows, and what the player is told of every send.
#include "shell/ResultSends.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/MessageBox.h"
#include "shell/Notice.h"
#include "shell/ReplayIndex.h"
#include "shell/ShellState.h"
#include "text/Texts.h"

bool RowOffersSend(int row) {
  if (row < 1 || row > 10) return false;
  const TRowReplay replay = TableRowReplays()[static_cast<std::size_t>(row)];
  return !replay.Path.empty() && !replay.Sent;
}

bool SendTableRow(int row) {
  if (row < 1 || row > 10 || publisher::OnlineBusy()) return false;
  const TRowReplay stored = TableRowReplays()[static_cast<std::size_t>(row)];
  const THiScoreEntry& entry = Space.HiScores[static_cast<std::size_t>(row)];
  std::int32_t score = 0;
  const char* end = entry.Points.data() + entry.Points.size();
  const auto [at, error] = std::from_chars(entry.Points.data(), end, score);
  std::string replay;
  if (stored.Path.empty() || stored.Sent || error != std::errc() || at != end ||
      !ReadStoredReplay(stored.Path, replay)) {
    return false;
  }
  return publisher::SubmitResult(entry.Name, score, Space.AddInfo, replay, stored.File);
}

void TakeSendOutcome(TForm1& form, const publisher::SubmitOutcome& outcome) {
  Shell().Run.SendsTaken += 1;
  if (!outcome.Ok) {
    // A failed check has said so already; a submission that failed after it is a result that
    // did not go all the same.
    if (outcome.Message.empty()) publisher::Notify(text::Text(text::TText::CantConnect));
    return;
  }
  if (!outcome.Tag.empty()) MarkReplaySent(outcome.Tag);
  const std::string& sent = text::Text(text::TText::ResultSent);
  platform::NoteShownMessage(sent, text::Text(text::TText::Title));
  ShowNotice(form, sent, true);
}
