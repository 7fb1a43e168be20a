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
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/serve/ServeGame.hpp"
#include "app/serve/ServeProtocol.hpp"
#include "platform/store/LockedPreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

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

// The server's shared parts: the store all games write, the settings, the live connections.
struct ServerState {
  ServeSettings settings;
  fs::path clientDir;
  PreferenceStore* store = nullptr;
  std::ostream* log = nullptr;
  int connections = 0;
  int sessionsStarted = 0;
  std::vector<std::weak_ptr<class GameSession>> sessions;
};

// Opens the next free "session-N.scn" (and the trace file) for a session.
std::unique_ptr<std::ofstream> OpenNumbered(const fs::path& first, int number) {
  fs::path path = first;
  if (number > 1) path += "." + std::to_string(number);
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) return nullptr;
  return file;
}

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

class GameSession : public std::enable_shared_from_this<GameSession> {
 public:
  GameSession(tcp::socket socket, ServerState& server, int number)
      : ws_(std::move(socket)), timer_(ws_.get_executor()), server_(server), number_(number) {}

  ~GameSession() {
    game_.reset();  // the recording ends before its file closes
    --server_.connections;
  }

  void Run(http::request<http::string_body> request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kLargestMessage);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
      if (!error) self->Begin();
    });
  }

  void Stop() {
    timer_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close();
  }

 private:
  void Log(const std::string& line) {
    *server_.log << "serve: connection " << number_ << ": " << line << std::endl;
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
        Log("recording to " + chosen.string());
      else
        Log("cannot write a recording in " + server_.settings.recordDir);
    }
    if (!server_.settings.tracePath.empty()) {
      trace_ = OpenNumbered(server_.settings.tracePath, number_);
      if (!trace_) Log("cannot write the trace file " + server_.settings.tracePath);
    }
    options.record = record_.get();
    options.trace = trace_.get();
    game_ = std::make_unique<ServeGame>(*server_.store, options);
    try {
      game_->Start();
    } catch (const std::exception& e) {
      Log(std::string("the game cannot start: ") + e.what());
      Send(Dump(ErrorMessage(std::string("the game cannot start: ") + e.what())));
      Close();
      return;
    }
    Log("playing");
    Flush();
    next_ = std::chrono::steady_clock::now() + kFrame;
    Read();
    Tick();
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(beast::error_code error) {
    if (error) {
      if (error == websocket::error::message_too_big)
        Log("a message over " + std::to_string(kLargestMessage) + " bytes: connection closed");
      Finish();
      return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    std::optional<std::string> refused =
        ws_.got_text() ? HandleClientMessage(*game_, text) : "binary messages are not understood";
    if (Stopped()) return;
    if (refused) {
      Log("refused a message: " + *refused);
      Send(Dump(ErrorMessage(*refused)));
    }
    Read();
  }

  // A fault of the game's own code (a store that fails, say) ends this connection with the
  // reason told to its page; every other game plays on.
  bool Stopped() {
    if (game_->fault().empty()) return false;
    Log("the game stopped: " + game_->fault());
    Send(Dump(ErrorMessage("the game stopped: " + game_->fault())));
    Close();
    return true;
  }

  void Tick() {
    timer_.expires_at(next_);
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->OnTick();
    });
  }

  void OnTick() {
    auto now = std::chrono::steady_clock::now();
    int frames = 0;
    while (next_ <= now && frames < kMostCatchUpFrames) {
      game_->RunFrame();
      next_ += kFrame;
      ++frames;
      if (game_->ended() || !game_->fault().empty()) break;
    }
    if (Stopped()) return;
    if (next_ <= now) next_ = now + kFrame;
    Flush();
    if (game_->ended()) {
      Log("the player quit");
      Send(Dump({{"type", "ended"}}));
      Close();
      return;
    }
    Tick();
  }

  void Flush() {
    for (const nlohmann::json& message : game_->TakeMessages()) Send(Dump(message));
  }

  void Send(std::string text) {
    if (closing_) return;
    if (queue_.size() >= kMostQueuedMessages) {
      Log("the client stopped reading: connection closed");
      Stop();
      return;
    }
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
    if (error) {
      queue_.clear();
      Finish();
      return;
    }
    queue_.pop_front();
    if (!queue_.empty()) {
      Write();
    } else if (closing_) {
      CloseNow();
    }
  }

  // Closes after the queued messages are out.
  void Close() {
    closing_ = true;
    timer_.cancel();
    if (queue_.empty()) CloseNow();
  }

  void CloseNow() {
    ws_.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](beast::error_code) { self->Finish(); });
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    timer_.cancel();
    Log("ended");
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  ServerState& server_;
  int number_;
  std::unique_ptr<std::ofstream> record_;
  std::unique_ptr<std::ofstream> trace_;
  // Declared after the files it writes, so that it goes first.
  std::unique_ptr<ServeGame> game_;
  std::deque<std::string> queue_;
  std::chrono::steady_clock::time_point next_;
  bool closing_ = false;
  bool finished_ = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, ServerState& server)
      : stream_(std::move(socket)), server_(server) {}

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
    if (error) return;  // closed, timed out or not HTTP: nothing to answer
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request)) {
      Upgrade(std::move(request));
      return;
    }
    Answer(request);
  }

  void Upgrade(http::request<http::string_body> request) {
    const ServeSettings& settings = server_.settings;
    std::string origin(request[http::field::origin]);
    std::string host(request[http::field::host]);
    if (request.target() != "/ws") {
      Refuse(request, http::status::not_found, "no WebSocket here; the game's is /ws");
      return;
    }
    if (!IsOwnOrigin(origin, host, settings.host, settings.port)) {
      *server_.log << "serve: refused a WebSocket from origin \"" << origin << "\" (host \"" << host
                   << "\")" << std::endl;
      Refuse(request, http::status::forbidden,
             "WebSocket connections only from this server's page");
      return;
    }
    if (server_.connections >= kMostConnections) {
      *server_.log << "serve: refused a connection: " << kMostConnections << " are playing"
                   << std::endl;
      Refuse(request, http::status::service_unavailable,
             std::to_string(kMostConnections) + " games are playing; try again later");
      return;
    }
    ++server_.connections;
    auto session =
        std::make_shared<GameSession>(stream_.release_socket(), server_, ++server_.sessionsStarted);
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
};

