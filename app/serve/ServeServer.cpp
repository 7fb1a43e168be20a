#include "app/serve/ServeServer.hpp"

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <chrono>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/serve/EscapedText.hpp"
#include "app/serve/ServeGame.hpp"
#include "app/serve/ServeProtocol.hpp"
#include "platform/store/LockedPreferenceStore.hpp"
#include "platform/store/OpenStore.hpp"
#include "platform/store/PlayerPreferenceStore.hpp"

#ifndef TARMAC_WEB_DIR
#define TARMAC_WEB_DIR "web/dist"
#endif

namespace tarmac {

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The game clock: 60 fixed frames per second, whatever the machine's own pace.
constexpr int kFramesPerSecond = 60;
constexpr std::chrono::nanoseconds kFrame{1'000'000'000 / kFramesPerSecond};
// A server that fell this many frames behind (a stopped debugger, a loaded machine) drops them
// rather than racing to catch up.
constexpr int kMostCatchUpFrames = 10;
// Messages queued to a client that does not read; past this the connection is closed.
constexpr std::size_t kMostQueuedMessages = 600;
// HTTP requests are small: a header and no body.
constexpr std::size_t kLargestRequest = 16 * 1024;
constexpr std::chrono::seconds kHttpTimeout{30};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string Dump(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsWildcard(const std::string& host) {
  return host == "0.0.0.0" || host == "::" || host == "[::]";
}

// The name part of a Host header: "a:1" is "a", "[::1]:8" is "::1".
std::string HostName(std::string_view hostHeader) {
  std::string host(hostHeader);
  if (!host.empty() && host.front() == '[') {
    std::size_t close = host.find(']');
    return close == std::string::npos ? host : host.substr(1, close - 1);
  }
  return host.substr(0, host.rfind(':'));
}

// A page's first message names its player; a connection that says nothing is dropped.
constexpr std::chrono::seconds kHelloTimeout{10};
// A page that does not answer the close handshake (or stopped reading) is cut off after this.
constexpr std::chrono::seconds kCloseTimeout{5};
// Refused messages logged per connection: a burst, then one a second; the rest are counted.
constexpr int kRefusalLogBurst = 5;
constexpr std::chrono::seconds kRefusalLogEvery{1};
// TCP connections open at once beyond the games' (pages loading, upgrades under way); past the
// cap the server stops accepting until one closes, the rest wait in the kernel's queue.
constexpr int kMostHttpConnections = 64;
// After the process ran out of file descriptors, the pause before accepting again.
constexpr std::chrono::milliseconds kAcceptBackoff{100};
// Bytes queued to a page that does not read, beside the message count.
constexpr std::size_t kMostQueuedBytes = 4 * 1024 * 1024;
// On shutdown, how long the pages get to take their close frames.
constexpr std::chrono::seconds kShutdownGrace{1};

// The time of a play as `tarmac prefs players` shows it.
std::string PlayTime(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// What a log line may show of a player id: enough to follow one player through the log, too
// little to play on their save.
std::string PlayerTag(const std::string& id) {
  return id.substr(0, 6) + "...";
}

class GameSession;

// The server's shared parts: the store all games write, the settings, the live connections.
// Everything runs on the one thread of the io_context, so none of it needs a lock.
struct ServerState {
  ServeSettings settings;
  fs::path clientDir;
  PreferenceStore* store = nullptr;
  std::ostream* log = nullptr;
  int playing = 0;  // the games' slots taken
  int sockets = 0;  // every TCP connection open
  int sessionsStarted = 0;
  bool stopping = false;
  std::vector<std::weak_ptr<GameSession>> sessions;
  std::function<void()> socketClosed;  // resumes accepting when it had paused

  void Log(const std::string& line) { *log << "serve: " << line << std::endl; }
  void SocketClosed() {
    --sockets;
    if (socketClosed) socketClosed();
  }
};

std::unique_ptr<std::ofstream> OpenNumbered(const fs::path& first, int number) {
  fs::path path = first;
  if (number > 1) path += "." + std::to_string(number);
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) return nullptr;
  return file;
}

// Opens the next free "session-N.scn" for a session.
std::unique_ptr<std::ofstream> OpenRecording(const fs::path& dir, fs::path& chosen) {
  std::error_code error;
  fs::create_directories(dir, error);
  for (int n = 1; n < 100000; ++n) {
    fs::path path = dir / ("session-" + std::to_string(n) + ".scn");
    if (fs::exists(path, error)) continue;
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary);
    if (!*file) return nullptr;
    chosen = path;
    return file;
  }
  return nullptr;
}

// One WebSocket connection: the page's hello naming its player, then that player's game at 60
// frames a second until either side ends it. It stops once, in Finish, whatever ends it (a
// close, a reset, a timeout, a failed upgrade, the game's end or fault, the server's shutdown):
// the socket is closed and the slot freed there, and every handler that runs later finds it
// stopped and does nothing, so no queued tick or read can bring it back.
class GameSession : public std::enable_shared_from_this<GameSession> {
 public:
  // full: the server has no slot; the page is told so and the connection closed.
  GameSession(tcp::socket socket, ServerState& server, int number, bool full)
      : ws_(std::move(socket)),
        timer_(ws_.get_executor()),
        server_(server),
        number_(number),
        full_(full) {
    if (!full_) ++server_.playing;
  }

  ~GameSession() {
    Finish("the server let it go");
    game_.reset();  // the recording ends before its file closes
  }

  void Run(http::request<http::string_body> request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kLargestMessage);
    ws_.async_accept(
        request, [self = shared_from_this()](beast::error_code error) { self->OnAccept(error); });
  }

  // The server is stopping: a close frame, then the socket.
  void Shutdown() {
    if (stopped_) return;
    // Before the handshake is through there is no WebSocket to send a close frame on.
    if (phase_ == Phase::Upgrading)
      Finish("the server stopped during the upgrade");
    else
      Close(websocket::close_code::going_away);
  }

  bool stopped() const { return stopped_; }

 private:
  enum class Phase { Upgrading, Hello, Playing, Closing };

  void Log(const std::string& line) {
    server_.Log("connection " + std::to_string(number_) + ": " + line);
  }

  void OnAccept(beast::error_code error) {
    if (stopped_) return;
    if (error) {
      Finish("the upgrade failed: " + error.message());
      return;
    }
    if (full_) {
      std::string text = "server full: " + std::to_string(server_.settings.maxPlayers) +
                         " games are playing; try again later";
      Log("refused: " + text);
      Send(Dump({{"type", "full"}, {"message", text}}));
      Close(websocket::close_code::try_again_later);
      return;
    }
    phase_ = Phase::Hello;
    timer_.expires_after(kHelloTimeout);
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error && !self->stopped_ && self->phase_ == Phase::Hello)
        self->Finish("no hello within " + std::to_string(kHelloTimeout.count()) + " s");
    });
    Read();
  }

  // The first message: {"type":"hello","player":ID}. The id is checked before it goes anywhere.
  void Hello(const std::string& text) {
    timer_.cancel();
    nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object() || message.value("type", nlohmann::json()) != "hello") {
      Refuse("the first message must be {\"type\":\"hello\",\"player\":ID}");
      return;
    }
    auto player = message.find("player");
    if (player == message.end() || !player->is_string() ||
        !IsPlayerId(player->get<std::string>())) {
      Refuse("hello: field \"player\" must be a player id, 32 lowercase hexadecimal digits");
      return;
    }
    std::string id = player->get<std::string>();
    try {
      save_ = OpenPlayerSave(*server_.store, id, IsLoopback(server_.settings.host));
      NotePlay(*server_.store, id, PlayTime(std::chrono::system_clock::now()));
    } catch (const std::exception& e) {
      Log(std::string("the player's save cannot be opened: ") + LogText(e.what()));
      Send(Dump(ErrorMessage(std::string("the player's save cannot be opened: ") + e.what())));
      Close(websocket::close_code::internal_error);
      return;
    }
    Log("player " + PlayerTag(id));
    Begin();
  }

  void Refuse(const std::string& reason) {
    Log("refused the hello: " + reason);
    Send(Dump(ErrorMessage(reason)));
    Close(websocket::close_code::policy_error);
  }

  void Begin() {
    ServeGameOptions options;
    options.scenesDir = server_.settings.scenesDir;
    options.startScene = server_.settings.startScene;
    options.memoryMB = server_.settings.memoryMB;
    options.online = !server_.settings.offline;
    if (!server_.settings.recordDir.empty()) {
      fs::path chosen;
      record_ = OpenRecording(server_.settings.recordDir, chosen);
      if (record_)
        Log("recording to " + LogText(chosen.string()));
      else
        Log("cannot write a recording in " + LogText(server_.settings.recordDir));
    }
    if (!server_.settings.tracePath.empty()) {
      trace_ = OpenNumbered(server_.settings.tracePath, number_);
      if (!trace_) Log("cannot write the trace file " + LogText(server_.settings.tracePath));
    }
    options.record = record_.get();
    options.trace = trace_.get();
    game_ = std::make_unique<ServeGame>(*save_, options);
    try {
      game_->Start();
    } catch (const std::exception& e) {
      Log(std::string("the game cannot start: ") + LogText(e.what()));
      Send(Dump(ErrorMessage(std::string("the game cannot start: ") + e.what())));
      Close(websocket::close_code::internal_error);
      return;
    }
    phase_ = Phase::Playing;
    Log("playing");
    Flush();
    next_ = std::chrono::steady_clock::now() + kFrame;
    Tick();
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(beast::error_code error) {
    if (stopped_) return;
    if (error) {
      Finish(ReadEnd(error));
      return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (phase_ == Phase::Hello) {
      if (ws_.got_text())
        Hello(text);
      else
        Refuse("the first message must be {\"type\":\"hello\",\"player\":ID}");
      if (!stopped_) Read();
      return;
    }
    if (phase_ == Phase::Playing) {
      std::optional<std::string> refused =
          !ws_.got_text() ? "binary messages are not understood"
          : IsHello(text) ? "hello: the player is chosen once, when the connection opens"
                          : HandleClientMessage(*game_, text);
      if (GameStopped()) return;
      if (refused) {
        LogRefusal(*refused);
        Send(Dump(ErrorMessage(*refused)));
      }
    }
    // While closing, reads go on so that the page's answer to the close frame is taken.
    if (!stopped_) Read();
  }

  static bool IsHello(const std::string& text) {
    if (text.find("\"hello\"") == std::string::npos) return false;
    nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
    return message.is_object() && message.value("type", nlohmann::json()) == "hello";
  }

  // How the page's side ended, as the log tells it.
  std::string ReadEnd(beast::error_code error) {
    if (error == websocket::error::closed) {
      const websocket::close_reason& reason = ws_.reason();
      return "closed by the page (code " + std::to_string(reason.code) +
             (reason.reason.empty()
                  ? ""
                  : ", \"" + LogText({reason.reason.data(), reason.reason.size()}, 80) + "\"") +
             ")";
    }
    if (error == websocket::error::message_too_big)
      return "a message over " + std::to_string(kLargestMessage) + " bytes: connection closed";
    if (error == beast::error::timeout) return "the page went silent: timed out";
    if (error == asio::error::operation_aborted) return "cut off";
    if (error.category() == beast::error_code(websocket::error::closed).category())
      return "the page broke the protocol: " + error.message();
    return "the connection was lost: " + error.message();
  }

  // A refused message is logged, but a flood of them is not: a burst, then one a second, with
  // the count of those left out.
  void LogRefusal(const std::string& reason) {
    auto now = std::chrono::steady_clock::now();
    if (now - refusalWindow_ >= kRefusalLogEvery) {
      refusalWindow_ = now;
      refusalsLogged_ = 0;
    }
    if (refusalsLogged_ >= kRefusalLogBurst) {
      ++refusalsUnlogged_;
      return;
    }
    ++refusalsLogged_;
    Log("refused a message: " + LogText(reason) + UnloggedRefusals());
  }

  std::string UnloggedRefusals() {
    if (refusalsUnlogged_ == 0) return "";
    std::string told =
        " (and " + std::to_string(refusalsUnlogged_) + " more refused messages not logged)";
    refusalsUnlogged_ = 0;
    return told;
  }

  // A fault of the game's own code (a store that fails, say) ends this connection with the
  // reason told to its page; every other game plays on.
  bool GameStopped() {
    if (game_->fault().empty()) return false;
    Log("the game stopped: " + LogText(game_->fault()));
    Send(Dump(ErrorMessage("the game stopped: " + game_->fault())));
    Close(websocket::close_code::internal_error);
    return true;
  }

  void Tick() {
    timer_.expires_at(next_);
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->OnTick();
    });
  }

  void OnTick() {
    if (stopped_ || phase_ != Phase::Playing) return;
    auto now = std::chrono::steady_clock::now();
    int frames = 0;
    while (next_ <= now && frames < kMostCatchUpFrames) {
      game_->RunFrame();
      next_ += kFrame;
      ++frames;
      if (game_->ended() || !game_->fault().empty()) break;
    }
    if (GameStopped()) return;
    if (next_ <= now) next_ = now + kFrame;
    Flush();
    if (stopped_) return;
    if (game_->ended()) {
      Log("the player quit");
      Send(Dump({{"type", "ended"}}));
      Close(websocket::close_code::normal);
      return;
    }
    Tick();
  }

  void Flush() {
    for (const nlohmann::json& message : game_->TakeMessages()) Send(Dump(message));
  }

  // A page that does not read never holds the others up: its queue is capped, and past the cap
  // the connection is dropped.
  void Send(std::string text) {
    if (stopped_ || phase_ == Phase::Closing) return;
    if (queue_.size() >= kMostQueuedMessages || queuedBytes_ + text.size() > kMostQueuedBytes) {
      Finish("the page stopped reading (" + std::to_string(queue_.size()) +
             " messages waiting): dropped");
      return;
    }
    queuedBytes_ += text.size();
    queue_.push_back(std::move(text));
    if (queue_.size() == 1) Write();
  }

  void Write() {
    ws_.text(true);
    ws_.async_write(asio::buffer(queue_.front()),
                    [self = shared_from_this()](beast::error_code error, std::size_t) {
                      self->OnWrite(error);
                    });
  }

  void OnWrite(beast::error_code error) {
    if (stopped_) return;
    if (error) {
      Finish("cannot send to the page: " + error.message());
      return;
    }
    queuedBytes_ -= queue_.front().size();
    queue_.pop_front();
    if (!queue_.empty())
      Write();
    else if (phase_ == Phase::Closing)
      CloseNow();
  }

  // Closes after the queued messages are out, within kCloseTimeout whatever the page does.
  void Close(websocket::close_code code) {
    if (stopped_ || phase_ == Phase::Closing) return;
    phase_ = Phase::Closing;
    closeCode_ = code;
    timer_.cancel();
    timer_.expires_after(kCloseTimeout);
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->Finish("the page did not take the close: cut off");
    });
    if (queue_.empty()) CloseNow();
  }

  void CloseNow() {
    // Completes once the page answered the close frame (the read under way takes the answer).
    ws_.async_close(closeCode_, [self = shared_from_this()](beast::error_code error) {
      self->Finish(error ? "closing failed: " + error.message()
                         : "closed by the server (code " +
                               std::to_string(static_cast<int>(self->closeCode_)) + ")");
    });
  }

  void Finish(const std::string& reason) {
    if (stopped_) return;
    stopped_ = true;
    timer_.cancel();
    beast::error_code ignored;
    tcp::socket& socket = beast::get_lowest_layer(ws_).socket();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    if (!full_) --server_.playing;
    Log("ended: " + reason + UnloggedRefusals());
    server_.SocketClosed();
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  ServerState& server_;
  int number_;
  bool full_;
  Phase phase_ = Phase::Upgrading;
  bool stopped_ = false;
  websocket::close_code closeCode_ = websocket::close_code::normal;
  std::unique_ptr<PlayerPreferenceStore> save_;
  std::unique_ptr<std::ofstream> record_;
  std::unique_ptr<std::ofstream> trace_;
  // Declared after the files it writes, so that it goes first.
  std::unique_ptr<ServeGame> game_;
  std::deque<std::string> queue_;
  std::size_t queuedBytes_ = 0;
  std::chrono::steady_clock::time_point next_;
  std::chrono::steady_clock::time_point refusalWindow_;
  int refusalsLogged_ = 0;
  int refusalsUnlogged_ = 0;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, ServerState& server)
      : stream_(std::move(socket)), server_(server) {
    ++server_.sockets;
  }

  ~HttpSession() {
    if (!released_) server_.SocketClosed();
  }

  void Read() {
    parser_.emplace();
    parser_->header_limit(kLargestRequest);
    parser_->body_limit(kLargestRequest);
    stream_.expires_after(kHttpTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

 private:
  void OnRead(beast::error_code error) {
    if (error == http::error::header_limit) {
      // A request line that alone fills the limit is a too-long address; else the headers.
      std::string_view read(static_cast<const char*>(buffer_.data().data()), buffer_.size());
      bool longTarget = read.find("\r\n") == std::string_view::npos;
      RefuseRequest(
          longTarget ? http::status::uri_too_long : http::status::request_header_fields_too_large,
          longTarget ? "the address is too long" : "the request headers are too large");
      return;
    }
    if (error == http::error::body_limit) {
      RefuseRequest(http::status::payload_too_large, "requests carry no body here");
      return;
    }
    if (error) return;  // closed, timed out or not HTTP: nothing to answer
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request)) {
      Upgrade(std::move(request));
      return;
    }
    Answer(request);
  }

  void RefuseRequest(http::status status, const std::string& text) {
    http::request<http::string_body> none{http::verb::get, "/", 11};
    Refuse(none, status, text);
  }

  void Upgrade(http::request<http::string_body> request) {
    const ServeSettings& settings = server_.settings;
    std::string origin(request[http::field::origin]);
    std::string host(request[http::field::host]);
    if (request.target() != "/ws") {
      Refuse(request, http::status::not_found, "no WebSocket here; the game's is /ws");
      return;
    }
    if (!IsOwnOrigin(origin, host, settings.host, settings.port) &&
        !IsPublicOrigin(origin, settings.origins)) {
      server_.Log("refused a WebSocket from origin \"" + LogText(origin, 100) + "\" (host \"" +
                  LogText(host, 100) + "\")");
      Refuse(request, http::status::forbidden,
             "WebSocket connections only from this server's page");
      return;
    }
    if (server_.stopping) {
      Refuse(request, http::status::service_unavailable, "the server is stopping");
      return;
    }
    std::erase_if(server_.sessions, [](const auto& weak) { return weak.expired(); });
    bool full = server_.playing >= settings.maxPlayers;
    released_ = true;
    auto session = std::make_shared<GameSession>(stream_.release_socket(), server_,
                                                 ++server_.sessionsStarted, full);
    server_.sessions.push_back(session);
    session->Run(std::move(request));
  }

  template <class Body>
  void Send(http::response<Body> response) {
    auto shared = std::make_shared<http::response<Body>>(std::move(response));
    http::async_write(stream_, *shared,
                      [self = shared_from_this(), shared](beast::error_code error, std::size_t) {
                        if (error || !shared->keep_alive()) {
                          beast::error_code ignored;
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        self->Read();
                      });
  }

  void Refuse(const http::request<http::string_body>& request, http::status status,
              const std::string& text) {
    http::response<http::string_body> response{status, request.version()};
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.keep_alive(false);
    response.body() = text + "\n";
    response.prepare_payload();
    Send(std::move(response));
  }

  void Answer(const http::request<http::string_body>& request) {
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
      Refuse(request, http::status::method_not_allowed, "only GET and HEAD");
      return;
    }
    std::optional<fs::path> file = StaticFilePath(
        server_.clientDir, std::string_view(request.target().data(), request.target().size()));
    std::string body;
    if (file) {
      std::ifstream in(*file, std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      if (in)
        body = content.str();
      else
        file.reset();
    }
    if (!file) {
      bool built = fs::exists(server_.clientDir / "index.html");
      Refuse(request, http::status::not_found,
             built ? "not found" : "the web client is not built: run `npm run build` in web/");
      return;
    }
    http::response<http::string_body> response{http::status::ok, request.version()};
    response.set(http::field::content_type, ContentType(*file));
    response.set(http::field::cache_control, "no-cache");
    response.set("X-Content-Type-Options", "nosniff");
    response.keep_alive(request.keep_alive());
    if (request.method() == http::verb::head) {
      response.content_length(body.size());
    } else {
      response.body() = std::move(body);
      response.prepare_payload();
    }
    Send(std::move(response));
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  ServerState& server_;
  bool released_ = false;  // the socket went on to a game session
};

bool OutOfDescriptors(beast::error_code error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory ||
         error == beast::error_code(ENFILE, boost::system::system_category());
}

asio::ip::address ListenAddress(const std::string& host, beast::error_code& error) {
  std::string bare =
      host.size() > 2 && host.front() == '[' ? host.substr(1, host.size() - 2) : host;
  return Lower(bare) == "localhost" ? asio::ip::make_address("127.0.0.1")
                                    : asio::ip::make_address(bare, error);
}

}  // namespace

