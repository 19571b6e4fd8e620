// The world table's periods on the high-score screen: all time, this week and today, chosen by
// mouse, keys or pad, each asked of a small HTTP server on 127.0.0.1 with its own request; a
// period chosen while another's listing is on its way, an empty period and a failing one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessageBox.h"
#include "publisher/Online.h"
#include "publisher/WorldTable.h"
#include "support/FocusWalk.h"
#include "support/FormFixture.h"
#include "support/LoopbackHttp.h"

namespace {

using publisher::TWorldPeriod;

TEST(WorldPeriodUrl, AllTimeAsksAsBeforeAndAPeriodNamesItsTable) {
  const struct {
    TWorldPeriod period;
    const char* url;
  } cases[] = {
      {TWorldPeriod::AllTime, "http://h/cgi/version.pl?prg=Zarkovex&top&type=0&format=txt"},
      {TWorldPeriod::Week, "http://h/cgi/version.pl?prg=Zarkovex&top&type=0&table=week&format=txt"},
      {TWorldPeriod::Today,
       "http://h/cgi/version.pl?prg=Zarkovex&top&type=0&table=today&format=txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(publisher::WorldTopUrl("http://h/", c.period), c.url);
}

// Answers each request by the table name its request line holds ("table=week", "table=today",
// else all time); all-time answers can be held back to stand for a slow service.
class PeriodServer {
 public:
  struct Answer {
    int status = 200;
    std::string body = "OK\n";
  };
  PeriodServer() {
    for (const TWorldPeriod period : publisher::kWorldPeriods) Route(period);
  }
  std::string Url() const { return http_.Url(); }
  void Set(TWorldPeriod period, Answer answer) {
    answers_[static_cast<std::size_t>(period)] = std::move(answer);
    Route(period);
  }
  void HoldAllTime(bool hold) {
    hold_ = hold;
    if (hold) {
      Route(TWorldPeriod::AllTime);
    } else {
      http_.Release();
    }
  }
  // The table each request asked for, in order.
  std::vector<TWorldPeriod> Asked() {
    std::vector<TWorldPeriod> asked;
    for (const std::string& line : http_.Requests()) asked.push_back(PeriodOf(line));
    return asked;
  }

 private:
  static TWorldPeriod PeriodOf(const std::string& line) {
    return line.find("table=week") != std::string::npos    ? TWorldPeriod::Week
           : line.find("table=today") != std::string::npos ? TWorldPeriod::Today
                                                           : TWorldPeriod::AllTime;
  }
  void Route(TWorldPeriod period) {
    const Answer& answer = answers_[static_cast<std::size_t>(period)];
    const char* key = period == TWorldPeriod::Week    ? "table=week"
                      : period == TWorldPeriod::Today ? "table=today"
                                                      : "";
    http_.Set(key, {answer.status, answer.body, period == TWorldPeriod::AllTime && hold_});
  }

  testsupport::LoopbackHttpServer http_;
  bool hold_ = false;
  Answer answers_[3];
};

class WorldPeriodTest : public testsupport::FormFixture {
 protected:
  void SetUp() override {
    testsupport::ForgetProxies();
    FormFixture::SetUp();
    server_.Set(TWorldPeriod::AllTime, {200, "OK\n1|Old|900|1\n2|Ace|500|2\n3|New|100|3\n"});
    server_.Set(TWorldPeriod::Week, {200, "OK\n1|Ace|500|2\n2|New|100|3\n"});
    server_.Set(TWorldPeriod::Today, {200, "OK\n"});
    std::ofstream("online.ini") << "ServiceUrl=" << server_.Url() << "\n";
    ClickButton(2);  // Рекорды
    ASSERT_EQ(Space.ScreenState, stHiScores);
    MenuTicks(40);
  }
  void TearDown() override {
    server_.HoldAllTime(false);
    publisher::ShutdownWorldTable();
    platform::ClearShownMessages();
    FormFixture::TearDown();
  }
  void ClickToggle() { ClickAt(400, 443); }
  // A click on a period's word; where the words would be when they are hidden.
  void ClickPeriod(TWorldPeriod period) {
    const engine::TVornelGUIComponent* widget = PeriodWidget(period);
    if (widget) {
      ClickAt(widget->X + widget->Width / 2, widget->Y + widget->Height / 2);
    } else {
      ClickAt(400 + 100 * static_cast<int>(period), 140);
    }
  }
  // Menu ticks until every fetch wanted has been made and its answer taken.
  void AwaitWorld() {
    const publisher::WorldView& view = publisher::TheWorldView();
    for (int i = 0; i < 500 && (publisher::WorldTableBusy() || view.Asked || view.Loading); ++i) {
      MenuTicks(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MenuTicks(2);
  }
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (const publisher::WorldRow& row : publisher::TheWorldView().Rows) names.push_back(row.Name);
    return names;
  }
  // The invisible widget over a period's word: the periods are the visible widgets on the
  // caption's line, from left to right.
  engine::TVornelGUIComponent* PeriodWidget(TWorldPeriod period) {
    std::vector<engine::TVornelGUIComponent*> line;
    for (auto& page : form_->VornelGUI1->Lists) {
      for (auto& widget : page->Items) {
        if (widget->Visible && widget->Y < 140 && widget->Y + widget->Height > 140) {
          line.push_back(widget.get());
        }
      }
    }
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->X < b->X; });
    const auto index = static_cast<std::size_t>(period);
    return index < line.size() ? line[index] : nullptr;
  }
  int Shown() { return static_cast<int>(platform::ShownMessages().size()); }

  PeriodServer server_;
};

TEST_F(WorldPeriodTest, EachPeriodIsAskedForAndShownAnEmptyOneIsNoFailure) {
  ClickPeriod(TWorldPeriod::Week);  // nothing to choose until the world is shown
  MenuTicks(5);
  EXPECT_TRUE(server_.Asked().empty());
  ClickToggle();
  AwaitWorld();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Old", "Ace", "New"}));
  const struct {
    TWorldPeriod period;
    std::vector<std::string> names;
  } cases[] = {
      {TWorldPeriod::Week, {"Ace", "New"}},
      {TWorldPeriod::Today, {}},
      {TWorldPeriod::AllTime, {"Old", "Ace", "New"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.period));
    ClickPeriod(c.period);
    AwaitWorld();
    ASSERT_EQ(server_.Asked().back(), c.period);
    EXPECT_EQ(publisher::TheWorldView().Period, c.period);
    EXPECT_EQ(RowNames(), c.names);
    EXPECT_TRUE(publisher::TheWorldView().Shown);
    EXPECT_FALSE(publisher::TheWorldView().Failed);
  }
  EXPECT_EQ(server_.Asked().size(), 4u);
  EXPECT_EQ(Shown(), 0);
  // The period stays chosen when the world is hidden and shown again, and across visits.
  ClickPeriod(TWorldPeriod::Week);
  AwaitWorld();
  ClickToggle();
  ClickToggle();
  AwaitWorld();
  EXPECT_EQ(server_.Asked().back(), TWorldPeriod::Week);
  Esc();
  MenuTicks(40);
  ClickButton(2);
  MenuTicks(40);
  EXPECT_EQ(publisher::TheWorldView().Period, TWorldPeriod::Week);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Ace", "New"}));
}

TEST_F(WorldPeriodTest, APeriodChosenWhileAnotherIsOnItsWayIsTheOneShown) {
  server_.HoldAllTime(true);
  ClickToggle();
  MenuTicks(5);
  ASSERT_TRUE(publisher::WorldTableBusy());
  ClickPeriod(TWorldPeriod::Today);
  ClickPeriod(TWorldPeriod::Week);
  // The menus run on while the first answer is held.
  MenuTicks(50);
  server_.HoldAllTime(false);
  AwaitWorld();
  EXPECT_EQ(server_.Asked(),
            (std::vector<TWorldPeriod>{TWorldPeriod::AllTime, TWorldPeriod::Week}));
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Ace", "New"}));
}

TEST_F(WorldPeriodTest, AFailingPeriodIsToldAndChosenAgainIsAskedAgain) {
  ClickToggle();
  AwaitWorld();
  server_.Set(TWorldPeriod::Week, {500, "error\n"});
  ClickPeriod(TWorldPeriod::Week);
  AwaitWorld();
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(publisher::TheWorldView().Shown) << "the periods stay to choose from";
  EXPECT_TRUE(publisher::TheWorldView().Failed);
  EXPECT_TRUE(RowNames().empty());
  server_.Set(TWorldPeriod::Week, {200, "OK\n1|Back|7|9\n"});
  ClickPeriod(TWorldPeriod::Week);
  AwaitWorld();
  EXPECT_FALSE(publisher::TheWorldView().Failed);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Back"}));
  EXPECT_EQ(Shown(), 1);
}

class WorldPeriodByDevice : public WorldPeriodTest,
                            public testing::WithParamInterface<testsupport::MenuDevice> {};

TEST_P(WorldPeriodByDevice, APeriodIsChosenWithoutTheMouse) {
  testsupport::FocusWalker walker(*form_, GetParam());
  ASSERT_EQ(PeriodWidget(TWorldPeriod::Week), nullptr) << "hidden while the local table shows";
  ClickToggle();
  AwaitWorld();
  for (const TWorldPeriod period : {TWorldPeriod::Today, TWorldPeriod::Week}) {
    ASSERT_TRUE(walker.Choose(PeriodWidget(period)));
    AwaitWorld();
    EXPECT_EQ(server_.Asked().back(), period);
    EXPECT_EQ(publisher::TheWorldView().Period, period);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, WorldPeriodByDevice,
                         testing::Values(testsupport::MenuDevice::Keys,
                                         testsupport::MenuDevice::Pad),
                         [](const auto& info) { return testsupport::DeviceName(info.param); });

}  // namespace