void Accept(tcp::acceptor& acceptor, ServerState& server) {
  acceptor.async_accept([&acceptor, &server](beast::error_code error, tcp::socket socket) {
    if (error) {
      if (error == asio::error::operation_aborted) return;
    } else {
      std::make_shared<HttpSession>(std::move(socket), server)->Read();
    }
    Accept(acceptor, server);
  });
}

}  // namespace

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
  std::unique_ptr<SqlitePreferenceStore> sqlite;
  try {
    // Only the game's own default place gets its folders made: on a fresh machine nothing
    // else creates them before the first serve.
    sqlite = settings.prefsPath.empty()
                 ? std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::DefaultPath(),
                                                           SqlitePreferenceStore::Folder::Create)
                 : std::make_unique<SqlitePreferenceStore>(settings.prefsPath);
  } catch (const std::exception& e) {
    log << e.what() << '\n';
    return 1;
  }
  LockedPreferenceStore store(*sqlite);

  ServerState server;
  server.settings = settings;
  server.clientDir = fs::path(settings.clientDir.empty() ? TARMAC_WEB_DIR : settings.clientDir);
  server.store = &store;
  server.log = &log;

  asio::io_context io;
  tcp::acceptor acceptor(io);
  beast::error_code error;
  std::string bare = settings.host.size() > 2 && settings.host.front() == '['
                         ? settings.host.substr(1, settings.host.size() - 2)
                         : settings.host;
  asio::ip::address address = Lower(bare) == "localhost" ? asio::ip::make_address("127.0.0.1")
                                                         : asio::ip::make_address(bare, error);
  if (error) {
    log << "serve: --host " << settings.host << " is not an address\n";
    return 1;
  }
  tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.port));
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    log << "serve: cannot listen on " << settings.host << " port " << settings.port << ": "
        << error.message() << '\n';
    return 1;
  }
  server.settings.port = acceptor.local_endpoint().port();
  if (!IsLoopback(settings.host))
    log << "warning: serving on " << settings.host
        << ", not only on this machine: anyone who reaches it can play on this store\n";
  if (!fs::exists(server.clientDir / "index.html"))
    log << "warning: the web client is not built in " << server.clientDir.string()
        << " (npm run build in web/)\n";
  std::string shown = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  if (IsWildcard(settings.host)) shown = "127.0.0.1";
  out << "tarmac serve: open http://" << shown << ":" << server.settings.port << "/" << std::endl;

  asio::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&](beast::error_code, int) {
    log << "serve: stopping" << std::endl;
    acceptor.close();
    for (auto& weak : server.sessions)
      if (auto session = weak.lock()) session->Stop();
    io.stop();
  });
  Accept(acceptor, server);
  io.run();
  return 0;
}

}  // namespace tarmac
