// The world's top ten: the listing's reader, and the high-score screen's world table on the real
// form against a small HTTP server on 127.0.0.1: rows shown, a row's replay watched, failures
// told and the menus running while the service holds its answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "game/replay/ReplayViewer.h"
#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "publisher/Online.h"
#include "publisher/WorldTable.h"
#include "support/FormFixture.h"
#include "support/LoopbackHttp.h"

namespace {

TEST(WorldTopListing, Cases) {
  struct Case {
    const char* name;
    std::string reply;
    int rows;  // -1: refused
  };
  const std::string ten = [] {
    std::string text = "OK\n";
    for (int i = 1; i <= 10; ++i)
      text += std::to_string(i) + "|P" + std::to_string(i) + "|9|" + std::to_string(i) + "\n";
    return text;
  }();
  const Case cases[] = {
      {"empty table", "OK\n", 0},
      {"one row, CRLF", "OK\r\n1|%C7%F3%F4%E0|5000|17\r\n", 1},
      {"ten rows", ten, 10},
      {"eleven rows", ten + "11|X|1|11\n", -1},
      {"no OK", "1|A|5|1\n", -1},
      {"an HTML page", "<html>OK</html>\n", -1},
      {"nothing", "", -1},
      {"place out of order", "OK\n2|A|5|1\n", -1},
      {"three fields", "OK\n1|A|5\n", -1},
      {"score not a number", "OK\n1|A|5e3|1\n", -1},
      {"score beyond the game's", "OK\n1|A|9999999999|1\n", -1},
      {"bad escape", "OK\n1|%G0|5|1\n", -1},
      {"cut escape", "OK\n1|A%4|5|1\n", -1},
      {"control byte in the name", "OK\n1|A%1B|5|1\n", -1},
      {"replay not a number", "OK\n1|A|5|-3\n", -1},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto rows = publisher::ParseWorldTop(c.reply, error);
    EXPECT_EQ(rows ? static_cast<int>(rows->size()) : -1, c.rows) << c.name << ": " << error;
    EXPECT_EQ(rows.has_value(), error.empty()) << c.name;
  }
  std::string error;
  const auto one = publisher::ParseWorldTop("OK\n1|%C7%F3%F4%E0|05000|17\n", error);
  ASSERT_TRUE(one);
  EXPECT_EQ((*one)[0].Name, "\xc7\xf3\xf4\xe0");
  EXPECT_EQ((*one)[0].Points, "5000");
  EXPECT_EQ((*one)[0].ReplayId, 17);
  EXPECT_EQ(publisher::WorldTopUrl("http://127.0.0.1:8/zv/"),
            "http://127.0.0.1:8/zv/cgi/version.pl?prg=Zarkovex&top&type=0&format=txt");
  EXPECT_EQ(publisher::WorldReplayUrl("http://h", 42),
            "http://h/cgi/version.pl?prg=Zarkovex&watch=42");
}

// Two rows; the first one's replay is a short real game, the second's is damaged.
const std::string kListing = "OK\n1|%CF%E8%EB%EE%F2|1500|7\n2|Ace|900|8\n";
const std::string kReplay = "zvezdolom-replay 1\nrules 1\nseed 77\n0 down 32\nend 2000\n";

class WorldTableTest : public testsupport::FormFixture {
 protected:
  void SetUp() override {
    testsupport::ForgetProxies();
    FormFixture::SetUp();
    server_.Set("&top", {200, kListing});
    server_.Set("watch=7", {200, kReplay});
    server_.Set("watch=8", {200, "zvezdolom-replay 1\nseed x\n"});
  }
  void TearDown() override {
    server_.Release();
    publisher::ShutdownWorldTable();
    platform::ClearShownMessages();
    FormFixture::TearDown();
  }
  void ShowTable(bool service) {
    if (service) std::ofstream("online.ini") << "ServiceUrl=" << server_.Url() << "\n";
    ClickButton(2);  // Рекорды
    ASSERT_EQ(Space.ScreenState, stHiScores);
    MenuTicks(40);
  }
  void ClickToggle() { ClickAt(400, 443); }
  void ClickRow(int row) { ClickAt(400, 180 + 23 * row + 10); }
  // Menu ticks until the worker's answer has been taken (the screen polls it every tick).
  void AwaitWorld() {
    for (int i = 0; i < 500 && publisher::WorldTableBusy(); ++i) {
      MenuTicks(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MenuTicks(2);
  }
  int Shown() { return static_cast<int>(platform::ShownMessages().size()); }

  testsupport::LoopbackHttpServer server_;
};

TEST_F(WorldTableTest, TheWorldsRowsAreShownAndARowsReplayPlays) {
  ShowTable(true);
  ClickToggle();
  AwaitWorld();
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_NE(server_.Requests()[0].find("GET /cgi/version.pl?prg=Zarkovex&top&type=0&format=txt "),
            std::string::npos);
  MenuTicks(30);
  ClickRow(3);  // no world row there
  AwaitWorld();
  EXPECT_EQ(server_.Requests().size(), 1u);
  ClickRow(1);
  AwaitWorld();
  ASSERT_EQ(server_.Requests().size(), 2u);
  EXPECT_NE(server_.Requests()[1].find("watch=7 "), std::string::npos);
  ASSERT_TRUE(ViewingReplay());
  EXPECT_EQ(ReplayCaption(), "\xcf\xee\xe2\xf2\xee\xf0: \xcf\xe8\xeb\xee\xf2 \x97 1500");
  EXPECT_EQ(Shown(), 0);
  GameTicks(5);
  platform::QueueKeyDown(platform::VK_ESCAPE);
  platform::QueueKeyUp(platform::VK_ESCAPE);
  platform::Application::Instance().ProcessMessages();
  GameTicks(1);
  EXPECT_EQ(Space.ScreenState, stHiScores);
  EXPECT_FALSE(ViewingReplay());
  // Back on the table the world's rows are still there: row 2 asks for its replay at once.
  MenuTicks(30);
  ClickRow(2);
  AwaitWorld();
  EXPECT_EQ(server_.Requests().size(), 3u);
  EXPECT_FALSE(ViewingReplay()) << "a damaged replay is refused by the game's reader";
  EXPECT_EQ(Space.ScreenState, stHiScores);
  ASSERT_EQ(Shown(), 1);
  EXPECT_EQ(platform::ShownMessages()[0].text,
            platform::Utf8ToCp1251("Не удалось связаться с сервером!"));
}

TEST_F(WorldTableTest, FailuresAreToldAndTheMenusNeverWait) {
  struct Case {
    const char* name;
    std::string key;
    testsupport::LoopbackHttpServer::Route route;
    bool onRow;  // the failure is the row's replay, not the listing
  };
  const Case cases[] = {
      {"listing 500", "&top", {500, "error\n"}, false},
      {"listing not a listing", "&top", {200, "<html>OK</html>"}, false},
      {"replay gone", "watch=7", {404, "no such replay\n"}, true},
      {"replay longer than the bound",
       "watch=7",
       {200, kReplay + std::string(publisher::kWorldReplayMaxBytes, '#')},
       true},
      {"replay of other rules",
       "watch=7",
       {200, "zvezdolom-replay 1\nrules 99\nseed 1\nend 9\n"},
       true},
  };
  ShowTable(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ClearShownMessages();
    server_.Set("&top", {200, kListing});
    server_.Set("watch=7", {200, kReplay});
    server_.Set(c.key, c.route);
    // Off (when a case left it on) and on again fetches the listing afresh.
    if (publisher::TheWorldView().Shown) ClickToggle();
    ClickToggle();
    AwaitWorld();
    if (c.onRow) {
      ASSERT_EQ(Shown(), 0);
      ClickRow(1);
      AwaitWorld();
    }
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(ViewingReplay());
    EXPECT_EQ(Space.ScreenState, stHiScores);
  }

  // A service holding its answer: the screen keeps running, Esc still leaves.
  platform::ClearShownMessages();
  server_.Set("&top", {200, kListing, true});
  if (publisher::TheWorldView().Shown) ClickToggle();
  ClickToggle();
  ASSERT_TRUE(publisher::WorldTableBusy());
  // The ticks run while the answer is held: nothing of the menus waits for it.
  MenuTicks(100);
  EXPECT_TRUE(publisher::WorldTableBusy());
  Esc();
  MenuTicks(2);
  EXPECT_EQ(Space.ScreenState, stMainMenu);
  server_.Release();
  EXPECT_EQ(Shown(), 0);
}

TEST_F(WorldTableTest, WithoutAServiceTheToggleSaysSoAndAsksNobody) {
  ShowTable(false);
  ClickToggle();
  MenuTicks(5);
  EXPECT_FALSE(publisher::WorldTableBusy());
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(Shown(), 0);
  ClickRow(1);
  MenuTicks(5);
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(Space.ScreenState, stHiScores);
}

}  // namespace
