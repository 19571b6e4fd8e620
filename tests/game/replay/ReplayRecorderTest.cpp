// Games recorded through the real form, as a player plays them (keys and clicks through the
// window, the quit panel's buttons, the name typed), saved with their table entry and played
// again by the runner on a fresh form, which must reach the same score; and the table's replays
// played back in the game's view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/VornelGUI.h"
#include "engine/VornelSprite.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRunner.h"
#include "game/replay/ReplayViewer.h"
#include "platform/App.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessGraphics.h"
#include "shell/Controls.h"
#include "shell/HiScores.h"
#include "shell/ReplayIndex.h"
#include "support/FormFixture.h"

namespace {

namespace fs = std::filesystem;

// Names the name box takes: "АЛЬФА", "БЕТА", "ГАММА" in Windows-1251.
const std::string kAlpha = "\xc0\xcb\xdc\xd4\xc0";
const std::string kBeta = "\xc1\xc5\xd2\xc0";
const std::string kGamma = "\xc3\xc0\xcc\xcc\xc0";

class ReplayRecorderTest : public testsupport::FormFixture {
 protected:
  void WaitForButtons() {
    for (int tick = 0; tick < 40 && !form_->Buttons[0]->Visible; ++tick) GameTicks(1);
    ASSERT_TRUE(form_->Buttons[0] && form_->Buttons[0]->Visible)
        << "state " << int{Space.ScreenState} << " frame " << Space.ScreenFrame << " entry "
        << Space.NameEntryActive << " text '" << (form_->EditBox ? form_->EditBox->Text : "-")
        << "' sliding " << Space.GameOverSliding;
  }
  void Hold(std::uint16_t key, bool down) {
    if (down) {
      platform::QueueKeyDown(key);
    } else {
      platform::QueueKeyUp(key);
    }
    platform::Application::Instance().ProcessMessages();
  }

  // The keyboard's keys the games below are played with.
  struct TGameKeys {
    std::uint16_t left = platform::VK_LEFT, right = platform::VK_RIGHT, up = platform::VK_UP,
                  fire = platform::VK_SPACE;
  } keys_;

  // A game from the main menu's start button: fire and weave, the quit panel with "no" back to
  // play, then "yes", the name typed and the result not sent. Returns its score.
  std::int32_t PlayAGame(const std::string& name, int rounds) {
    ClickButton(0);  // Новая игра
    EXPECT_EQ(Space.ScreenState, stLevelIntro);
    GameTicks(760);
    Hold(keys_.fire, true);
    for (int round = 0; round < rounds; ++round) {
      Hold(keys_.left, true);
      GameTicks(70 + 7 * round);
      Hold(keys_.left, false);
      Hold(keys_.right, true);
      GameTicks(90);
      Hold(keys_.right, false);
      Hold(keys_.up, true);
      GameTicks(13);
      Hold(keys_.up, false);
      if (round == 1) {
        // The panel's "no" resumes between two ticks, with space still held.
        Esc();
        GameTicks(1);
        WaitForButtons();
        GameTicks(17);
        ClickButton(0);
        EXPECT_EQ(Space.ScreenState, stPlaying);
      }
    }
    Hold(keys_.fire, false);
    if (Space.ScreenState == stPlaying) {
      Esc();
      GameTicks(1);
      WaitForButtons();
      ClickButton(1);  // Да
    }
    EXPECT_EQ(Space.ScreenState, stGameOver);
    const std::int32_t score = Space.Score;
    GameTicks(301);
    form_->EditBox->Text.clear();
    Type(name);
    PressKey(platform::VK_RETURN);
    GameTicks(1);
    WaitForButtons();
    ClickButton(1);  // do not send
    return score;
  }

  // Every change of score with the ship's place at that moment: the same game gives the same log.
  void LogScores() {
    log_.clear();
    Play.Observers.Score = [this](std::int32_t delta, const char* cause, std::int32_t) {
      std::ostringstream line;
      line << delta << ' ' << cause;
      if (Space.Player) line << " at " << Space.Player->X << ',' << Space.Player->Y;
      log_ += line.str() + '\n';
    };
  }
  std::string log_;

