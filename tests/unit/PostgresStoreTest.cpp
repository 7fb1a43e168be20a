// The PostgreSQL store, against a database server this test starts on its own (Debian's initdb
// and pg_ctl, a temporary folder, a free loopback port, stopped at the end): the same promises as
// the file store, and two `tarmac serve` processes sharing it, one killed mid-credit, with every
// committed credit counted once. Skipped, saying why, where PostgreSQL is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/store/PlayerPreferenceStore.hpp"
#include "platform/store/PostgresPreferenceStore.hpp"
#include "support/ServeHarness.hpp"
#include "support/ServeProcess.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The folder of Debian's server programs (/usr/lib/postgresql/N/bin), newest first, or PATH's.
fs::path PostgresBin() {
  std::error_code error;
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error))
    if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  std::sort(found.begin(), found.end());
  if (!found.empty()) return found.back();
  for (const char* dir : {"/usr/bin", "/usr/local/bin"})
    if (fs::exists(fs::path(dir) / "initdb") && fs::exists(fs::path(dir) / "pg_ctl")) return dir;
  return {};
}

int FreePort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return acceptor.local_endpoint().port();
}

// One database server for the whole suite.
class PostgresServer {
 public:
  static PostgresServer* Start(std::string& whyNot) {
    fs::path bin = PostgresBin();
    if (bin.empty()) {
      whyNot = "PostgreSQL is not installed (no initdb and pg_ctl; scripts/setup.sh installs it)";
      return nullptr;
    }
    auto server = std::unique_ptr<PostgresServer>(new PostgresServer(bin));
    if (!server->Begin(whyNot)) return nullptr;
    return server.release();
  }
  ~PostgresServer() {
    testing::RunToEnd(As({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-m",
                          "immediate", "-w", "stop"}));
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const std::string& address() const { return address_; }

 private:
  explicit PostgresServer(fs::path bin) : bin_(std::move(bin)) {}

  // The server refuses to run as root: then its programs run as Debian's postgres user.
  std::vector<std::string> As(std::vector<std::string> args) const {
    if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    return args;
  }

  bool Begin(std::string& whyNot) {
    std::string pattern = (fs::temp_directory_path() / "tarmac-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return (whyNot = "no temporary folder", false);
    dir_ = pattern;
    if (geteuid() == 0) {
      passwd* postgres = getpwnam("postgres");
      if (!postgres) return (whyNot = "running as root and there is no postgres user", false);
      if (chown(dir_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
        return (whyNot = "cannot hand the folder to the postgres user", false);
    }
    int port = FreePort();
    if (testing::RunToEnd(As({(bin_ / "initdb").string(), "-D", (dir_ / "data").string(), "-U",
                              "tarmac", "--auth=trust", "-E", "UTF8", "--no-sync"})) != 0)
      return (whyNot = "initdb failed", false);
    std::string options = "-p " + std::to_string(port) + " -k " + dir_.string() +
                          " -c listen_addresses=127.0.0.1 -c fsync=off";
    if (testing::RunToEnd(As({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-l",
                              (dir_ / "log").string(), "-o", options, "-w", "start"})) != 0)
      return (whyNot = "pg_ctl could not start the server (see " + (dir_ / "log").string() + ")",
              false);
    address_ = "postgresql://tarmac@127.0.0.1:" + std::to_string(port) + "/postgres";
    return true;
  }

  fs::path bin_;
  fs::path dir_;
  std::string address_;
};

class PostgresStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = PostgresServer::Start(whyNot_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << whyNot_;
    // A fresh table for every test.
    PGconn* raw = PQconnectdb(server_->address().c_str());
    PQsetNoticeProcessor(
        raw, [](void*, const char*) {}, nullptr);
    PQclear(PQexec(raw, "DROP TABLE IF EXISTS tarmac_prefs"));
    PQfinish(raw);
  }
  static const std::string& address() { return server_->address(); }

  static PostgresServer* server_;
  static std::string whyNot_;
};

PostgresServer* PostgresStoreTest::server_ = nullptr;
std::string PostgresStoreTest::whyNot_;

TEST_F(PostgresStoreTest, KeepsTheFileStoresPromises) {
  {
    PostgresPreferenceStore store(address());
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.Find("absent"), std::nullopt);
    store.SetString("AvtarName", "Ada \"the\" 'driver' \xC3\xA9");
    store.SetString("empty", "");
    store.SetInt("TotalCash", 2147483000);
    store.SetInt("flip", 1);
    store.SetString("flip", "now text");
    EXPECT_EQ(store.AddInt("TotalCash", 1000), 2147483647);  // saturates
    EXPECT_EQ(store.AddInt("low", -2147483647), -2147483647);
    EXPECT_EQ(store.AddInt("low", -10), -2147483647 - 1);
    EXPECT_EQ(store.AddInt("flip", 5), 5);  // a text reads as 0
    EXPECT_EQ(store.Spend("TotalCash", 2147483647), 0);
    EXPECT_EQ(store.Spend("TotalCash", 1), std::nullopt);
    EXPECT_EQ(store.Spend("TotalCash", -1), std::nullopt);
    EXPECT_EQ(store.Spend("AvtarName", 1), std::nullopt);
    EXPECT_EQ(store.Claim("players/local", "ada"), PreferenceValue(std::string("ada")));
    EXPECT_EQ(store.Claim("players/local", "bo"), PreferenceValue(std::string("ada")));
  }
  // Another connection (another server) reads every value back, listed by key bytes.
  PostgresPreferenceStore other(address());
  const std::vector<std::pair<std::string, PreferenceValue>> expected = {
      {"AvtarName", std::string("Ada \"the\" 'driver' \xC3\xA9")},
      {"TotalCash", 0},
      {"empty", std::string("")},
      {"flip", 5},
      {"low", -2147483647 - 1},
      {"players/local", std::string("ada")}};
  EXPECT_EQ(other.List(), expected);
  const std::vector<std::pair<std::string, PreferenceValue>> players = {
      {"players/local", std::string("ada")}};
  EXPECT_EQ(other.ListPrefix("players/"), players);
}

TEST_F(PostgresStoreTest, FourServersCreditingAtOnceCountEveryCredit) {
  PostgresPreferenceStore(address()).SetInt("TotalCash", 0);
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&] {
      PostgresPreferenceStore store(address());
      for (int i = 0; i < 250; ++i) store.AddInt("TotalCash", 2);
    });
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(PostgresPreferenceStore(address()).GetInt("TotalCash"), 2000);
}

