// A finished game's result through the real form: placed in the table it goes to Config.cfg at
// once and outlives the process, the rows below it move down, and the replays follow the table
// that Config.cfg holds, whatever the player did to the table since.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "game/replay/ReplayRecorder.h"
#include "platform/App.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "publisher/Online.h"
#include "shell/Config.h"
#include "shell/HiScores.h"
#include "shell/ReplayIndex.h"
#include "shell/ResultSends.h"
#include "shell/ShellState.h"
#include "support/FormFixture.h"
#include "support/LoopbackHttp.h"
#include "text/TextCodec.h"
#include "text/Texts.h"

namespace {

namespace fs = std::filesystem;

// "Зуфа", the default table's name, and the players' names (letters the name box takes), in
// Windows-1251.
const std::string kDefaultName = "\xc7\xf3\xf4\xe0";
const std::string kTerm = "\xd2\xc5\xd0\xcc";  // ТЕРМ
const std::string kA = "\xc0";                 // А
const std::string kLow = "\xcd\xc8\xc7";       // НИЗ
const std::string kTop = "\xc2\xc5\xd0\xd5";   // ВЕРХ
const std::string kMid = "\xd1\xd0\xc5\xc4";   // СРЕД
const std::string kOne = "\xd0\xc0\xc7";       // РАЗ
const std::string kTwo = "\xc4\xc2\xc0";       // ДВА

class ResultKeepingTest : public testsupport::FormFixture {
 public:
  void TestBody() override {}

 protected:
  void WaitForButtons() {
    for (int tick = 0; tick < 40 && !form_->Buttons[0]->Visible; ++tick) GameTicks(1);
    ASSERT_TRUE(form_->Buttons[0]->Visible);
  }
  // From the main menu: a new game given up at once with `score`, the name typed, and "Нет" to
  // sending. Ends on the table (placed) or the main menu.
  void PlayAndPlace(int score, const std::string& name) {
    GiveUpWith(score);
    if (HasFatalFailure()) return;
    // Enter first: it waits for the name, which takes it on the next tick.
    form_->EditBox->Text.clear();
    PressKey(platform::VK_RETURN);
    GameTicks(1);
    Type(name);
    GameTicks(1);
    ASSERT_FALSE(Space.NameEntryActive);
    ASSERT_EQ(Space.PlayerName, name);
    WaitForButtons();
    ClickButton(1);  // Нет: do not send
  }
  // From the table back to the main menu.
  void TableToMenu() {
    ASSERT_EQ(Space.ScreenState, stHiScores);
    Esc();
    MenuTicks(1);
    ASSERT_EQ(Space.ScreenState, stMainMenu);
  }
  // The table a new start would show, with the rows that have a replay, e.g. "1 3 ".
  static std::string RowsWithReplays() {
    std::string rows;
    const auto replays = TableReplays();
    for (int i = 1; i <= 10; ++i) {
      if (!replays[i].empty()) rows += std::to_string(i) + " ";
    }
    return rows;
  }
  // What a new start would read from Config.cfg: its table, and the rows of that table that
  // have a replay. The running game's state is left as it was.
  struct Restarted {
    std::array<THiScoreEntry, 11> table;
    std::string rowsWithReplays;
  };
  static Restarted Restart() {
    const TSharedState running = Space;
    ResetSharedState();
    ResetHiScores();
    LoadConfig(nullptr);
    Restarted restarted{Space.HiScores, RowsWithReplays()};
    Space = running;
    return restarted;
  }
  static std::size_t ReplayFiles() {
    std::size_t count = 0;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(ReplayFolder(), code)) {
      count += entry.path().filename().string().starts_with("replay-");
    }
    return count;
  }

