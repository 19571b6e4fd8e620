// State 7: the local high-score table with its clear, world-table and back buttons. Rows whose
// result has a replay are marked, and a click on one plays it; a row whose result has not gone
// to the world table offers to send it. The row a game just finished took is highlighted. A toggle
// shows the world's top ten in the same table instead, fetched from the service, of all time, this
// week or today; a click on one of its rows downloads that run's replay and plays it the same way.
#include "shell/HiScores.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "platform/Report.h"
#include "publisher/Online.h"
#include "publisher/WorldTable.h"
#include "shell/MenuSprites.h"
#include "shell/ReplayIndex.h"
#include "shell/ResultSends.h"
#include "shell/ScreenKit.h"
#include "shell/ShellState.h"
#include "shell/screens/MenuScreens.h"
#include "text/Texts.h"

namespace {

// "»": the mark of a row with a replay, right of its points.
constexpr const char* kReplayMark = "\xbb";
constexpr int kMarkX = 668;
// The send mark of a row whose result has not gone, in its place's column right of the number;
// the widget that plays the row's replay then begins right of the mark.
constexpr int kSendLeft = 196, kSendWidth = 84, kRowsLeft = kSendLeft + kSendWidth + 2;
// The world toggle's line under the table, and the world caption's under the title.
constexpr int kToggleTop = 430;
constexpr int kCaptionTop = 132;
// The world caption, then the three periods to choose from, on one line centred over the table,
// laid out by the width of their words in the player's language.
constexpr int kPeriodGap = 22;
constexpr text::TText kPeriodNames[] = {text::TText::WorldTopAllTime, text::TText::WorldTopWeek,
                                        text::TText::WorldTopToday};
constexpr std::uint32_t kGold = 0xFFFFD040;
constexpr std::uint32_t kDimmed = 0xFF808080;
constexpr std::uint32_t kSendColour = 0xFF7FE6FF;
constexpr std::uint32_t kCaptionColour = 0xFFCDEFFF;

int RowTop(int row) {
  return 180 + 23 * row;
}

// An invisible button over a row of the table.
engine::TVornelButton* AddRowWidget(int row, std::function<void()> onClick) {
  auto* widget = Form1->CurrentGUI->Add<engine::TVornelButton>();
  widget->Caption.clear();
  widget->X = 120;
  widget->Y = RowTop(row);
  widget->Width = 580;
  widget->Height = 22;
  widget->OnClick = [onClick = std::move(onClick)](engine::TVornelGUIComponent&) { onClick(); };
  return widget;
}

class THiScoresScreen final : public TMenuScreenBase {
 public:
  THiScoresScreen() : TMenuScreenBase(stHiScores) {}
  void Enter() override;
  void Tick() override;
  void Leave() override;

 private:
  void PlayRow(int row);
  void AddReplayRows();
  void DrawReplayMarks() const;
  void SendRow(int row);
  void ShowSendMarks();
  void DrawSendMarks() const;
  void AddWorldToggle();
  void ToggleWorld();
  void ChoosePeriod(publisher::TWorldPeriod period);
  void AskWorld();
  void StartAskedFetch();
  void ShowRows();
  void TakeWorldOutcome();
  void PlayWorldReplay(const publisher::WorldOutcome& outcome);
  void DrawWorld() const;

