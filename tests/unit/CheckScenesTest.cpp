#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

// A scene whose manager sits on two objects: each would run the screen.
constexpr const char* kTwoManagers = R"({"objects": [
  {"name": "Canvas", "children": [{"name": "BlackPanel", "components": [{"type": "Image"}]}]},
  {"name": "Splash", "components": [{"type": "Splash", "fields": {"BlackPanel": "Canvas/BlackPanel"}}]},
  {"name": "Splash2", "components": [{"type": "Splash", "fields": {"BlackPanel": "Canvas/BlackPanel"}}]}
]})";

constexpr const char* kOneManager = R"({"objects": [
  {"name": "Canvas", "children": [{"name": "BlackPanel", "components": [{"type": "Image"}]}]},
  {"name": "Splash", "components": [{"type": "Splash", "fields": {"BlackPanel": "Canvas/BlackPanel"}}]}
]})";

// Screen cameras: one that follows nothing shows the player a place, not the car.
constexpr const char* kStandingCamera = R"({"objects": [
  {"name": "View", "components": [{"type": "Camera"}]}
]})";
constexpr const char* kAimedCameras = R"({"objects": [
  {"name": "Intro", "components": [{"type": "Camera", "fields": {"fixedShot": true}}]},
  {"name": "Chase", "components": [{"type": "Camera"}, {"type": "FollowCamera"}]},
  {"name": "Rig", "components": [{"type": "VehicleCamera"}],
   "children": [{"name": "Pivot", "children": [{"name": "Lens", "components": [{"type": "Camera"}]}]}]},
  {"name": "Mirror", "components": [{"type": "Camera", "fields": {"targetTexture": "mirror"}}]}
]})";

TEST(CheckScenesTest, RefusesWhatNoGameCouldRunWithAClearError) {
  struct Case {
    const char* name;
    const char* build;     // build.json
    const char* scene;     // a.json, or nullptr for a folder of that name
    const char* expected;  // part of the output
    int exit;
  };
  const Case cases[] = {
      {"one manager", R"({"scenes": [{"name": "A", "file": "a.json"}]})", kOneManager,
       "0 with errors", 0},
      {"empty build list", R"({"scenes": []})", kOneManager, "lists no scenes", 1},
      {"a folder named as the scene file", R"({"scenes": [{"name": "A", "file": "a.json"}]})",
       nullptr, "is a directory", 1},
      {"the manager twice", R"({"scenes": [{"name": "A", "file": "a.json"}]})", kTwoManagers,
       "the manager Splash is on 2 objects (Splash, Splash2)", 1},
      {"a screen camera that follows nothing", R"({"scenes": [{"name": "A", "file": "a.json"}]})",
       kStandingCamera, "the camera View draws to the screen but follows nothing", 1},
      {"cameras that follow, a fixed shot and a mirror",
       R"({"scenes": [{"name": "A", "file": "a.json"}]})", kAimedCameras, "0 with errors", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pattern = (fs::temp_directory_path() / "tarmac-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "build.json") << c.build;
    if (c.scene)
      std::ofstream(dir / "a.json") << c.scene;
    else
      fs::create_directory(dir / "a.json");
    std::ostringstream out;
    EXPECT_EQ(CheckScenes(dir.string(), out), c.exit) << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tarmac