 public:
  // Where the game stands when the system ends it.
  enum class Stage { Placed, TypingTheName, AskedToSend };
  // The game's process from a finished game on: a termination signal at `stage`, the message
  // loop and the end of the run. Its exit code.
  int FinishThenTerminate(const fs::path& folder, Stage stage) {
    // The fixture's own folder is not wanted: the parent looks into `folder`.
    const fs::path own = dir_.Path();
    fs::current_path(folder);
    fs::remove(own);
    SetUp();
    if (HasFailure()) return 10;
    if (stage == Stage::Placed) {
      PlayAndPlace(3000, kTerm);
      if (HasFailure() || Space.ScreenState != stHiScores) return 11;
    } else {
      GiveUpWith(3000);
      if (HasFailure()) return 12;
      // Half the name typed; the other stage takes it with Enter and stands at the question.
      form_->EditBox->Text.clear();
      Type(stage == Stage::TypingTheName ? kTerm.substr(0, 2) : kTerm);
      GameTicks(1);
      if (stage == Stage::AskedToSend) {
        PressKey(platform::VK_RETURN);
        GameTicks(1);
        if (Space.NameEntryActive) return 13;
      }
      if (Space.ScreenState != stGameOver) return 14;
    }
    platform::CatchTerminationSignals();
    ::raise(SIGTERM);
    platform::Application::Instance().Run();
    return EndRun(*form_);
  }

 protected:
  // From the main menu: a new game given up at once with `score`, standing at the name box.
  void GiveUpWith(int score) {
    MenuTicks(300);
    ClickButton(0);  // Новая игра
    ASSERT_EQ(Space.ScreenState, stLevelIntro);
    GameTicks(751);
    Space.Score = score;
    Esc();
    GameTicks(1);
    WaitForButtons();
    ClickButton(1);  // Да: give up
    ASSERT_EQ(Space.ScreenState, stGameOver);
    GameTicks(300);
    ASSERT_TRUE(Space.NameEntryActive);
  }
};

// The system ends the game once it is over: placed and answered, while the name is typed, and
// at the send question. Every time the result is in the table a new start reads, with its
// replay, under the name typed so far.
TEST(ResultKeepingProcessTest, AFinishedResultSurvivesATermSignalAndARestart) {
  struct Case {
    ResultKeepingTest::Stage stage;
    std::string name;
  };
  const Case cases[] = {{ResultKeepingTest::Stage::Placed, kTerm},
                        {ResultKeepingTest::Stage::TypingTheName, kTerm.substr(0, 2)},
                        {ResultKeepingTest::Stage::AskedToSend, kTerm}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    testsupport::TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
      ResultKeepingTest game;
      ::_exit(game.FinishThenTerminate(dir.Path(), c.stage));
    }
    ASSERT_GT(child, 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the game did not end after the signal";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no form, 11: not placed, 12-14: not at game over";

    // A new start finds the result in its row, with its replay.
    ResetSharedState();
    ResetHiScores();
    LoadConfig(nullptr);
    EXPECT_EQ(Space.HiScores[1].Name, c.name);
    EXPECT_EQ(Space.HiScores[1].Points, "3000");
    EXPECT_EQ(Space.HiScores[2].Points, "1000");
    const std::string replay = TableReplays()[1];
    ASSERT_FALSE(replay.empty());
    std::ifstream in(replay);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("# entry 3000 "), std::string::npos);
    ResetSharedState();
  }
}

// The send question after the name: Enter answers "Да" at once (the frame stands there), Esc
// (a pad's B or Start) answers "Нет"; either way the result is placed.
TEST_F(ResultKeepingTest, TheSendQuestionTakesEnterAsYesAndEscAsNo) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Esc");
    GiveUpWith(3000);
    ASSERT_FALSE(HasFatalFailure());
    form_->EditBox->Text.clear();
    Type(kTerm);
    PressKey(platform::VK_RETURN);
    GameTicks(1);
    ASSERT_FALSE(Space.NameEntryActive);
    WaitForButtons();
    PressKey(enter ? platform::VK_RETURN : platform::VK_ESCAPE);
    GameTicks(1);
    EXPECT_EQ(Space.ScreenState, stHiScores);
    EXPECT_EQ(Space.HiScores[1].Name, kTerm);
    publisher::WaitOnline();
    EXPECT_EQ(publisher::PollOnline().has_value(), enter) << "sent only on Enter";
    TableToMenu();
  }
}