  // The replay file of each row, empty where it has none.
  std::array<std::string, 11> replays_;
  std::vector<engine::TVornelButton*> localRows_;
  // The send mark of each row that offers one, and what the marks last knew of the sends.
  std::array<engine::TVornelButton*, 11> sendMarks_{};
  int sendsSeen_ = 0;
  int freshRow_ = 0;
  std::array<engine::TVornelButton*, 11> worldRows_{};
  std::array<engine::TVornelButton*, std::size(publisher::kWorldPeriods)> periods_{};
  int captionX_ = 0;        // the caption's left edge
  bool available_ = false;  // online.ini names a service, as read on entering
  bool downloading_ = false;
  // The world's rows stay between visits (and across a watched replay) until the toggle asks
  // again.
  publisher::WorldView& world_ = publisher::TheWorldView();
};

std::string TemporaryReplayFile(const std::string& text) {
  std::error_code code;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(code);
  if (code) return {};
  std::string pattern = (folder / "zvezdolom-world-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  bool written = true;
  for (std::size_t at = 0; at < text.size() && written;) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    written = n > 0;
    if (written) at += static_cast<std::size_t>(n);
  }
  written = ::close(fd) == 0 && written;
  if (!written) {
    std::remove(pattern.c_str());
    return {};
  }
  return pattern;
}

void THiScoresScreen::PlayRow(int row) {
  // The row's widget goes with the table when the replay begins.
  const std::string path = replays_[static_cast<std::size_t>(row)];
  if (path.empty()) return;
  const THiScoreEntry entry = Space.HiScores[static_cast<std::size_t>(row)];
  ClickSound();
  // A file that cannot be played loses its mark.
  if (!ViewReplay(path, entry.Name, entry.Points)) replays_[static_cast<std::size_t>(row)].clear();
}

void THiScoresScreen::SendRow(int row) {
  if (publisher::OnlineBusy()) return;
  ClickSound();
  SendTableRow(row);
}

void THiScoresScreen::AddReplayRows() {
  const std::array<TRowReplay, 11> stored = TableRowReplays();
  localRows_.clear();
  sendMarks_.fill(nullptr);
  sendsSeen_ = Shell().Run.SendsTaken;
  for (int row = 1; row <= 10; ++row) {
    const TRowReplay& replay = stored[static_cast<std::size_t>(row)];
    replays_[static_cast<std::size_t>(row)] = replay.Path;
    if (replay.Path.empty()) continue;
    engine::TVornelButton* widget = AddRowWidget(row, [this, row] { PlayRow(row); });
    localRows_.push_back(widget);
    if (replay.Sent) continue;
    widget->Width -= kRowsLeft - widget->X;
    widget->X = kRowsLeft;
    engine::TVornelButton* mark = AddRowWidget(row, [this, row] { SendRow(row); });
    mark->X = kSendLeft;
    mark->Width = kSendWidth;
    sendMarks_[static_cast<std::size_t>(row)] = mark;
    localRows_.push_back(mark);
  }
  // The world's rows are widgets from the start, hidden until it has rows to show.
  for (int row = 1; row <= publisher::kWorldRows; ++row) {
    worldRows_[static_cast<std::size_t>(row)] = AddRowWidget(row, [this, row] {
      if (downloading_ || static_cast<std::size_t>(row) > world_.Rows.size()) return;
      ClickSound();
      downloading_ = publisher::FetchWorldReplay(world_.Rows[static_cast<std::size_t>(row - 1)]);
    });
  }
}

void THiScoresScreen::AddWorldToggle() {
  auto* widget = Form1->CurrentGUI->Add<engine::TVornelButton>();
  widget->Caption.clear();
  widget->X = 250;
  widget->Y = kToggleTop;
  widget->Width = 300;
  widget->Height = 26;
  widget->OnClick = [this](engine::TVornelGUIComponent&) { ToggleWorld(); };
  engine::TVornelFont& font = *Form1->VornelFont1;
  font.SetFont("DS Crystal", 16, 0);
  int widths[std::size(kPeriodNames)];
  int line = font.TextWidth(text::Text(text::TText::WorldTopCaption));
  for (std::size_t i = 0; i < periods_.size(); ++i) {
    widths[i] = font.TextWidth(text::Text(kPeriodNames[i]));
    line += kPeriodGap + widths[i];
  }
  captionX_ = 400 - line / 2;
  int x = captionX_ + font.TextWidth(text::Text(text::TText::WorldTopCaption)) + kPeriodGap;
  for (std::size_t i = 0; i < periods_.size(); ++i) {
    auto* choice = Form1->CurrentGUI->Add<engine::TVornelButton>();
    choice->Caption.clear();
    // The widget reaches halfway into the gaps, so the whole line is a target.
    choice->X = x - kPeriodGap / 2;
    choice->Y = kCaptionTop - 4;
    choice->Width = widths[i] + kPeriodGap;
    choice->Height = 24;
    x += widths[i] + kPeriodGap;
    const publisher::TWorldPeriod period = publisher::kWorldPeriods[i];
    choice->OnClick = [this, period](engine::TVornelGUIComponent&) { ChoosePeriod(period); };
    periods_[i] = choice;
  }
}

void THiScoresScreen::ChoosePeriod(publisher::TWorldPeriod period) {
  if (!world_.Shown) return;
  ClickSound();
  // The period shown, chosen again, is asked for afresh: after a failure that is the retry.
  world_.Period = period;
  AskWorld();
  ShowRows();
}

void THiScoresScreen::AskWorld() {
  world_.Rows.clear();
  world_.Failed = false;
  world_.Asked = true;
  StartAskedFetch();
}

void THiScoresScreen::StartAskedFetch() {
  // One fetch at a time: a listing still on its way (of another period) or a replay download
  // is let finish first.
  if (!world_.Shown || !world_.Asked || world_.Loading || publisher::WorldTableBusy()) return;
  world_.Loading = publisher::FetchWorldTop(world_.Period);
  world_.Asked = !world_.Loading;
}

void THiScoresScreen::ToggleWorld() {
  // Without a service the toggle stays dimmed and says so.
  if (!available_) return;
  ClickSound();
  world_.Shown = !world_.Shown;
  if (world_.Shown && !world_.Loading) AskWorld();
  ShowRows();
}

void THiScoresScreen::ShowRows() {
  for (engine::TVornelButton* widget : localRows_) widget->Visible = !world_.Shown;
  for (int row = 1; row <= publisher::kWorldRows; ++row) {
    worldRows_[static_cast<std::size_t>(row)]->Visible =
        world_.Shown && static_cast<std::size_t>(row) <= world_.Rows.size();
  }
  for (engine::TVornelButton* choice : periods_) choice->Visible = world_.Shown;
}

void THiScoresScreen::TakeWorldOutcome() {
  // Idle before the poll and nothing collected: a fetch the worker dropped (shut down) is
  // waited for no longer.
  const bool busy = publisher::WorldTableBusy();
  std::optional<publisher::WorldOutcome> outcome = publisher::PollWorldTable();
  if (!outcome) {
    if (!busy) world_.Loading = downloading_ = false;
    return;
  }
  if (outcome->Kind == publisher::WorldOutcome::TKind::Top) {
    world_.Loading = false;
    // A listing of a period no longer wanted is dropped; the wanted one is asked for next.
    if (world_.Asked || outcome->Period != world_.Period) return;
    if (outcome->Ok) {
      world_.Rows = std::move(outcome->Rows);
    } else {
      world_.Failed = true;
      publisher::ShowWorldTableFailure();
    }
    ShowRows();
    return;
  }
  // A replay fetched for a visit that has ended is not played on the next one.
  if (!downloading_) return;
  downloading_ = false;
  if (!outcome->Ok) {
    publisher::ShowWorldTableFailure();
    return;
  }
  PlayWorldReplay(*outcome);
}

void THiScoresScreen::PlayWorldReplay(const publisher::WorldOutcome& outcome) {
  // The viewer reads a file through the game's own replay reader, which refuses a damaged
  // replay or one of other rules; the copy goes as soon as it has been read.
  const std::string path = TemporaryReplayFile(outcome.Replay);
  if (path.empty()) {
    platform::Report("world table", "cannot keep the downloaded replay");
    publisher::ShowWorldTableFailure();
    return;
  }
  const bool playing = ViewReplay(path, outcome.Row.Name, outcome.Row.Points);
  std::remove(path.c_str());
  if (!playing) publisher::ShowWorldTableFailure();
}

void THiScoresScreen::DrawWorld() const {
  engine::TVornelFont& font = *Form1->VornelFont1;
  font.SetFont("DS Crystal", 16, 0);
  using text::TText;
  if (!available_) {
    font.SetColor(kDimmed);
    CentredText(font, text::Text(TText::WorldTopNoService), 400, kToggleTop + 2);
    font.SetColor(0xFFFFFFFF);
    return;
  }
  font.SetColor(kGold);
  CentredText(font, text::Text(world_.Shown ? TText::WorldTopHide : TText::WorldTopShow), 400,
              kToggleTop + 2);
  if (!world_.Shown) {
    font.SetColor(0xFFFFFFFF);
    return;
  }
  font.SetColor(kCaptionColour);
  font.TextOut(captionX_, kCaptionTop, text::Text(TText::WorldTopCaption));
  constexpr TText kEmpty[] = {TText::WorldTopEmpty, TText::WorldTopEmptyWeek,
                              TText::WorldTopEmptyToday};
  const std::size_t chosen = static_cast<std::size_t>(world_.Period);
  for (std::size_t i = 0; i < periods_.size(); ++i) {
    const engine::TVornelButton& choice = *periods_[i];
    font.SetColor(i == chosen ? kGold : kDimmed);
    CentredText(font, text::Text(kPeriodNames[i]), choice.X + choice.Width / 2, kCaptionTop);
    if (i > 0) {
      font.SetColor(kDimmed);
      CentredText(font, "\xb7", choice.X, kCaptionTop);  // a middle dot between the periods
    }
  }
  font.SetColor(0xFFFFFFFF);
  if (world_.Loading || world_.Asked || downloading_) {
    CentredText(font, text::Text(TText::WorldTopLoading), 400, RowTop(5));
    if (world_.Loading || world_.Asked) return;
  }
  if (world_.Failed) {
    CentredText(font, text::Text(TText::WorldTopFailed), 400, RowTop(5));
    return;
  }
  if (world_.Rows.empty()) {
    CentredText(font, text::Text(kEmpty[chosen]), 400, RowTop(5));
    return;
  }
  for (std::size_t i = 0; i < world_.Rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (2 * row >= Space.ScreenFrame || downloading_) continue;
    const publisher::WorldRow& entry = world_.Rows[i];
    CentredText(font, entry.Place, 177, RowTop(row));
    CentredText(font, entry.Name, 390, RowTop(row));
    CentredText(font, entry.Points, 608, RowTop(row));
    font.SetColor(kGold);
    font.TextOut(kMarkX, RowTop(row), kReplayMark);
    font.SetColor(0xFFFFFFFF);
  }
}

// A send that came back while the table is shown: a row whose result went offers it no more.
void THiScoresScreen::ShowSendMarks() {
  if (sendsSeen_ == Shell().Run.SendsTaken) return;
  sendsSeen_ = Shell().Run.SendsTaken;
  const std::array<TRowReplay, 11> stored = TableRowReplays();
  for (int row = 1; row <= 10; ++row) {
    engine::TVornelButton*& mark = sendMarks_[static_cast<std::size_t>(row)];
    if (mark && stored[static_cast<std::size_t>(row)].Sent) {
      mark->Visible = false;
      std::erase(localRows_, mark);
      mark = nullptr;
    }
  }
}

void THiScoresScreen::DrawSendMarks() const {
  engine::TVornelFont& font = *Form1->VornelFont1;
  font.SetFont("DS Crystal", 13, 0);
  // While a send runs no other can start, and without a service none can go: the marks are
  // dimmed then.
  font.SetColor(publisher::OnlineBusy() || !available_ ? kDimmed : kSendColour);
  const std::string& caption = text::Text(text::TText::SendRow);
  for (int row = 1; row <= 10; ++row) {
    if (2 * row >= Space.ScreenFrame || !sendMarks_[static_cast<std::size_t>(row)]) continue;
    font.TextOut(kSendLeft + (kSendWidth - font.TextWidth(caption)) / 2, RowTop(row) + 2, caption);
  }
  font.SetFont("DS Crystal", 16, 0);
  font.SetColor(0xFFFFFFFF);
}

void THiScoresScreen::DrawReplayMarks() const {
  engine::TVornelFont& font = *Form1->VornelFont1;
  font.SetColor(kGold);
  for (int row = 1; row <= 10; ++row) {
    if (2 * row >= Space.ScreenFrame || replays_[static_cast<std::size_t>(row)].empty()) continue;
    font.TextOut(kMarkX, RowTop(row), kReplayMark);
  }
  font.SetColor(0xFFFFFFFF);
}

void THiScoresScreen::Enter() {
  ClearKeyReleased();
  Space.ScreenState = stHiScores;
  NewGUIPage();
  MakeButton(0, "b_clrhiscr", -200, 480, [] {
    LeaveScreen(stHiScores);
    ClickSound();
    EnterScreen(stClearHiScores);
  });
  MakeButton(1, "b_viewwhiscr", -200, 520, [] { publisher::OpenWorldTable(); });
  MakeButton(2, "b_back1", 1000, 515, [] {
    LeaveScreen(stHiScores);
    ClickSound();
    EnterScreen(stMainMenu);
  });
  SetDefaultFocus(Form1->Buttons[2]);
  freshRow_ = Shell().Run.FreshRow;
  AddReplayRows();
  AddWorldToggle();
  available_ = publisher::WorldTableAvailable();
  if (!available_) world_.Shown = false;
  downloading_ = false;
  ShowRows();
  Form1->VornelFont1->SetFont("Impact", 45, 0);
  Form1->VornelFont1->SetColor(0xFFFFFFFF);
  // This panel is not kept in MenuScreen: it is found by its name when the screen is left.
  Sprites().Spawn<TMenuScreen>(75, 62, 20, "scr_hiscr", "scrHiscr", 255, true);
  NewCursor();
  Space.ScreenFrame = 0;
  StepSprites();
}

void THiScoresScreen::Tick() {
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 200) {
    auto& b = Form1->Buttons;
    if (b[0]) {
      if (b[0]->X < 138) b[0]->X += 25;
      if (b[0]->X > 138) b[0]->X = 138;
    }
    if (b[1]) {
      if (b[1]->X < 135) b[1]->X += 25;
      if (b[1]->X > 138) b[1]->X = 135;
    }
    if (b[2]) {
      if (b[2]->X > 585) b[2]->X -= 35;
      if (b[2]->X < 585) b[2]->X = 585;
    }
    Space.ScreenFrame += 1;
  }
  TakeWorldOutcome();
  if (Space.ScreenState != stHiScores) return;
  ShowSendMarks();
  StartAskedFetch();
  if (TakeEsc()) {
    LeaveScreen(stHiScores);
    EnterScreen(stMainMenu);
    return;
  }
  DrawFrame([this] {
    Sprites().DrawAll();
    DrawInkedImage("mainback", 0, 0);
    DrawLights();
    Form1->VornelGUI1->Draw();
    if (world_.Shown) {
      DrawWorld();
    } else {
      DrawHiScores(freshRow_);
      DrawReplayMarks();
      DrawSendMarks();
      DrawWorld();
    }
    DrawTicker();
    DrawCursor();
  });
}

void THiScoresScreen::Leave() {
  // The row is new only on the visit that follows its game.
  Shell().Run.FreshRow = 0;
  FreeGUIPage();
  KillSprites("scrHiscr");
  KillCursor();
  Sprites().RemoveDead();
}

}  // namespace

std::unique_ptr<TScreen> HiScoresScreen() {
  return std::make_unique<THiScoresScreen>();
}
