// Hosted play over real sockets: every player on a save of their own, the connection's one
// stopped state under every way a page can leave, logs that a flood cannot fill or forge, the
// HTTP limits, the close frame on shutdown, and a store that another program holds or that
// disappears while games play.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <fstream>

#include "platform/store/LockedPreferenceStore.hpp"
#include "platform/store/OpenStore.hpp"
#include "platform/store/PlayerPreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "support/ServeHarness.hpp"
#include "support/ServeProcess.hpp"

namespace tarmac {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::NewPlayerId;
using testing::PageClient;
using testing::RunningServer;

class ServeHostingTest : public ::testing::Test {
 protected:
  ServeHostingTest()
      : dir_(fs::path(::testing::TempDir()) /
             ("tarmac-hosting-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = std::make_unique<SqlitePreferenceStore>((dir_ / "prefs.sqlite3").string());
    file_->SetBusyTimeout(kServerWriteWait);
    store_ = std::make_unique<LockedPreferenceStore>(*file_);
  }
  ~ServeHostingTest() override {
    server_.reset();
    store_.reset();
    file_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  RunningServer& Start(ServeSettings settings = {}) {
    server_ = std::make_unique<RunningServer>(settings, *store_);
    return *server_;
  }

  // A page that said hello as player and got its first scene.
  std::unique_ptr<PageClient> Play(const std::string& player) {
    auto page = std::make_unique<PageClient>(server_->port());
    EXPECT_TRUE(page->upgraded());
    page->Hello(player);
    auto scene = page->NextOf("scene");
    EXPECT_TRUE(scene) << server_->log().Text();
    return page;
  }

  fs::path dir_;
  std::unique_ptr<SqlitePreferenceStore> file_;
  std::unique_ptr<LockedPreferenceStore> store_;
  std::unique_ptr<RunningServer> server_;
};

std::int32_t Cash(PreferenceStore& store, const std::string& player) {
  return OpenPlayerSave(store, player, false)->GetInt("TotalCash");
}

// The main menu credits 500 coins at each start: the coins show whose save a game played on.
TEST_F(ServeHostingTest, EveryPlayerPlaysTheirOwnSaveAndTwoTabsShareOne) {
  ServeSettings settings;
  settings.startScene = "MainMenio";
  Start(settings);
  const std::string ada = NewPlayerId(), bo = NewPlayerId();
  {
    auto first = Play(ada);
    auto other = Play(bo);
    auto secondTab = Play(ada);
    first->Close();
    other->Close();
    secondTab->Close();
  }
  server_->Stop();
  // The first player of a store on this machine plays its own keys: the save it held before.
  EXPECT_EQ(store_->GetInt("TotalCash"), 1000);
  EXPECT_EQ(Cash(*store_, ada), 1000);
  EXPECT_EQ(Cash(*store_, bo), 500);
  PlayerPreferenceStore local(*store_, "");
  for (const auto& [key, value] : local.List())
    EXPECT_EQ(key.find(bo), std::string::npos) << key << " of another player in the local save";
  for (const auto& [key, value] : OpenPlayerSave(*store_, bo, false)->List())
    EXPECT_NE(key, "players/local");
  std::vector<PlayerEntry> players = ListPlayers(*store_);
  ASSERT_EQ(players.size(), 2u);
  for (const PlayerEntry& p : players) {
    EXPECT_EQ(p.local, p.id == ada);
    EXPECT_TRUE(p.lastPlay.ends_with(" UTC")) << p.lastPlay;
  }
}

TEST_F(ServeHostingTest, AMalformedOrForgedPlayerIdIsRefusedAndNeverStored) {
  Start();
  const std::size_t keysBefore = store_->List().size();
  const std::string refusedId =
      "hello: field \"player\" must be a player id, 32 lowercase hexadecimal digits";
  const std::string notHello = "the first message must be {\"type\":\"hello\",\"player\":ID}";
  struct Case {
    std::string first;
    std::string error;
  };
  const Case cases[] = {
      {R"({"type":"hello"})", refusedId},
      {R"({"type":"hello","player":""})", refusedId},
      {R"({"type":"hello","player":5})", refusedId},
      {R"({"type":"hello","player":"0123456789abcdef0123456789abcde"})", refusedId},    // 31
      {R"({"type":"hello","player":"0123456789abcdef0123456789abcdef0"})", refusedId},  // 33
      {R"({"type":"hello","player":"0123456789ABCDEF0123456789ABCDEF"})", refusedId},
      {R"({"type":"hello","player":"../../../../etc/passwd/0123456789"})", refusedId},
      {R"({"type":"hello","player":"0123456789abcdef0123456789abcd/x"})", refusedId},
      {R"({"type":"press","id":1})", notHello},
      {"{not json", notHello},
  };
  for (const Case& c : cases) {
    PageClient page(server_->port());
    ASSERT_TRUE(page.upgraded());
    page.Send(c.first);
    auto answer = page.Next();
    ASSERT_TRUE(answer) << c.first;
    EXPECT_EQ((*answer)["type"], "error") << c.first;
    EXPECT_EQ((*answer)["message"], c.error) << c.first;
    EXPECT_EQ(page.WaitClosed(), 1008) << c.first;
  }
  EXPECT_EQ(store_->List().size(), keysBefore);
  EXPECT_TRUE(ListPlayers(*store_).empty());
  // A hello after the game began changes nothing.
  const std::string player = NewPlayerId();
  auto page = Play(player);
  page->Hello(NewPlayerId());
  auto answer = page->NextOf("error");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["message"], "hello: the player is chosen once, when the connection opens");
  EXPECT_EQ(ListPlayers(*store_).size(), 1u);
}

// The reply's status line to a raw request.
std::string StatusLine(int port, const std::string& request) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  boost::beast::error_code error;
  boost::asio::write(socket, boost::asio::buffer(request), error);
  std::string reply;
  boost::asio::read_until(socket, boost::asio::dynamic_buffer(reply), "\r\n", error);
  return reply.substr(0, reply.find("\r\n"));
}

// However a page leaves (a close, a reset, silence, a failed upgrade, a flood of refused
// messages then a reset), its slot is free again: after 1,000 of them the server takes its
// full cap at once, and no game of a page that left runs on.
TEST_F(ServeHostingTest, AfterAThousandOpeningsAndClosingsTheFullCapIsTaken) {
  ServeSettings settings;
  settings.maxPlayers = 4;
  Start(settings);
  const std::string player = NewPlayerId();
  const std::string refused = R"({"type":"fly"})";
  const std::string port = std::to_string(server_->port());
  const std::string keyless = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                              "\r\nOrigin: http://127.0.0.1:" + port +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n";
  for (int i = 0; i < 1000; ++i) {
    switch (i % 7) {
      case 0: {
        PageClient page(server_->port());
        page.Hello(player);
        page.Close();
        break;
      }
      case 1: {
        PageClient page(server_->port());
        page.Hello(player);
        page.NextOf("scene");
        page.Reset();
        break;
      }
      case 2: {
        PageClient page(server_->port());
        page.Abandon();
        break;
      }
      case 3: {
        PageClient page(server_->port());
        page.Hello(player);
        page.NextOf("scene");
        for (int n = 0; n < 300; ++n) page.Send(refused);
        page.Reset();
        break;
      }
      case 4: {
        PageClient page(server_->port(), "http://evil.example");
        EXPECT_FALSE(page.upgraded());
        break;
      }
      case 5: {
        PageClient page(server_->port());
        page.Hello(player);
        for (int n = 0; n < 30; ++n) page.Send(refused);
        page.Close();
        break;
      }
      case 6:  // an upgrade that fails after its slot was taken: no key
        EXPECT_EQ(StatusLine(server_->port(), keyless), "HTTP/1.1 400 Bad Request");
        break;
    }
  }
  std::vector<std::unique_ptr<PageClient>> pages;
  for (int i = 0; i < settings.maxPlayers; ++i) {
    pages.push_back(std::make_unique<PageClient>(server_->port()));
    pages.back()->Hello(player);
    auto first = pages.back()->Next();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["type"], "scene") << "game " << i << ": " << first->dump();
  }
  PageClient extra(server_->port());
  ASSERT_TRUE(extra.upgraded());
  auto full = extra.Next();
  ASSERT_TRUE(full);
  EXPECT_EQ((*full)["type"], "full");
  EXPECT_EQ((*full)["message"], "server full: 4 games are playing; try again later");
  EXPECT_EQ(extra.WaitClosed(), 1013);
}