struct ServeServer::Impl {
  // Before the io_context, so that the sessions its handlers still hold find it when they go.
  ServerState server;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer backoff{io};
  asio::steady_timer shutdown{io};
  bool acceptPending = false;
  bool backingOff = false;
  bool shortOfDescriptors = false;
  std::chrono::steady_clock::time_point shutdownBy;

  ~Impl() {
    server.socketClosed = nullptr;
    server.stopping = true;
  }

  // Accepts while there is room: a server at its cap of connections leaves the next ones in the
  // kernel's queue, and one out of descriptors pauses instead of spinning on the error.
  void Accept() {
    if (acceptPending || backingOff || server.stopping || !acceptor.is_open()) return;
    if (server.sockets >= server.settings.maxPlayers + kMostHttpConnections) return;
    acceptPending = true;
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      acceptPending = false;
      if (error == asio::error::operation_aborted) return;
      if (OutOfDescriptors(error)) {
        // Told once a shortage, not at every retry.
        if (!shortOfDescriptors)
          server.Log("out of file descriptors: " + error.message() + "; retrying every " +
                     std::to_string(kAcceptBackoff.count()) + " ms");
        shortOfDescriptors = true;
        backingOff = true;
        backoff.expires_after(kAcceptBackoff);
        backoff.async_wait([this](beast::error_code) {
          backingOff = false;
          Accept();
        });
        return;
      }
      if (!error) {
        if (shortOfDescriptors) server.Log("accepting again");
        shortOfDescriptors = false;
        beast::error_code ignored;
        // Each frame goes out at once: Nagle's wait against the page's delayed acknowledgements
        // would bunch frames while the player drives.
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), server)->Read();
      }
      Accept();
    });
  }

  void BeginShutdown() {
    if (server.stopping) return;
    server.stopping = true;
    server.Log("stopping");
    beast::error_code ignored;
    acceptor.close(ignored);
    backoff.cancel();
    for (auto& weak : server.sessions)
      if (auto session = weak.lock()) session->Shutdown();
    shutdownBy = std::chrono::steady_clock::now() + kShutdownGrace;
    WaitForCloses();
  }

  void WaitForCloses() {
    bool open = std::any_of(server.sessions.begin(), server.sessions.end(), [](const auto& weak) {
      auto session = weak.lock();
      return session && !session->stopped();
    });
    if (!open || std::chrono::steady_clock::now() >= shutdownBy) {
      io.stop();
      return;
    }
    shutdown.expires_after(std::chrono::milliseconds(10));
    shutdown.async_wait([this](beast::error_code) { WaitForCloses(); });
  }
};