  // The runner's way: a fresh form in the main menu, no sound, the replay played to its end.
  std::int32_t RunnerScore(const std::string& path) {
    std::string error;
    const std::optional<TReplay> replay = LoadReplayFile(path, error);
    EXPECT_TRUE(replay) << error;
    if (!replay) return -1;
    FreshFormInMainMenu();
    LogScores();
    PlayReplay(*form_, *replay, {});
    return Space.Score;
  }
  // A new program's form standing in the main menu, without sound, as the runner makes it.
  void FreshFormInMainMenu() {
    form_.reset();
    platform::Application::Instance().Reset();
    form_ = ::FreshFormInMainMenu();
  }

  // The table's row of `name`, 0 when none.
  static int RowOf(const std::string& name) {
    for (int i = 1; i <= 10; ++i) {
      if (Space.HiScores[i].Name == name) return i;
    }
    return 0;
  }
};

TEST_F(ReplayRecorderTest, PlacedGamesKeepReplaysThatTheRunnerPlaysToTheSameScore) {
  // Two games in one session: the second starts where the first left the program. Each game's
  // replay is checked once it is saved (the second result may overwrite the first).
  struct TSaved {
    std::string File;
    std::int32_t Score;
    std::string Log;
  };
  std::vector<TSaved> saved;
  for (const auto& [name, rounds] : {std::pair{kAlpha, 6}, std::pair{kBeta, 8}}) {
    SCOPED_TRACE(rounds);
    RandSeed(static_cast<std::uint32_t>(rounds));
    LogScores();
    const std::int32_t score = PlayAGame(name, rounds);
    ASSERT_GT(score, 0) << "the game must score for the check to mean anything";
    ASSERT_EQ(Space.ScreenState, stHiScores);
    const auto replays = TableReplays();
    for (int i = 1; i <= 10; ++i) {
      const bool ours = Space.HiScores[i].Name == kAlpha || Space.HiScores[i].Name == kBeta;
      EXPECT_EQ(replays[i].empty(), !ours) << "row " << i;
    }
    const int row = RowOf(name);
    ASSERT_NE(row, 0);
    EXPECT_EQ(Space.HiScores[row].Points, std::to_string(score));
    const std::string copy = "game" + std::to_string(saved.size()) + ".txt";
    fs::copy_file(replays[row], copy);
    saved.push_back({copy, score, log_});
    MenuTicks(40);
    LeaveScreen(Space.ScreenState);
    EnterScreen(stMainMenu);
    MenuTicks(120);
  }
  for (const TSaved& game : saved) {
    EXPECT_EQ(RunnerScore(game.File), game.Score) << game.File;
    EXPECT_EQ(log_, game.Log) << game.File;
  }
}

TEST_F(ReplayRecorderTest, AGameWithReboundKeysPlaysBackTheSameWithTheDefaultOnes) {
  BindKey(Controls(), TAction::Left, 0, 'J');
  BindKey(Controls(), TAction::Right, 0, 'L');
  BindKey(Controls(), TAction::Up, 0, 'I');
  BindKey(Controls(), TAction::Fire, 0, 'K');
  BindKey(Controls(), TAction::Fire, 1, platform::VK_LEFT);  // the arrow fires here
  ApplyControls();
  keys_ = {'J', 'L', 'I', 'K'};
  RandSeed(6);
  LogScores();
  const std::int32_t score = PlayAGame(kGamma, 6);
  ASSERT_GT(score, 0);
  const std::string log = log_;
  const int row = RowOf(kGamma);
  ASSERT_NE(row, 0);
  fs::copy_file(TableReplays()[row], "rebound.txt");
  // The runner's fresh program has the default bindings.
  EXPECT_EQ(RunnerScore("rebound.txt"), score);
  EXPECT_EQ(log_, log);
  EXPECT_EQ(Controls(), DefaultControls());
}

// A busy machine runs ticks late, and the window hands the game everything that came in the
// meantime at once: the quit panel's "no" with keys or a focus change before or after it, all
// between the same two ticks. The live game and its replay must go on alike: here the Esc that
// went with the "no" opens the panel again at once, and the ship, still steered left, stays
// where it was until "yes" ends the game.
TEST_F(ReplayRecorderTest, ThePanelsNoAmongOtherEventsOfOneGapPlaysBackAsItWentLive) {
  enum class TGap { EscThenNo, NoThenEsc, NoThenFocusLost, NoThenEscHeld };
  for (const TGap gap :
       {TGap::EscThenNo, TGap::NoThenEsc, TGap::NoThenFocusLost, TGap::NoThenEscHeld}) {
    SCOPED_TRACE(static_cast<int>(gap));
    FreshFormInMainMenu();
    RandSeed(11);
    ClickButton(0);  // Новая игра
    GameTicks(760);
    ASSERT_EQ(Space.ScreenState, stPlaying);
    Hold(platform::VK_SPACE, true);
    Hold(platform::VK_LEFT, true);
    GameTicks(40);
    Esc();
    GameTicks(1);
    WaitForButtons();
    engine::TVornelButton* no = form_->Buttons[0];
    const int x = no->X + no->Width / 2, y = no->Y + no->Height / 2;
    const auto queueNo = [x, y] {
      platform::QueueMouseMove(x, y);
      platform::QueueMouseButton(platform::MouseButton::Left, true, x, y);
      platform::QueueMouseButton(platform::MouseButton::Left, false, x, y);
    };
    switch (gap) {
      case TGap::EscThenNo:
        platform::QueueKeyDown(platform::VK_ESCAPE);
        platform::QueueKeyUp(platform::VK_ESCAPE);
        queueNo();
        break;
      case TGap::NoThenEsc:
        queueNo();
        platform::QueueKeyDown(platform::VK_ESCAPE);
        platform::QueueKeyUp(platform::VK_ESCAPE);
        break;
      case TGap::NoThenFocusLost:
        queueNo();
        platform::QueueFocus(false);
        platform::QueueFocus(true);
        break;
      case TGap::NoThenEscHeld:
        queueNo();
        platform::QueueKeyDown(platform::VK_ESCAPE);
        platform::QueueKeyUp(platform::VK_ESCAPE);
        platform::QueueKeyDown(platform::VK_ESCAPE);
        break;
    }
    platform::Application::Instance().ProcessMessages();
    EXPECT_EQ(Space.ScreenState, stPlaying);
    GameTicks(1);
    EXPECT_EQ(Space.ScreenState, stInGameMenu) << "the Esc of the gap reopens the panel";
    GameTicks(30);
    WaitForButtons();
    ClickButton(1);  // Да
    ASSERT_EQ(Space.ScreenState, stGameOver);
    ASSERT_NE(Space.Player, nullptr);
    const std::int32_t score = Space.Score;
    const float shipX = Space.Player->X, shipY = Space.Player->Y;
    GameTicks(1);
    const std::optional<TReplay> replay = TakeRecordedGame();
    ASSERT_TRUE(replay);

    FreshFormInMainMenu();
    PlayReplay(*form_, *replay, {});
    EXPECT_EQ(Space.ScreenState, stInGameMenu) << "the replay ends under the panel";
    EXPECT_EQ(Space.Score, score);
    ASSERT_NE(Space.Player, nullptr);
    EXPECT_EQ(Space.Player->X, shipX);
    EXPECT_EQ(Space.Player->Y, shipY);
  }
}

TEST_F(ReplayRecorderTest, AResultBelowTheTableKeepsNoReplay) {
  for (int i = 1; i <= 10; ++i) Space.HiScores[i].Points = "999999";
  PlayAGame(kGamma, 1);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(ReplayFolder(), code)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("replay-")) << entry.path();
  }
}