// A page that sends but never reads: its queue fills, and it is dropped with a log line while
// the game's own timer keeps running; its game stops there, and its slot comes back.
TEST_F(ServeHostingTest, APageThatStopsReadingIsDroppedAndItsSlotComesBack) {
  ServeSettings settings;
  settings.maxPlayers = 1;
  settings.startScene = "Presentation_demo";
  Start(settings);
  {
    PageClient deaf(server_->port(), "", 2048);
    deaf.Hello(NewPlayerId());
    const std::string refused = R"({"type":"fly"})";
    for (int n = 0; n < 100000; ++n) deaf.Send(refused);
    ASSERT_TRUE(server_->log().WaitFor("the page stopped reading", 10s)) << server_->log().Text();
  }
  std::this_thread::sleep_for(100ms);
  PageClient next(server_->port());
  next.Hello(NewPlayerId());
  auto first = next.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["type"], "scene") << first->dump();
}

// A flood of refused messages costs the log a few lines, and no text of the page's reaches it
// unescaped: a newline cannot forge a line, an escape byte never reaches the terminal.
TEST_F(ServeHostingTest, RefusedMessagesAreLoggedSparinglyAndEscaped) {
  Start();
  auto page = Play(NewPlayerId());
  const std::string forged = nlohmann::json{{"type", "fly\nserve: forged line\x1b[2J"}}.dump();
  for (int i = 0; i < 2000; ++i) page->Send(forged);
  // A reset drops what the server has not read yet: the flood is taken before the page goes.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(page->NextOf("error"));
  page->Reset();
  ASSERT_TRUE(server_->log().WaitFor("more refused messages not logged)"));
  std::string log = server_->log().Text();
  std::size_t logged = 0;
  for (std::size_t at = log.find("refused a message"); at != std::string::npos;
       at = log.find("refused a message", at + 1))
    ++logged;
  EXPECT_LE(logged, 20u) << log;
  EXPECT_GE(logged, 1u);
  EXPECT_EQ(log.find("\nserve: forged line"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_NE(log.find("unknown message type \\\"fly\\nserve: forged line\\x1b[2J\\\""),
            std::string::npos)
      << log;
}

TEST_F(ServeHostingTest, PageClosesAndResetsAreLogged) {
  Start();
  auto closing = Play(NewPlayerId());
  closing->Close();
  EXPECT_TRUE(server_->log().WaitFor("ended: closed by the page (code 1000)"));
  auto resetting = Play(NewPlayerId());
  resetting->Reset();
  EXPECT_TRUE(server_->log().WaitFor("ended: the connection was lost"));
}

TEST_F(ServeHostingTest, BehindAProxyThePagesPublicOriginIsTaken) {
  ServeSettings settings;
  settings.origins = {"https://game.example.com"};
  Start(settings);
  EXPECT_TRUE(PageClient(server_->port(), "https://game.example.com").upgraded());
  EXPECT_FALSE(PageClient(server_->port(), "https://evil.example").upgraded());
  EXPECT_TRUE(PageClient(server_->port()).upgraded());
}

TEST_F(ServeHostingTest, OversizedRequestsGetTheirStatus) {
  Start();
  const std::string big(20000, 'a');
  struct Case {
    std::string request;
    std::string status;
  };
  const Case cases[] = {
      {"GET /" + big + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + big + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 200 OK"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StatusLine(server_->port(), c.request), c.status) << c.request.substr(0, 40);
}

TEST_F(ServeHostingTest, ShutdownSendsEveryPageACloseFrame) {
  RunningServer& server = Start();
  auto page = Play(NewPlayerId());
  server.RequestStop();
  EXPECT_EQ(page->WaitClosed(), 1001);
  server.Stop();
  EXPECT_NE(server.log().Text().find("serve: stopping"), std::string::npos);
}

// The longest wait between two frame messages a page got over `span`.
std::chrono::milliseconds WorstFrameGap(PageClient& page, std::chrono::milliseconds span) {
  auto end = std::chrono::steady_clock::now() + span;
  auto last = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration worst{};
  while (std::chrono::steady_clock::now() < end) {
    auto message = page.Next(1s);
    if (!message) return 1h;
    if ((*message)["type"] != "frame") continue;
    auto now = std::chrono::steady_clock::now();
    worst = std::max(worst, now - last);
    last = now;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(worst);
}

// Another program holding the store's write lock fails the writes of the game that needs it,
// with the reason, at once; the game already playing keeps its 60 frames a second.
TEST_F(ServeHostingTest, AStoreLockedElsewhereFailsOneGameWhileAnotherKeepsItsCadence) {
  ServeSettings settings;
  settings.startScene = "Presentation_demo";
  Start(settings);
  auto playing = Play(NewPlayerId());
  WorstFrameGap(*playing, 300ms);  // the start's own catch-up

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::chrono::milliseconds worst{};
  std::thread watcher([&] { worst = WorstFrameGap(*playing, 1500ms); });
  PageClient blocked(server_->port());
  blocked.Hello(NewPlayerId());
  auto answer = blocked.Next();
  watcher.join();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["type"], "error");
  EXPECT_NE((*answer)["message"].get<std::string>().find("another program holds the store"),
            std::string::npos)
      << answer->dump();
  EXPECT_LT(worst, 200ms) << "the playing game stalled while another's write waited";
}

// A store file deleted while games play is reported at the next write, which keeps nothing,
// instead of play going on into a file nobody will read again.
TEST_F(ServeHostingTest, AStoreDeletedWhileServingIsReported) {
  Start();
  auto playing = Play(NewPlayerId());
  fs::remove(dir_ / "prefs.sqlite3");
  PageClient next(server_->port());
  next.Hello(NewPlayerId());
  auto answer = next.Next();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["type"], "error");
  EXPECT_NE((*answer)["message"].get<std::string>().find("deleted or replaced while in use"),
            std::string::npos)
      << answer->dump();
}

}  // namespace
}  // namespace tarmac

namespace tarmac {
namespace {

// The CPU time a process has used, from /proc.
std::chrono::milliseconds ProcessCpu(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return std::chrono::milliseconds((user + system) * 1000 / sysconf(_SC_CLK_TCK));
}

// A server out of file descriptors pauses its accepting instead of spinning on the error, and
// takes pages again once connections close.
TEST(ServeDescriptorsTest, OutOfFileDescriptorsTheServerWaitsAndRecovers) {
  if (testing::kSanitized)
    GTEST_SKIP() << "out of descriptors, the sanitizers' own checks fail (they open pipes)";
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / ("tarmac-fds-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string log = (dir / "serve.log").string();
  testing::ServeProcess server({"--prefs", (dir / "prefs.sqlite3").string(), "--max-players", "2"},
                               {"prlimit", "--nofile=40:40", "--"}, log);
  ASSERT_GT(server.port, 0);
  std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> idle;
  boost::asio::io_context io;
  for (int i = 0; i < 60; ++i) {
    idle.push_back(std::make_unique<boost::asio::ip::tcp::socket>(io));
    boost::beast::error_code ignored;
    idle.back()->connect(
        {boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port)},
        ignored);
  }
  std::this_thread::sleep_for(200ms);
  const auto before = ProcessCpu(server.pid);
  std::this_thread::sleep_for(1s);
  EXPECT_LT(ProcessCpu(server.pid) - before, 300ms) << "the server spun on its accept";
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("out of file descriptors"), std::string::npos) << text;

  idle.clear();
  std::this_thread::sleep_for(300ms);
  PageClient page(server.port);
  in.close();
  in.open(log);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ASSERT_TRUE(page.upgraded()) << text;
  page.Hello(NewPlayerId());
  EXPECT_TRUE(page.NextOf("scene"));
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace tarmac
