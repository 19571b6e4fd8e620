// State 7: the local high-score table with its clear, world-table and back buttons. Rows whose
// result has a replay are marked, and a click on one plays it. A toggle shows the world's top
// ten in the same table instead, fetched from the service; a click on one of its rows
// downloads that run's replay and plays it the same way.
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
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"
#include "text/Texts.h"

namespace {

// "»": the mark of a row with a replay, right of its points.
constexpr const char* kReplayMark = "\xbb";
constexpr int kMarkX = 668;
// The world toggle's line under the table, and the world caption's under the title.
constexpr int kToggleTop = 430;
constexpr int kCaptionTop = 132;
constexpr std::uint32_t kGold = 0xFFFFD040;
constexpr std::uint32_t kDimmed = 0xFF808080;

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
  void AddWorldToggle();
  void ToggleWorld();
  void ShowRows();
  void TakeWorldOutcome();
  void PlayWorldReplay(const publisher::WorldOutcome& outcome);
  void DrawWorld() const;

  // The replay file of each row, empty where it has none.
  std::array<std::string, 11> replays_;
  std::vector<engine::TVornelButton*> localRows_;
  std::array<engine::TVornelButton*, 11> worldRows_{};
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

void THiScoresScreen::AddReplayRows() {
  replays_ = TableReplays();
  localRows_.clear();
  for (int row = 1; row <= 10; ++row) {
    if (replays_[static_cast<std::size_t>(row)].empty()) continue;
    localRows_.push_back(AddRowWidget(row, [this, row] { PlayRow(row); }));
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
}

void THiScoresScreen::ToggleWorld() {
  // Without a service the toggle stays dimmed and says so.
  if (!available_) return;
  ClickSound();
  world_.Shown = !world_.Shown;
  if (world_.Shown && !world_.Loading) {
    world_.Rows.clear();
    world_.Loading = publisher::FetchWorldTop();
  }
  ShowRows();
}

void THiScoresScreen::ShowRows() {
  for (engine::TVornelButton* widget : localRows_) widget->Visible = !world_.Shown;
  for (int row = 1; row <= publisher::kWorldRows; ++row) {
    worldRows_[static_cast<std::size_t>(row)]->Visible =
        world_.Shown && static_cast<std::size_t>(row) <= world_.Rows.size();
  }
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
    if (outcome->Ok) {
      world_.Rows = std::move(outcome->Rows);
    } else {
      world_.Shown = false;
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
  CentredText(font, text::Text(TText::WorldTopCaption), 400, kCaptionTop);
  font.SetColor(0xFFFFFFFF);
  if (world_.Loading || downloading_) {
    CentredText(font, text::Text(TText::WorldTopLoading), 400, RowTop(5));
    if (world_.Loading) return;
  }
  if (world_.Rows.empty()) {
    CentredText(font, text::Text(TText::WorldTopEmpty), 400, RowTop(5));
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
      DrawHiScores();
      DrawReplayMarks();
      DrawWorld();
    }
    DrawTicker();
    DrawCursor();
  });
}

void THiScoresScreen::Leave() {
  FreeGUIPage();
  KillSprites("scrHiscr");
  KillCursor();
  Sprites().RemoveDead();
}

}  // namespace

std::unique_ptr<TScreen> HiScoresScreen() {
  return std::make_unique<THiScoresScreen>();
}