// ---- playback from the table ----

class ReplayViewTest : public ReplayRecorderTest {
 protected:
  // The table with a replay at row 3 (name "Pilot", `points`) ending at `endTick`, shown.
  void ShowTableWith(const std::string& points, int endTick, const std::string& text = {}) {
    Space.HiScores[3].Name = "Pilot";
    Space.HiScores[3].Points = points;
    std::ostringstream replay;
    replay << "zvezdolom-replay 1\nseed 77\n0 down 32\n800 down 37\n900 up 37\nend " << endTick
           << '\n';
    ASSERT_TRUE(StoreTableReplay("Pilot", points, text.empty() ? replay.str() : text));
    LeaveScreen(stMainMenu);
    EnterScreen(stHiScores);
    MenuTicks(40);
  }
  void ClickRow(int row) { ClickAt(400, 180 + 23 * row + 10); }
  // Quads drawn right of the points column in each row's band, for one frame of the table.
  std::array<int, 11> MarksDrawn() {
    platform::HeadlessDevice()->ClearRecords();
    MenuTicks(1);
    std::array<int, 11> marks{};
    // The star field behind the table is drawn in small parts that may fall into any band.
    const auto starField = [](const platform::Texture* texture) {
      for (const char* name : {"more", "more1"}) {
        const engine::TImageListItem* item = Form1->VornelImageList1->Find(name);
        if (item && item->Texture.get() == texture) return true;
      }
      return false;
    };
    for (const platform::RecordedDraw& draw : platform::HeadlessDevice()->Draws()) {
      if (starField(draw.texture)) continue;
      const platform::Vertex& v = draw.vertices.front();
      if (v.x < 655 || v.x > 700) continue;
      for (int row = 1; row <= 10; ++row) {
        if (v.y >= 180 + 23 * row - 4 && v.y < 180 + 23 * row + 20) marks[row] += 1;
      }
    }
    return marks;
  }
};