ServeServer::ServeServer(const ServeSettings& settings, PreferenceStore& store, std::ostream& log)
    : impl_(std::make_unique<Impl>()) {
  ServerState& server = impl_->server;
  server.settings = settings;
  server.clientDir = fs::path(settings.clientDir.empty() ? TARMAC_WEB_DIR : settings.clientDir);
  server.store = &store;
  server.log = &log;
  server.socketClosed = [impl = impl_.get()] { impl->Accept(); };

  beast::error_code error;
  asio::ip::address address = ListenAddress(settings.host, error);
  if (error) throw std::runtime_error("serve: --host " + settings.host + " is not an address");
  tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.port));
  tcp::acceptor& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error)
    throw std::runtime_error("serve: cannot listen on " + settings.host + " port " +
                             std::to_string(settings.port) + ": " + error.message());
  server.settings.port = acceptor.local_endpoint().port();
}

ServeServer::~ServeServer() = default;

int ServeServer::port() const {
  return impl_->server.settings.port;
}

std::string ServeServer::address() const {
  beast::error_code error;
  asio::ip::address address = ListenAddress(impl_->server.settings.host, error);
  std::string shown = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  if (IsWildcard(impl_->server.settings.host)) shown = "127.0.0.1";
  return "http://" + shown + ":" + std::to_string(port()) + "/";
}