TEST_F(ResultKeepingTest, TheRowsBelowMoveDownAndConfigIsWrittenAtOnce) {
  PlayAndPlace(950, kA);
  ASSERT_EQ(Space.ScreenState, stHiScores);
  // The table shown after the game marks the new row, on this visit only.
  EXPECT_EQ(Shell().Run.FreshRow, 2);
  TableToMenu();
  EXPECT_EQ(Shell().Run.FreshRow, 0);
  // Written before anything else happens (leaving the table saves nothing): a new start sees it.
  const Restarted restarted = Restart();
  const char* const after950[] = {"1000", "950", "900", "800", "700",
                                  "600",  "500", "400", "300", "200"};
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(restarted.table[i].Points, after950[i - 1]) << i;
  EXPECT_EQ(restarted.table[2].Name, kA);
  EXPECT_EQ(restarted.table[3].Name, kDefaultName);
  EXPECT_EQ(restarted.rowsWithReplays, "2 ");
}

TEST_F(ResultKeepingTest, ARowPushedOutLosesItsReplayOnceTheTableWithoutItIsSaved) {
  PlayAndPlace(250, kLow);  // row 9 of the default table
  TableToMenu();
  PlayAndPlace(5000, kTop);
  TableToMenu();
  EXPECT_EQ(Restart().rowsWithReplays, "1 10 ") << "Low moved down from 9 to 10 with its replay";
  EXPECT_EQ(ReplayFiles(), 2u);

  // A result that pushes Low out of the saved table takes its replay with it.
  PlayAndPlace(4000, kMid);
  const Restarted restarted = Restart();
  EXPECT_EQ(restarted.table[10].Points, "300");
  EXPECT_EQ(restarted.rowsWithReplays, "1 2 ");
  EXPECT_EQ(ReplayFiles(), 2u);
}

TEST_F(ResultKeepingTest, ClearingAndLeavingWithoutSavingKeepsEveryReplayOfTheSavedRows) {
  PlayAndPlace(5000, kOne);
  TableToMenu();
  PlayAndPlace(700, kTwo);
  ASSERT_EQ(Space.ScreenState, stHiScores);
  MenuTicks(200);
  ClickButton(0);  // Очистить
  ASSERT_EQ(Space.ScreenState, stClearHiScores);
  MenuTicks(60);
  ClickButton(0);  // Да
  ASSERT_EQ(Space.ScreenState, stHiScores);
  EXPECT_EQ(Space.HiScores[1].Name, kDefaultName) << "the table shown is cleared";
  EXPECT_EQ(ReplayFiles(), 2u) << "Config.cfg still holds both rows";

  // Esc to the menu, Esc to the exit question, "Да": the game ends without saving.
  TableToMenu();
  MenuTicks(60);
  Esc();
  MenuTicks(1);
  ASSERT_EQ(Space.ScreenState, stExitConfirm);
  MenuTicks(60);
  ClickButton(0);  // Да
  ASSERT_EQ(Space.ScreenState, stExitScreen);
  const Restarted restarted = Restart();
  EXPECT_EQ(restarted.table[1].Name, kOne);
  EXPECT_EQ(restarted.rowsWithReplays, "1 5 ");

  // Cleared and saved, the replays go.
  ResetHiScores();
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(ReplayFiles(), 0u);
}

