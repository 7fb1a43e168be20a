// What the browser server lets in: WebSocket upgrades from its own pages only, and files from
// the built client's folder only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/serve/ServeServer.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

// Each row is one upgrade: the Origin and Host the browser sent, the address the server listens
// on, and the verdict. The rows show that Origin and Host agreeing is not enough, since a page on
// a foreign name that resolves to this machine sends a matching pair too.
TEST(ServeServerTest, UpgradesOnlyFromItsOwnOrigin) {
  struct Case {
    const char* origin;
    const char* host;
    const char* listen;
    bool allowed;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "127.0.0.1:8080", "127.0.0.1", true},
      {"http://localhost:8080", "localhost:8080", "127.0.0.1", true},
      {"http://LOCALHOST:8080", "localhost:8080", "127.0.0.1", true},
      {"http://[::1]:8080", "[::1]:8080", "127.0.0.1", true},
      {"http://evil.example:8080", "evil.example:8080", "127.0.0.1", false},  // DNS rebinding
      {"http://evil.example", "127.0.0.1:8080", "127.0.0.1", false},
      {"", "127.0.0.1:8080", "127.0.0.1", false},
      {"null", "127.0.0.1:8080", "127.0.0.1", false},
      {"https://127.0.0.1:8080", "127.0.0.1:8080", "127.0.0.1", false},
      {"http://127.0.0.1:9090", "127.0.0.1:9090", "127.0.0.1", false},  // another port's page
      {"http://192.0.2.7:8080", "192.0.2.7:8080", "192.0.2.7", true},
      {"http://192.0.2.7:8080", "192.0.2.7:8080", "0.0.0.0", true},
      {"http://evil.example:8080", "evil.example:8080", "0.0.0.0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOwnOrigin(c.origin, c.host, c.listen, 8080), c.allowed)
        << c.origin << " / " << c.host << " on " << c.listen;
}

// Behind a proxy the Host is the proxy's business: the page's public origin is named instead.
TEST(ServeServerTest, TakesTheNamedPublicOriginsOnly) {
  const std::vector<std::string> origins = {"https://game.example.com", "http://10.0.0.5:8080"};
  EXPECT_TRUE(IsPublicOrigin("https://game.example.com", origins));
  EXPECT_TRUE(IsPublicOrigin("HTTPS://Game.Example.com", origins));
  EXPECT_TRUE(IsPublicOrigin("http://10.0.0.5:8080", origins));
  // Comparing only the beginning of the origin would let ":444" and ".com.evil" through, and
  // ignoring the scheme would let the plain http one through.
  for (const char* refused : {"http://game.example.com", "https://game.example.com:444",
                              "https://evil.example", "", "null", "https://game.example.com.evil"})
    EXPECT_FALSE(IsPublicOrigin(refused, origins)) << refused;
  // With no public origin configured, an empty Origin must not count as a match.
  EXPECT_FALSE(IsPublicOrigin("", {}));
}

TEST(ServeServerTest, ServesOnlyFilesOfTheClientFolder) {
  fs::path root = fs::path(::testing::TempDir()) / "serve-static";
  // The folder's name is the same in each run, and create_symlink below throws if an earlier run's
  // link is still there.
  fs::remove_all(root);
  fs::create_directories(root / "dist" / "assets");
  std::ofstream(root / "dist" / "index.html") << "page";
  std::ofstream(root / "dist" / "assets" / "app-1.js") << "code";
  std::ofstream(root / "dist" / ".env") << "secret";
  std::ofstream(root / "outside.txt") << "not served";
  // By its path this link lies inside dist, but its target does not, so checking the text of the
  // path alone would serve outside.txt.
  fs::create_symlink(root / "outside.txt", root / "dist" / "link.txt");
  // The expected paths are built from the resolved folder, because the temporary folder may itself
  // be reached through a link and path equality compares names, not files.
  fs::path dist = fs::weakly_canonical(root / "dist");

  EXPECT_EQ(StaticFilePath(root / "dist", "/"), dist / "index.html");
  EXPECT_EQ(StaticFilePath(root / "dist", "/index.html?v=2"), dist / "index.html");
  EXPECT_EQ(StaticFilePath(root / "dist", "/assets/app-1.js"), dist / "assets" / "app-1.js");
  // "/.env" and "/assets" both exist under dist, so they are refused for being a dot file and a
  // folder, not for being absent.
  for (const char* refused : {"", "index.html", "/../outside.txt", "/assets/../../outside.txt",
                              "/%2e%2e/outside.txt", "/assets\\..\\..\\outside.txt", "//etc/passwd",
                              "/.env", "/assets/", "/missing.js", "/link.txt", "/assets"})
    EXPECT_EQ(StaticFilePath(root / "dist", refused), std::nullopt) << refused;
  EXPECT_EQ(ContentType("a.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(ContentType("a.unknown"), "application/octet-stream");
}

}  // namespace
}  // namespace tarmac