void ServeServer::Run() {
  impl_->Accept();
  impl_->io.run();
}

void ServeServer::Stop() {
  asio::post(impl_->io, [impl = impl_.get()] { impl->BeginShutdown(); });
}

bool IsLoopback(const std::string& host) {
  if (Lower(host) == "localhost") return true;
  beast::error_code error;
  std::string bare =
      host.size() > 2 && host.front() == '[' ? host.substr(1, host.size() - 2) : host;
  asio::ip::address address = asio::ip::make_address(bare, error);
  return !error && address.is_loopback();
}

std::vector<std::string> OwnHosts(const std::string& host, int port) {
  std::string p = ":" + std::to_string(port);
  std::vector<std::string> hosts = {"127.0.0.1" + p, "localhost" + p, "[::1]" + p};
  if (!IsLoopback(host) && !IsWildcard(host))
    hosts.push_back((host.find(':') != std::string::npos ? "[" + host + "]" : host) + p);
  return hosts;
}

bool IsOwnOrigin(std::string_view origin, std::string_view hostHeader, const std::string& host,
                 int port) {
  std::string want = Lower(hostHeader);
  if (Lower(origin) != "http://" + want) return false;
  for (const std::string& own : OwnHosts(host, port))
    if (want == Lower(own)) return true;
  // Served on every address: any address literal of this machine with our port (a name could be
  // an attacker's, rebound to this machine).
  if (!IsWildcard(host) || want.size() < 2 ||
      want.substr(want.rfind(':')) != ":" + std::to_string(port))
    return false;
  beast::error_code error;
  asio::ip::make_address(HostName(want), error);
  return !error;
}