// A result that did not go (declined, or the service down) is sent later from its row, with
// the replay the row keeps, exactly once; a result that went, at the game over or from its row,
// no longer offers a send, and a new start knows it.
TEST_F(ResultKeepingTest, AResultNotSentIsSentOnceFromItsRow) {
  testsupport::ForgetProxies();
  enum class Way { DeclinedThenRow, DeclinedThenRowByKeys, SentAtGameOver, RowWithoutService };
  struct Case {
    const char* what;
    Way way;
    bool goes;  // the result reaches the service
  };
  const Case cases[] = {
      {"declined, then sent by a click on its row's mark", Way::DeclinedThenRow, true},
      {"declined, then sent by Enter on its row's mark", Way::DeclinedThenRowByKeys, true},
      {"sent at the game over", Way::SentAtGameOver, true},
      {"declined, then the row's send fails: the row still offers it", Way::RowWithoutService,
       false},
  };
  int score = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LoopbackHttpServer server;
    server.Set("", {200, "OK|Zarkovex|1.0|0|tok9|"});
    std::ofstream("online.ini") << (c.way == Way::RowWithoutService
                                        ? std::string("ServiceUrl=http://127.0.0.1:1/\n")
                                        : "ServiceUrl=http://127.0.0.1:" +
                                              std::to_string(server.Port()) + "/\n");
    score += 100;  // each result takes row 1
    GiveUpWith(score);
    ASSERT_FALSE(HasFatalFailure());
    form_->EditBox->Text.clear();
    Type(kTerm);
    PressKey(platform::VK_RETURN);
    GameTicks(1);
    WaitForButtons();
    platform::ClearShownMessages();
    ClickButton(c.way == Way::SentAtGameOver ? 0 : 1);  // Да or Нет
    ASSERT_EQ(Space.ScreenState, stHiScores);
    const std::string replay = LastRecordedGameText();
    MenuTicks(30);
    if (c.way != Way::SentAtGameOver) {
      EXPECT_TRUE(server.Requests().empty()) << "declined: nothing sent yet";
      ASSERT_TRUE(RowOffersSend(1));
      if (c.way == Way::DeclinedThenRowByKeys) {
        // From "Назад" up through the rows to row 1's mark, the leftmost widget of its row.
        for (int step = 0; step < 12; ++step) PressKey(platform::VK_UP);
        PressKey(platform::VK_LEFT);
        PressKey(platform::VK_RETURN);
      } else {
        ClickAt(238, 214);  // row 1's mark
      }
    }
    publisher::WaitOnline();
    MenuTicks(2);
    const std::vector<std::string> requests = server.Requests();
    std::size_t results = 0, uploads = 0;
    for (std::size_t k = 0; k < requests.size(); ++k) {
      results += requests[k].starts_with("GET /cgi/version.pl?hs&");
      if (requests[k].starts_with("POST /cgi/version.pl?replay&")) {
        ++uploads;
        EXPECT_EQ(server.Bodies()[k], replay) << "the upload of the game over";
      }
    }
    const std::string sent =
        "GET /cgi/version.pl?hs&prg=Zarkovex&inf=" +
        EncodeText(publisher::ResultMessage(kTerm, score, "tok9", Space.AddInfo)) + " HTTP/1.1";
    if (c.goes) {
      EXPECT_EQ(results, 1u);
      EXPECT_EQ(uploads, 1u);
      EXPECT_NE(std::find(requests.begin(), requests.end(), sent), requests.end());
      ASSERT_FALSE(platform::ShownMessages().empty());
      EXPECT_EQ(platform::ShownMessages().back().text, text::Text(text::TText::ResultSent));
    } else {
      EXPECT_EQ(results, 0u);
      ASSERT_FALSE(platform::ShownMessages().empty());
      EXPECT_EQ(platform::ShownMessages().back().text, text::Text(text::TText::CantConnect));
    }
    EXPECT_EQ(RowOffersSend(1), !c.goes);

    // The mark's place sends nothing more; a new start and a new visit know what went.
    ClickAt(238, 214);
    publisher::WaitOnline();
    MenuTicks(2);
    EXPECT_EQ(server.Requests().size(), requests.size()) << "once";
    const TSharedState running = Space;
    ResetSharedState();
    ResetHiScores();
    LoadConfig(nullptr);
    EXPECT_EQ(Space.HiScores[1].Points, std::to_string(score));
    EXPECT_EQ(RowOffersSend(1), !c.goes) << "after a restart";
    Space = running;
    TableToMenu();
  }
}

}  // namespace