// A write that cannot get its row (another program holds it) fails after the short wait with
// the store's name and what to do, and changes nothing.
TEST_F(PostgresStoreTest, AHeldRowFailsTheWriteQuicklyAndChangesNothing) {
  PostgresPreferenceStore store(address(), 50ms);
  store.SetInt("TotalCash", 500);
  PGconn* other = PQconnectdb(address().c_str());
  PQclear(PQexec(other, "BEGIN"));
  PQclear(PQexec(other, "UPDATE tarmac_prefs SET int_value = 0 WHERE key = 'TotalCash'"));
  auto start = std::chrono::steady_clock::now();
  try {
    store.AddInt("TotalCash", 500);
    ADD_FAILURE() << "the credit went through a held row";
  } catch (const PreferenceStoreError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("preference store '" + address() + "'"), std::string::npos) << message;
    EXPECT_NE(message.find("another program holds the store"), std::string::npos) << message;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  PQclear(PQexec(other, "ROLLBACK"));
  PQfinish(other);
  EXPECT_EQ(store.GetInt("TotalCash"), 500);
}

TEST_F(PostgresStoreTest, AFailedConnectionNamesTheStoreWithoutItsPassword) {
  const std::string address = "postgresql://tarmac:s3cret@127.0.0.1:" + std::to_string(FreePort()) +
                              "/postgres?password=s3cret";
  try {
    PostgresPreferenceStore store(address);
    ADD_FAILURE() << "connected to nothing";
  } catch (const PreferenceStoreError& error) {
    std::string message = error.what();
    EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    EXPECT_NE(message.find("postgresql://tarmac@127.0.0.1:"), std::string::npos) << message;
    EXPECT_NE(message.find("check that the database runs"), std::string::npos) << message;
  }
}

// A game's start in the main menu credits 500 coins; its first scene reaches the page only once
// that credit is committed.
bool PlayOnce(int port, const std::string& player) {
  testing::PageClient page(port);
  if (!page.upgraded()) return false;
  page.Hello(player);
  bool credited = page.NextOf("scene", 5s).has_value();
  page.Close();
  return credited;
}

TEST_F(PostgresStoreTest, TwoServersShareTheSavesAndAKilledOneLosesOrDoublesNoCredit) {
  testing::ServeProcess first({"--store", address()}), second({"--store", address()});
  ASSERT_GT(first.port, 0);
  ASSERT_GT(second.port, 0);
  const std::string player = testing::NewPlayerId();
  // Coins earned on one server are there on the next connection to the other.
  ASSERT_TRUE(PlayOnce(first.port, player));
  ASSERT_TRUE(PlayOnce(second.port, player));
  PostgresPreferenceStore store(address());
  EXPECT_EQ(OpenPlayerSave(store, player, false)->GetInt("TotalCash"), 1000);

  // Credits through both at once; the second is killed in the middle of them.
  std::atomic<int> confirmed{2}, attempted{2};
  std::atomic<bool> going{true};
  auto play = [&](int port) {
    while (going) {
      ++attempted;
      if (!PlayOnce(port, player)) return;
      ++confirmed;
    }
  };
  std::thread onFirst(play, first.port), onSecond(play, second.port);
  std::this_thread::sleep_for(700ms);
  second.Kill();
  onSecond.join();
  std::this_thread::sleep_for(300ms);
  going = false;
  onFirst.join();
  const std::int32_t cash = OpenPlayerSave(store, player, false)->GetInt("TotalCash");
  // Every credit a page saw committed is there once; at most the one the kill cut short more.
  EXPECT_EQ(cash % 500, 0);
  EXPECT_GE(cash, 500 * confirmed.load());
  EXPECT_LE(cash, 500 * attempted.load());
  EXPECT_LE(cash, 500 * (confirmed.load() + 1));
  EXPECT_GT(confirmed.load(), 4) << "too few credits to tell";
  std::cout << "two servers: " << confirmed << " credits seen of " << attempted << " begun, "
            << cash / 500 << " counted\n";
}

}  // namespace
}  // namespace tarmac