bool IsPublicOrigin(std::string_view origin, const std::vector<std::string>& origins) {
  std::string wanted = Lower(origin);
  if (wanted.empty() || wanted == "null") return false;
  return std::any_of(origins.begin(), origins.end(),
                     [&](const std::string& allowed) { return Lower(allowed) == wanted; });
}

std::optional<fs::path> StaticFilePath(const fs::path& root, std::string_view target) {
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (path.empty() || path.front() != '/') return std::nullopt;
  // Only the plain characters a built client's file names use: no escapes, no back-slashes.
  for (char c : path)
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string_view("/._-").find(c) == std::string_view::npos)
      return std::nullopt;
  fs::path relative;
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty()) {
      if (slash != std::string_view::npos) return std::nullopt;  // "//"
    } else if (part.front() == '.') {
      return std::nullopt;  // ".", "..", hidden files
    } else {
      relative /= std::string(part);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (relative.empty() || path.back() == '/') relative /= "index.html";
  std::error_code error;
  fs::path base = fs::weakly_canonical(root, error);
  if (error) return std::nullopt;
  fs::path file = fs::weakly_canonical(base / relative, error);
  if (error || !fs::is_regular_file(file, error)) return std::nullopt;
  // A link inside the folder must not lead out of it.
  auto [end, unused] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (end != base.end()) return std::nullopt;
  return file;
}

