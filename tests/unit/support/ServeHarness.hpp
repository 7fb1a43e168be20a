#pragma once
// A real `tarmac serve` server on a free loopback port, on a thread of its own, and page clients
// that speak to it over real sockets as the browser does: the server's faults live in its
// sockets and timers, which only a real connection reaches.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/serve/ServeServer.hpp"

namespace tarmac::testing {

namespace fs = std::filesystem;

// Built with AddressSanitizer: several times slower, and its checks need file descriptors of
// their own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A log the server thread writes while the test reads it.
class SharedLog : public std::streambuf {
 public:
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  // Whether the log holds `part` within the time given (a line the server writes a moment later).
  bool WaitFor(const std::string& part,
               std::chrono::milliseconds within = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
      if (Text().find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Text().find(part) != std::string::npos;
  }

 protected:
  int overflow(int c) override {
    if (c != EOF) {
      std::lock_guard lock(mutex_);
      text_ += static_cast<char>(c);
    }
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::lock_guard lock(mutex_);
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

// A fresh player id, as the page makes one.
inline std::string NewPlayerId() {
  static std::mt19937_64 random{std::random_device{}()};
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

class RunningServer {
 public:
  RunningServer(ServeSettings settings, PreferenceStore& store) : log_(&logBuffer_) {
    settings.port = 0;
    settings.clientDir = (fs::path(::testing::TempDir()) / "tarmac-serve-client").string();
    fs::create_directories(settings.clientDir);
    std::ofstream(fs::path(settings.clientDir) / "index.html") << "page";
    server_ = std::make_unique<ServeServer>(settings, store, log_);
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~RunningServer() { Stop(); }
  // Asks the server to stop and goes on at once (the pages can then read their close frames).
  void RequestStop() { server_->Stop(); }
  void Stop() {
    if (!thread_.joinable()) return;
    server_->Stop();
    thread_.join();
  }
  int port() const { return server_->port(); }
  SharedLog& log() { return logBuffer_; }
  // The CPU time the server's thread has used: all of the server's work runs on it.
  std::chrono::nanoseconds cpuTime() {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
      return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
  }

 private:
  SharedLog logBuffer_;
  std::ostream log_;
  std::unique_ptr<ServeServer> server_;
  std::thread thread_;
};

// One page's socket. Every wait has a deadline, so a server that never answers fails the test
// instead of hanging it.
class PageClient {
 public:
  using tcp = boost::asio::ip::tcp;

  // Connects and upgrades, with the server's own page as the origin unless told otherwise;
  // upgraded() says whether the upgrade went through.
  // receiveBuffer: the socket's receive buffer in bytes (0: the system's), small for a page that
  // reads slowly.
  explicit PageClient(int port, std::string origin = "", int receiveBuffer = 0) : ws_(io_) {
    boost::beast::error_code error;
    tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"),
                           static_cast<unsigned short>(port));
    if (receiveBuffer > 0) {
      ws_.next_layer().open(tcp::v4(), error);
      ws_.next_layer().set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer),
                                  error);
    }
    ws_.next_layer().connect(endpoint, error);
    if (error) return;
    std::string host = "127.0.0.1:" + std::to_string(port);
    if (origin.empty()) origin = "http://" + host;
    ws_.set_option(boost::beast::websocket::stream_base::decorator(
        [origin](boost::beast::websocket::request_type& request) {
          request.set(boost::beast::http::field::origin, origin);
        }));
    bool done = false;
    ws_.async_handshake(host, "/ws", [&](boost::beast::error_code e) {
      error = e;
      done = true;
    });
    RunUntil(done, std::chrono::seconds(5));
    upgraded_ = done && !error;
  }

  bool upgraded() const { return upgraded_; }

  void Send(const std::string& text) {
    bool done = false;
    ws_.async_write(boost::asio::buffer(text),
                    [&](boost::beast::error_code, std::size_t) { done = true; });
    RunUntil(done, std::chrono::seconds(5));
  }
  void Hello(const std::string& player) {
    Send(nlohmann::json{{"type", "hello"}, {"player", player}}.dump());
  }

  // The next message, or nothing when the connection ended (closed() then says so) or none came
  // in time.
  std::optional<nlohmann::json> Next(std::chrono::milliseconds within = std::chrono::seconds(10)) {
    if (closed_) return std::nullopt;
    bool done = false;
    boost::beast::error_code error;
    buffer_.clear();
    ws_.async_read(buffer_, [&](boost::beast::error_code e, std::size_t) {
      error = e;
      done = true;
    });
    RunUntil(done, within);
    if (!done) {
      // The read stays pending; the next call would start a second one.
      Abandon();
      return std::nullopt;
    }
    if (error) {
      closed_ = true;
      closeCode_ = ws_.reason().code;
      return std::nullopt;
    }
    return nlohmann::json::parse(boost::beast::buffers_to_string(buffer_.data()), nullptr, false);
  }

  // The first message of the type, skipping others.
  std::optional<nlohmann::json> NextOf(
      const std::string& type, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
      auto message = Next(std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now()));
      if (!message) return std::nullopt;
      if ((*message)["type"] == type) return message;
    }
    return std::nullopt;
  }

  // Reads until the server ends the connection; its close code, or -1 when it did not end.
  int WaitClosed(std::chrono::milliseconds within = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + within;
    while (!closed_ && std::chrono::steady_clock::now() < end)
      Next(std::chrono::duration_cast<std::chrono::milliseconds>(end -
                                                                 std::chrono::steady_clock::now()));
    return closed_ ? closeCode_ : -1;
  }

  // A normal close from the page's side.
  void Close() {
    bool done = false;
    ws_.async_close(boost::beast::websocket::close_code::normal,
                    [&](boost::beast::error_code) { done = true; });
    RunUntil(done, std::chrono::seconds(5));
  }
  // A reset: the page's machine dropped the connection without a word.
  void Reset() {
    linger option(true, 0);
    boost::beast::error_code ignored;
    ws_.next_layer().set_option(option, ignored);
    ws_.next_layer().close(ignored);
  }
  // Just the TCP close, no close frame.
  void Abandon() {
    boost::beast::error_code ignored;
    ws_.next_layer().close(ignored);
    io_.restart();
    io_.poll();
    closed_ = true;
  }

 private:
  using linger = boost::asio::socket_base::linger;

  void RunUntil(bool& done, std::chrono::steady_clock::duration within) {
    io_.restart();
    auto end = std::chrono::steady_clock::now() + within;
    while (!done && std::chrono::steady_clock::now() < end)
      io_.run_one_for(std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now()));
  }

  boost::asio::io_context io_;
  boost::beast::websocket::stream<tcp::socket> ws_;
  boost::beast::flat_buffer buffer_;
  bool upgraded_ = false;
  bool closed_ = false;
  int closeCode_ = -1;
};

}  // namespace tarmac::testing
