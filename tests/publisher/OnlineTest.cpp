// The leaderboard client: the message it builds, the token it reads, the settings it accepts,
// and a submission against a local server that holds its answer back, with the menus running.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/VornelGUI.h"
#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "publisher/Online.h"
#include "publisher/PublisherState.h"
#include "support/FormFixture.h"
#include "support/LoopbackHttp.h"
#include "support/TempDir.h"
#include "text/TextCodec.h"
#include "text/Texts.h"

namespace {

struct MessageCase {
  const char* what;
  std::string name;
  std::int32_t score;
  std::string token;
  std::string addInfo;
  std::string expected;
  std::size_t symbols;
};

TEST(ResultMessage, FieldsPaddingAndEncoding) {
  const MessageCase cases[] = {
      {"three letters, nothing else: 40 characters need no padding", "Abc", 0, "", "",
       "type=0|name=Abc|score=0|key=X|p=|add=|z=", 64},
      {"four letters: 41 characters get four zeros", "Abcd", 0, "", "",
       "type=0|name=Abcd|score=0|key=X|p=|add=|z=0000", 72},
      {"token and padded text sent as they are", "\xc7\xf3\xe1", 120500, "9f3a", "ab%%%",
       "type=0|name=\xc7\xf3\xe1|score=120500|key=X|p=9f3a|add=ab%%%|z=0", 88},
      {"a bar in the name or the text cannot add a field", "a|b", 7, "t", "x|score=9",
       "type=0|name=a/b|score=7|key=X|p=t|add=x/score=9|z=", 80},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = publisher::ResultMessage(c.name, c.score, c.token, c.addInfo);
    EXPECT_EQ(message, c.expected);
    EXPECT_EQ(message.size() % 5, 0u);
    const std::string encoded = EncodeText(message);
    EXPECT_EQ(encoded.size(), c.symbols);
    EXPECT_EQ(DecodeLine(encoded), message);
  }
}

TEST(ServiceReply, TokenIsTheFifthField) {
  const struct {
    std::string reply;
    bool answered;
    std::string token;
  } cases[] = {
      {"OK|Zarkovex|1.0|1700000000|tok123|", true, "tok123"},
      {"OK|a|b|c|t|more|fields", true, "t"},
      {"OK", true, ""},
      {"OK|a|b|c|no-fifth-separator", true, ""},
      {"OK|a|b|c||", true, ""},
      {"OKAY|a|b|c|t|", true, "t"},
      {"ok|a|b|c|t|", false, "t"},
      {" OK|a|b|c|t|", false, "t"},
      {"O", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(publisher::IsServiceReply(c.reply), c.answered);
    EXPECT_EQ(publisher::TokenFromReply(c.reply), c.token);
  }
}

TEST(ServiceUrls, ScriptAndQueriesFollowThePrefix) {
  EXPECT_EQ(publisher::CheckUrl("http://h:81/zv/"),
            "http://h:81/zv/cgi/version.pl?version&prg=Zarkovex");
  EXPECT_EQ(publisher::SubmissionUrl("https://h", "ABC"),
            "https://h/cgi/version.pl?hs&prg=Zarkovex&inf=ABC");
  EXPECT_EQ(publisher::WorldTableUrl("http://127.0.0.1:8080"),
            "http://127.0.0.1:8080/cgi/version.pl?prg=Zarkovex&show&type=0");
  // The token comes from the service: what a query cannot carry as it is stays out.
  EXPECT_EQ(publisher::ReplayUploadUrl("http://h/", "ab12&x=1 #"),
            "http://h/cgi/version.pl?replay&prg=Zarkovex&p=ab12x1");
}

TEST(OnlineSettings, FileCases) {
  const struct {
    const char* what;
    std::string text;
    std::string url;  // "" = no service
    int timeout;
    bool problem;
  } cases[] = {
      {"plain", "ServiceUrl=http://127.0.0.1:8080\n", "http://127.0.0.1:8080", 10, false},
      {"https, prefix, CR LF, time-out",
       "ServiceUrl=https://scores.example.org/zv/\r\nTimeoutSeconds=3\r\n",
       "https://scores.example.org/zv/", 3, false},
      {"spaces, comments, BOM, any case of keys",
       "\xEF\xBB\xBF# club server\n; another\n\n  serviceurl =  http://[::1]:80/a  \n",
       "http://[::1]:80/a", 10, false},
      {"empty file", "", "", 10, true},
      {"no equals sign", "http://127.0.0.1:8080\n", "", 10, true},
      {"other scheme", "ServiceUrl=ftp://host/\n", "", 10, true},
      {"file scheme", "ServiceUrl=file:///etc/passwd\n", "", 10, true},
      {"no scheme", "ServiceUrl=host:8080\n", "", 10, true},
      {"no host", "ServiceUrl=http://\n", "", 10, true},
      {"port only", "ServiceUrl=http://:8080/\n", "", 10, true},
      {"user and password", "ServiceUrl=http://me:secret@host/\n", "", 10, true},
      {"query", "ServiceUrl=http://host/?x=1\n", "", 10, true},
      {"fragment", "ServiceUrl=http://host/#top\n", "", 10, true},
      {"port 0", "ServiceUrl=http://host:0/\n", "", 10, true},
      {"port 65536", "ServiceUrl=http://host:65536\n", "", 10, true},
      {"port not a number", "ServiceUrl=http://host:http\n", "", 10, true},
      {"empty port", "ServiceUrl=http://host:\n", "", 10, true},
      {"space inside", "ServiceUrl=http://ho st/\n", "", 10, true},
      {"control character", "ServiceUrl=http://host/a\x01\n", "", 10, true},
      {"non-ASCII host", "ServiceUrl=http://\xd0\xbf.ru/\n", "", 10, true},
      {"backslash in path", "ServiceUrl=http://host/a\\b\n", "", 10, true},
      {"a later bad address wins", "ServiceUrl=http://a/\nServiceUrl=http://b/?q\n", "", 10, true},
      {"time-out 0 clamped", "ServiceUrl=http://h\nTimeoutSeconds=0\n", "http://h", 1, true},
      {"time-out 99 clamped", "ServiceUrl=http://h\nTimeoutSeconds=99\n", "http://h", 30, true},
      {"time-out not a number", "ServiceUrl=http://h\nTimeoutSeconds=-5\n", "http://h", 10, true},
      {"unknown key", "ServiceUrl=http://h\nProxy=x\n", "http://h", 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    const publisher::OnlineSettings settings = publisher::ParseOnlineSettings(c.text, problem);
    EXPECT_EQ(settings.ServiceUrl, c.url);
    EXPECT_EQ(settings.TimeoutSeconds, c.timeout);
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
  }
}

TEST(OnlineSettings, MissingOrUnreadableFileMeansNoService) {
  testsupport::TempDir dir;
  EXPECT_EQ(publisher::LoadOnlineSettings().ServiceUrl, "");
  std::filesystem::create_directory("online.ini");
  EXPECT_EQ(publisher::LoadOnlineSettings().ServiceUrl, "");
  std::filesystem::remove("online.ini");
  std::ofstream("online.ini") << "ServiceUrl=http://127.0.0.1:1\n" << std::string(70000, '#');
  EXPECT_EQ(publisher::LoadOnlineSettings().ServiceUrl, "") << "over 64 KiB";
}

class OnlineFormTest : public testsupport::FormFixture {
 protected:
  void SetUp() override {
    testsupport::ForgetProxies();
    FormFixture::SetUp();
  }
  void TearDown() override {
    publisher::ShutdownOnline();
    publisher::PollOnline();
    platform::ClearShownMessages();
    FormFixture::TearDown();
  }
  void WriteSettings(const std::string& text) { std::ofstream("online.ini") << text; }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const platform::ShownMessage& message : platform::ShownMessages()) {
      texts.push_back(message.text);
    }
    return texts;
  }
};

TEST_F(OnlineFormTest, MenusRunWhileTheServiceHoldsItsAnswer) {
  testsupport::LoopbackHttpServer server;
  server.Set("", {200, "OK|Zarkovex|1.0|0|tok42|", true});  // every answer held until released
  WriteSettings("ServiceUrl=http://127.0.0.1:" + std::to_string(server.Port()) +
                "/\nTimeoutSeconds=20\n");
  LeaveScreen(stMainMenu);
  EnterScreen(stHiScores);
  platform::ClearShownMessages();
  ASSERT_TRUE(publisher::SubmitResult("Abc|d", 4321, "info%"));
  ASSERT_TRUE(server.WaitForRequests(1));

  // The world-table button slides in frame by frame while the check is pending.
  const int startX = form_->Buttons[1]->X;
  for (int tick = 0; tick < 120; ++tick) {
    MenuTicks(1);
    ASSERT_TRUE(publisher::OnlineBusy()) << "tick " << tick;
  }
  EXPECT_GT(form_->Buttons[1]->X, startX);
  EXPECT_FALSE(publisher::SubmitResult("Other", 1, "")) << "one submission at a time";

  server.Release();
  ASSERT_TRUE(server.WaitForRequests(2));
  publisher::WaitOnline();
  MenuTicks(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{text::Text(text::TText::ResultSent)})
      << "a service that answered says the result went";
  const std::string message = publisher::ResultMessage("Abc/d", 4321, "tok42", "info%");
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{
                "GET /cgi/version.pl?version&prg=Zarkovex HTTP/1.1",
                "GET /cgi/version.pl?hs&prg=Zarkovex&inf=" + EncodeText(message) + " HTTP/1.1"}));
}