std::string ContentType(const fs::path& file) {
  static const std::vector<std::pair<std::string, std::string>> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"}};
  std::string extension = Lower(file.extension().string());
  for (const auto& [ext, type] : types)
    if (ext == extension) return type;
  return "application/octet-stream";
}

int Serve(const ServeSettings& settings, std::ostream& out, std::ostream& log) {
  std::unique_ptr<PreferenceStore> opened;
  try {
    opened = OpenPreferenceStore(settings.prefsPath, kServerWriteWait);
  } catch (const std::exception& e) {
    log << e.what() << '\n';
    return 1;
  }
  LockedPreferenceStore store(*opened);
  std::unique_ptr<ServeServer> server;
  try {
    server = std::make_unique<ServeServer>(settings, store, log);
  } catch (const std::exception& e) {
    log << e.what() << '\n';
    return 1;
  }
  if (!IsLoopback(settings.host))
    log << "warning: serving on " << settings.host
        << ", not only on this machine: anyone who reaches it can play, each player on a save of "
           "their own in this store\n";
  fs::path clientDir(settings.clientDir.empty() ? TARMAC_WEB_DIR : settings.clientDir);
  if (!fs::exists(clientDir / "index.html"))
    log << "warning: the web client is not built in " << clientDir.string()
        << " (npm run build in web/)\n";
  out << "tarmac serve: open " << server->address() << std::endl;

  // The signal is taken on a thread of its own, which only asks the server to stop.
  asio::io_context signalsIo;
  asio::signal_set signals(signalsIo, SIGINT, SIGTERM);
  signals.async_wait([&](beast::error_code error, int) {
    if (!error) server->Stop();
  });
  std::thread signalThread([&] { signalsIo.run(); });
  server->Run();
  signals.cancel();
  signalsIo.stop();
  signalThread.join();
  return 0;
}

}  // namespace tarmac
