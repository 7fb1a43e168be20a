#pragma once
// `tarmac serve`: the web client's files over HTTP and one WebSocket, each connection playing its
// own game in real time at a fixed 60 frames per second of game clock, on one shared store.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

// Games one server plays at once unless told otherwise. The server plays every game on one thread,
// so this is what one core holds at 60 frames a second in the busiest scene (a race, every page
// driving), as the load test measures it: 64 games took 85 % of a core with no gap between frames
// over 25 ms, 80 saturated it. A third is left spare for scene loads and slower machines.
constexpr int kDefaultMostPlayers = 48;

struct ServeSettings {
  int port = 8080;  // 0: any free port (the address printed says which)
  std::string host = "127.0.0.1";
  std::string prefsPath;   // empty: the game's own store; else a file or a postgresql:// address
  std::string scenesDir;   // empty: the project's scenes/
  std::string startScene;  // empty: the launch scene; else a scene of the build list
  std::string clientDir;   // empty: the project's built client, web/dist
  std::string recordDir;   // empty: no recording
  std::string tracePath;   // empty: no trace file
  int memoryMB = 4096;
  bool offline = false;
  int maxPlayers = kDefaultMostPlayers;  // games at once; more are told "server full"
  // The page's public origins behind a proxy ("https://game.example.com"): upgrades from them are
  // taken whatever Host the proxy passes.
  std::vector<std::string> origins;
};

// The largest client message taken, bytes; a larger one closes its connection.
constexpr std::size_t kLargestMessage = 16 * 1024;

class PreferenceStore;

// The server, listening from its construction: Run serves until Stop, which may be called from
// any thread (a test's, or the signal handler's). Every game plays its player's save in store.
class ServeServer {
 public:
  // Throws std::runtime_error when it cannot listen.
  ServeServer(const ServeSettings& settings, PreferenceStore& store, std::ostream& log);
  ~ServeServer();
  ServeServer(const ServeServer&) = delete;
  ServeServer& operator=(const ServeServer&) = delete;

  // The port listened on (the one chosen when the settings said 0).
  int port() const;
  // The page's address, as printed for the player.
  std::string address() const;
  // Serves until Stop: every game then gets a close frame, and Run returns once they are closed
  // (or after a second).
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// `tarmac serve`: runs until Ctrl-C (or SIGTERM); 0 when it stopped cleanly.
int Serve(const ServeSettings& settings, std::ostream& out, std::ostream& log);

// Whether an address is on this machine only (127.0.0.0/8, ::1, localhost).
bool IsLoopback(const std::string& host);
// The Host header values a page of this server is reached under, for `host` and `port`.
std::vector<std::string> OwnHosts(const std::string& host, int port);
// Whether a WebSocket upgrade comes from a page of this server: the Origin is this server's
// own address (the Host it was reached under, which must be one of ours).
bool IsOwnOrigin(std::string_view origin, std::string_view hostHeader, const std::string& host,
                 int port);
// Whether origin is one of the public origins the server was given (scheme, name and port alike).
bool IsPublicOrigin(std::string_view origin, const std::vector<std::string>& origins);
// The file under root that the request target names, or nothing for a target that leaves root,
// names a hidden file or is not a regular file. "/" is index.html.
std::optional<std::filesystem::path> StaticFilePath(const std::filesystem::path& root,
                                                    std::string_view target);
// The Content-Type for a file name.
std::string ContentType(const std::filesystem::path& file);

}  // namespace tarmac