TEST_F(ReplayViewTest, AMarkedRowPlaysItsReplayUntilEscBringsTheTableBack) {
  ShowTableWith("0", 1500);
  const std::array<int, 11> marks = MarksDrawn();
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(marks[row] > 0, row == 3) << "row " << row;

  ClickRow(5);  // no replay there
  EXPECT_EQ(Space.ScreenState, stHiScores);
  ClickRow(3);
  ASSERT_EQ(Space.ScreenState, stLevelIntro);
  ASSERT_TRUE(ViewingReplay());
  EXPECT_EQ(ReplayCaption(), "\xcf\xee\xe2\xf2\xee\xf0: Pilot \x97 0");
  // The viewer's own keys do not steer the recorded ship.
  GameTicks(810);
  ASSERT_EQ(Space.ScreenState, stPlaying);
  // Switching away from a replay being watched does not pause it.
  platform::QueueFocus(false);
  platform::QueueFocus(true);
  GameTicks(1);
  ASSERT_EQ(Space.ScreenState, stPlaying);
  EXPECT_TRUE(ViewingReplay());
  EXPECT_TRUE(Space.KeyHeld[platform::VK_SPACE]) << "the recorded fire key";
  EXPECT_TRUE(Space.KeyHeld[platform::VK_LEFT]);
  Hold(platform::VK_RIGHT, true);
  Hold(platform::VK_LEFT, false);
  EXPECT_FALSE(Space.KeyHeld[platform::VK_RIGHT]);
  EXPECT_TRUE(Space.KeyHeld[platform::VK_LEFT]);

  // Esc leaves on its release, which the table must not take as its own Esc as well.
  Hold(platform::VK_ESCAPE, true);
  GameTicks(1);
  EXPECT_TRUE(ViewingReplay());
  Hold(platform::VK_ESCAPE, false);
  GameTicks(1);
  EXPECT_EQ(Space.ScreenState, stHiScores);
  EXPECT_FALSE(ViewingReplay());
  MenuTicks(5);
  EXPECT_EQ(Space.ScreenState, stHiScores);
  EXPECT_FALSE(Space.KeyHeld[platform::VK_SPACE]) << "recorded keys do not outlive the replay";
  EXPECT_EQ(form_->VornelScreen1->Overlays.count("replay"), 0u);
  MenuTicks(40);
  EXPECT_EQ(MarksDrawn()[3] > 0, true);
  // And a game started afterwards is the player's own again.
  Esc();
  MenuTicks(300);
  ASSERT_EQ(Space.ScreenState, stMainMenu);
  ClickButton(0);
  GameTicks(760);
  Hold(platform::VK_RIGHT, false);
  Hold(platform::VK_SPACE, true);
  EXPECT_TRUE(Space.KeyHeld[platform::VK_SPACE]);
}

