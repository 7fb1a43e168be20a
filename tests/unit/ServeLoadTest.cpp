// The server under load, on loopback only and for a bounded time: N games in the busiest scene,
// every page sending driving input ten times a second, each page's frame cadence (mean and worst
// gap between frame messages) and the CPU the server's one thread used. The README's figure of
// games per core comes from this test, run longer and with more games:
//   TARMAC_LOAD_GAMES=12 TARMAC_LOAD_SECONDS=20 build/default/tarmac_tests
//   --gtest_filter='ServeLoad*'
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <cstdlib>
#include <iostream>

#include "platform/store/MemoryPreferenceStore.hpp"
#include "support/ServeHarness.hpp"

namespace tarmac {
namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Sanitized builds check the load test's workings, not its pace.
constexpr bool kTimed = !testing::kSanitized;

// A frame this long after the one before shows as a stutter.
constexpr double kLateMs = 25;

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// One page as the load test plays it: hello, then reading every message and driving.
class LoadPage : public std::enable_shared_from_this<LoadPage> {
 public:
  LoadPage(asio::io_context& io, int port, Clock::time_point measureFrom)
      : ws_(io), input_(io), port_(port), measureFrom_(measureFrom) {}

  void Start() {
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_));
    ws_.next_layer().async_connect(endpoint, [self = shared_from_this()](beast::error_code error) {
      if (error) return self->Fail(error);
      self->ws_.next_layer().set_option(tcp::no_delay(true));
      std::string host = "127.0.0.1:" + std::to_string(self->port_);
      self->ws_.set_option(websocket::stream_base::decorator([host](websocket::request_type& r) {
        r.set(beast::http::field::origin, "http://" + host);
      }));
      self->ws_.async_handshake(host, "/ws", [self](beast::error_code error) {
        if (error) return self->Fail(error);
        self->hello_ = nlohmann::json{{"type", "hello"}, {"player", testing::NewPlayerId()}}.dump();
        self->writing_ = true;
        self->ws_.async_write(asio::buffer(self->hello_),
                              [self](beast::error_code, std::size_t) { self->writing_ = false; });
        self->Read();
        self->Drive();
      });
    });
  }

  void Stop() {
    stopped_ = true;
    input_.cancel();
    beast::error_code ignored;
    ws_.next_layer().close(ignored);
  }

  std::int64_t frames = 0;
  std::int64_t lateFrames = 0;  // over 25 ms after the one before
  double totalGapMs = 0;
  double worstGapMs = 0;
  std::string failure;

 private:
  void Fail(beast::error_code error) {
    if (!stopped_ && failure.empty()) failure = error.message();
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Fail(error);
      self->Took(beast::buffers_to_string(self->buffer_.data()));
      self->buffer_.consume(self->buffer_.size());
      self->Read();
    });
  }

  void Took(const std::string& text) {
    if (text.find("\"type\":\"frame\"") == std::string::npos) return;
    Clock::time_point now = Clock::now();
    if (now >= measureFrom_ && last_ >= measureFrom_) {
      double gap = std::chrono::duration<double, std::milli>(now - last_).count();
      totalGapMs += gap;
      worstGapMs = std::max(worstGapMs, gap);
      ++frames;
      if (gap > kLateMs) ++lateFrames;
    }
    last_ = now;
  }

  // Full throttle, steering from side to side, ten times a second: a player's input rate.
  void Drive() {
    input_.expires_after(100ms);
    input_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (error || self->stopped_) return;
      if (!self->writing_) {
        self->steer_ = -self->steer_;
        self->drive_ =
            nlohmann::json{
                {"type", "drive"}, {"throttle", 1}, {"brake", 0}, {"steer", self->steer_ * 0.3}}
                .dump();
        self->writing_ = true;
        self->ws_.async_write(asio::buffer(self->drive_),
                              [self](beast::error_code, std::size_t) { self->writing_ = false; });
      }
      self->Drive();
    });
  }

  websocket::stream<tcp::socket> ws_;
  asio::steady_timer input_;
  beast::flat_buffer buffer_;
  int port_;
  Clock::time_point measureFrom_;
  Clock::time_point last_{};
  std::string hello_, drive_;
  bool writing_ = false;
  bool stopped_ = false;
  double steer_ = 1;
};

TEST(ServeLoadTest, GamesPlayingAtOnceKeepTheirFrameCadence) {
  const int games = Setting("TARMAC_LOAD_GAMES", 8);
  const auto seconds = std::chrono::seconds(Setting("TARMAC_LOAD_SECONDS", 4));
  const char* scene = std::getenv("TARMAC_LOAD_SCENE");
  MemoryPreferenceStore store;
  ServeSettings settings;
  settings.startScene = scene && *scene ? scene : "Gameplay_racing";
  settings.maxPlayers = games;
  testing::RunningServer server(settings, store);

  asio::io_context io;
  // The first second (scene loads, catching up) is not measured.
  Clock::time_point measureFrom = Clock::now() + 1s;
  std::vector<std::shared_ptr<LoadPage>> pages;
  for (int i = 0; i < games; ++i) {
    pages.push_back(std::make_shared<LoadPage>(io, server.port(), measureFrom));
    pages.back()->Start();
  }
  asio::steady_timer measure(io);
  std::chrono::nanoseconds cpuAtStart{};
  measure.expires_at(measureFrom);
  measure.async_wait([&](beast::error_code) {
    cpuAtStart = server.cpuTime();
    measure.expires_after(seconds);
    measure.async_wait([&](beast::error_code) {
      for (auto& page : pages) page->Stop();
    });
  });
  std::thread clients([&] { io.run(); });
  clients.join();
  const double cpu =
      std::chrono::duration<double>(server.cpuTime() - cpuAtStart).count() / seconds.count();
  server.Stop();

  double worst = 0, meanSum = 0;
  std::int64_t frames = 0, late = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const LoadPage& page = *pages[i];
    EXPECT_EQ(page.failure, "") << "page " << i;
    ASSERT_GT(page.frames, 0) << "page " << i << " got no frames";
    meanSum += page.totalGapMs / page.frames;
    worst = std::max(worst, page.worstGapMs);
    frames += page.frames;
    late += page.lateFrames;
  }
  const double mean = meanSum / games;
  std::cout << "serve load: " << games << " games of " << settings.startScene << " for "
            << seconds.count() << " s: mean gap " << mean << " ms, worst gap " << worst << " ms, "
            << late << " of " << frames << " gaps over " << kLateMs << " ms, server thread CPU "
            << cpu * 100 << " %\n";
  if (!kTimed) return;
  EXPECT_NEAR(mean, 1000.0 / 60, 1.5);
  // Frames held back by the socket (Nagle's wait) bunch a third of the gaps past 25 ms; a
  // shared machine's scheduler may delay the odd one.
  EXPECT_LE(late, frames / 200) << "frames bunched";
  EXPECT_LT(worst, 100.0);
  EXPECT_LT(cpu, 0.9) << "the server thread is near one core's worth";
}

}  // namespace
}  // namespace tarmac
