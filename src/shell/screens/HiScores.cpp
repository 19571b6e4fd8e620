// State 7: the local high-score table with its clear, world-table and back buttons. Rows whose
// result has a replay are marked, and a click on one plays it.
#include "shell/HiScores.h"

#include <array>
#include <string>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "publisher/Online.h"
#include "shell/MenuSprites.h"
#include "shell/ReplayIndex.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"

namespace {

// "»": the mark of a row with a replay, right of its points.
constexpr const char* kReplayMark = "\xbb";
constexpr int kMarkX = 668;

int RowTop(int row) {
  return 180 + 23 * row;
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

  // The replay file of each row, empty where it has none.
  std::array<std::string, 11> replays_;
};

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
  for (int row = 1; row <= 10; ++row) {
    if (replays_[static_cast<std::size_t>(row)].empty()) continue;
    auto* widget = Form1->CurrentGUI->Add<engine::TVornelButton>();
    widget->Caption.clear();
    widget->X = 120;
    widget->Y = RowTop(row);
    widget->Width = 580;
    widget->Height = 22;
    widget->OnClick = [this, row](engine::TVornelGUIComponent&) { PlayRow(row); };
  }
}

void THiScoresScreen::DrawReplayMarks() const {
  engine::TVornelFont& font = *Form1->VornelFont1;
  font.SetColor(0xFFFFD040);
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
  Form1->VornelFont1->SetFont("Impact", 45, 0);
  Form1->VornelFont1->SetColor(0xFFFFFFFF);
  // This panel is not kept in MenuScreen: it is found by its name when the screen is left.
  new TMenuScreen(&Sprites(), 75, 62, 20, "scr_hiscr", "scrHiscr", 255, true);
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
    DrawHiScores();
    DrawReplayMarks();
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