TEST_F(ReplayViewTest, TheEndSaysWhetherTheRecordedScoreCameOutAgain) {
  struct {
    const char* points;
    bool same;
  } cases[] = {{"0", true}, {"5000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    ShowTableWith(c.points, 900);
    ClickRow(3);
    ASSERT_TRUE(ViewingReplay());
    GameTicks(899);
    EXPECT_EQ(ReplayVerdict(), "");
    GameTicks(1);
    const std::string verdict = ReplayVerdict();
    EXPECT_EQ(verdict.starts_with("\xcf\xee\xe2\xf2\xee\xf0 \xed\xe5 \xf1\xee\xe2\xef"), !c.same)
        << verdict;  // "Повтор не совп…"
    // "записано 5000, в повторе 0"
    EXPECT_NE(verdict.find(std::string("\xe7\xe0\xef\xe8\xf1\xe0\xed\xee ") + c.points +
                           ", \xe2 \xef\xee\xe2\xf2\xee\xf0\xe5 0"),
              std::string::npos)
        << verdict;
    // The game stands still under the verdict until Esc.
    const auto places = [this] {
      std::vector<std::pair<float, float>> all;
      for (int i = 0; i < form_->VornelSprite1->SpriteCount(); ++i) {
        all.emplace_back(form_->VornelSprite1->GetSprite(i)->X,
                         form_->VornelSprite1->GetSprite(i)->Y);
      }
      return all;
    };
    const auto before = places();
    GameTicks(50);
    EXPECT_EQ(places(), before);
    EXPECT_EQ(Space.ScreenState, stPlaying);
    Esc();
    GameTicks(1);
    ASSERT_EQ(Space.ScreenState, stHiScores);
  }
}

TEST_F(ReplayViewTest, AGameQuitThroughThePanelEndsOnTheFieldWithoutThePanel) {
  ShowTableWith("0", 900,
                "zvezdolom-replay 1\nseed 77\n0 down 32\n850 down 27\n851 up 27\nend 900\n");
  ClickRow(3);
  ASSERT_TRUE(ViewingReplay());
  GameTicks(870);
  ASSERT_EQ(Space.ScreenState, stInGameMenu) << "the recorded Esc opened the quit panel";
  GameTicks(30);
  ASSERT_FALSE(ReplayVerdict().empty());
  EXPECT_EQ(Space.ScreenState, stPlaying);
  EXPECT_EQ(form_->MenuScreen, nullptr);
  for (int i = 0; i < form_->VornelSprite1->SpriteCount(); ++i) {
    EXPECT_NE(form_->VornelSprite1->GetSprite(i)->Name, "menuexitgame");
  }
  GameTicks(10);
  EXPECT_EQ(Space.ScreenState, stPlaying) << "the still frame stays";
  Esc();
  GameTicks(1);
  EXPECT_EQ(Space.ScreenState, stHiScores);
}

TEST_F(ReplayViewTest, ADamagedReplayFileIsIgnoredAndTheTableStays) {
  ShowTableWith("0", 900, "zvezdolom-replay 1\nseed 5\n10 down 32\n5 up 32\nend 20\n");
  EXPECT_GT(MarksDrawn()[3], 0);
  testing::internal::CaptureStderr();
  ClickRow(3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Space.ScreenState, stHiScores);
  EXPECT_FALSE(ViewingReplay());
  EXPECT_NE(err.find("out of order"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(MarksDrawn()[3], 0) << "the mark goes";
  MenuTicks(10);
  EXPECT_EQ(Space.ScreenState, stHiScores);
}

}  // namespace