// A result below the table goes back to the main menu, which starts the score at 0 again: the
// service gets the score the game ended with, the one its replay plays to.
TEST_F(OnlineFormTest, AResultBelowTheTableIsSentWithTheGamesScore) {
  testsupport::LoopbackHttpServer server;
  server.Set("", {200, "OK|Zarkovex|1.0|0|tok7|", true});
  WriteSettings("ServiceUrl=http://127.0.0.1:" + std::to_string(server.Port()) +
                "/\nTimeoutSeconds=20\n");
  const auto waitForButtons = [this] {
    for (int tick = 0; tick < 400 && !form_->Buttons[0]->Visible; ++tick) GameTicks(1);
    ASSERT_TRUE(form_->Buttons[0]->Visible);
  };
  ClickButton(0);  // Новая игра
  GameTicks(760);
  ASSERT_EQ(Space.ScreenState, stPlaying);
  Space.Score = 50;  // below the fresh table's last 100
  Esc();
  GameTicks(1);
  waitForButtons();
  ClickButton(1);  // Да
  ASSERT_EQ(Space.ScreenState, stGameOver);
  GameTicks(301);  // the panel slides in, then takes a name
  form_->EditBox->Text.clear();
  Type("Abc");
  PressKey(platform::VK_RETURN);
  GameTicks(1);
  waitForButtons();
  ClickButton(0);  // send
  ASSERT_EQ(Space.ScreenState, stMainMenu);
  EXPECT_EQ(Space.Score, 0);
  server.Release();
  ASSERT_TRUE(server.WaitForRequests(2));
  publisher::WaitOnline();
  ASSERT_GE(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1],
            "GET /cgi/version.pl?hs&prg=Zarkovex&inf=" +
                EncodeText(publisher::ResultMessage("Abc", 50, "tok7", Space.AddInfo)) +
                " HTTP/1.1");
}

TEST_F(OnlineFormTest, ClosingAbortsAPendingRequest) {
  testsupport::LoopbackHttpServer server;
  server.Set("", {200, "OK|a|b|c|t|", true});
  WriteSettings("ServiceUrl=http://127.0.0.1:" + std::to_string(server.Port()) +
                "\nTimeoutSeconds=30\n");
  ASSERT_TRUE(publisher::SubmitResult("Abc", 1, ""));
  ASSERT_TRUE(server.WaitForRequests(1));
  publisher::ShutdownOnline();
  EXPECT_FALSE(publisher::OnlineBusy());
  const auto outcome = publisher::PollOnline();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->Error, "aborted");
  server.Release();
}

TEST_F(OnlineFormTest, NoServiceSaysSoWithoutTheNetwork) {
  const std::string russian = platform::Utf8ToCp1251("Не удалось связаться с сервером!");
  platform::ClearShownMessages();
  ASSERT_TRUE(publisher::SubmitResult("Abc", 10, ""));
  EXPECT_TRUE(Shown().empty()) << "the box waits for the main thread's tick";
  MenuTicks(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{russian});
  MenuTicks(5);
  EXPECT_EQ(Shown().size(), 1u) << "once";

  // The world-table button too.
  platform::ClearShownMessages();
  LeaveScreen(stMainMenu);
  EnterScreen(stHiScores);
  MenuTicks(200);
  ClickButton(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{russian});

  // In English the words are exactly the service's own.
  text::SetLanguage(text::TLanguage::English);
  platform::ClearShownMessages();
  ClickButton(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can't connect to server!"});
}

TEST_F(OnlineFormTest, WorldTableOpensTheServicePageInTheBrowser) {
  // A fake xdg-open first in PATH writes down its arguments.
  const std::filesystem::path bin = dir_.Path() / "bin";
  std::filesystem::create_directory(bin);
  const std::filesystem::path log = dir_.Path() / "opened.txt";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << log.string()
                                  << ".tmp\" && mv \"" << log.string() << ".tmp\" \""
                                  << log.string() << "\"\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  WriteSettings("ServiceUrl=https://scores.example.org:8443/zv\n");

  LeaveScreen(stMainMenu);
  EnterScreen(stHiScores);
  MenuTicks(200);
  platform::ClearShownMessages();
  ClickButton(1);
  for (int wait = 0; wait < 200 && !std::filesystem::exists(log); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ::setenv("PATH", oldPath.c_str(), 1);
  std::ifstream opened(log);
  const std::string content{std::istreambuf_iterator<char>(opened),
                            std::istreambuf_iterator<char>()};
  EXPECT_EQ(content,
            "1\nhttps://scores.example.org:8443/zv/cgi/version.pl?prg=Zarkovex&show&type=0\n");
  EXPECT_TRUE(Shown().empty());
}

// The world-table button when the desktop cannot show the page: no helper at all, or one that
// gives up (xdg-open ends with 3 when it finds no browser). The player is told in the menus;
// a helper that opens the page says nothing.
TEST_F(OnlineFormTest, ABrowserThatCannotBeStartedIsTold) {
  WriteSettings("ServiceUrl=https://scores.example.org/zv\n");
  const std::filesystem::path bin = dir_.Path() / "bin";
  std::filesystem::create_directory(bin);
  const std::filesystem::path ran = dir_.Path() / "ran";
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const struct {
    const char* name;
    const char* helper;  // the fake xdg-open's script, or nullptr for none on PATH
    bool told;
  } cases[] = {
      {"no helper", nullptr, true},
      {"the helper finds no browser", "exit 3", true},
      {"the helper opens the page", "exit 0", false},
  };
  LeaveScreen(stMainMenu);
  EnterScreen(stHiScores);
  MenuTicks(200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(bin / "xdg-open");
    std::filesystem::remove(ran);
    if (c.helper) {
      std::ofstream(bin / "xdg-open") << "#!/bin/sh\n: >'" << ran.string() << "'\n"
                                      << c.helper << "\n";
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    ::setenv("PATH", bin.string().c_str(), 1);
    platform::ClearShownMessages();
    ClickButton(1);
    // The helper ends in the background; the menus notice it on a later tick and stop
    // watching.
    for (int wait = 0; wait < 500 && publisher::Publisher().Browser; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      MenuTicks(1);
    }
    EXPECT_EQ(std::filesystem::exists(ran), c.helper != nullptr);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(Shown(),
              c.told
                  ? std::vector<std::string>{platform::Utf8ToCp1251("Не удалось открыть браузер")}
                  : std::vector<std::string>{});
    EXPECT_EQ(Space.ScreenState, stHiScores);
  }
}

}  // namespace
