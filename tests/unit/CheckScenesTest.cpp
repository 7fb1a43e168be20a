/*
 * Runs CheckScenes on small scene folders written for each case and checks both its return value
 * and its printed report. A case gets a fresh temporary folder with a build.json that lists the
 * scenes and, as a rule, an a.json holding one; the report goes to a string stream and is searched
 * for a fragment. The first test places a single object in a scene that otherwise passes, so the
 * outcome hangs on that object. The second supplies the build list and the scene whole. Cases
 * share no state, and the folder is deleted at the end of each.
 */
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

// The smallest scene here that passes. It is also paired with the empty build list, so that the
// refusal there can only come from the list.
constexpr const char* kOneManager = R"({"objects": [
  {"name": "Canvas", "children": [{"name": "BlackPanel", "components": [{"type": "Image"}]}]},
  {"name": "Splash", "components": [{"type": "Splash", "fields": {"BlackPanel": "Canvas/BlackPanel"}}]}
]})";

// Screen cameras: one that follows nothing shows the player a place, not the car.
constexpr const char* kStandingCamera = R"({"objects": [
  {"name": "View", "components": [{"type": "Camera"}]}
]})";
// Four cameras that are accepted for different reasons: a declared fixed shot, a follower on the
// same object, a follower two levels up the hierarchy (Rig above Pivot above Lens), and a camera
// that draws to a texture instead of the screen.
constexpr const char* kAimedCameras = R"({"objects": [
  {"name": "Intro", "components": [{"type": "Camera", "fields": {"fixedShot": true}}]},
  {"name": "Chase", "components": [{"type": "Camera"}, {"type": "FollowCamera"}]},
  {"name": "Rig", "components": [{"type": "VehicleCamera"}],
   "children": [{"name": "Pivot", "children": [{"name": "Lens", "components": [{"type": "Camera"}]}]}]},
  {"name": "Mirror", "components": [{"type": "Camera", "fields": {"targetTexture": "mirror"}}]}
]})";

// One object in a scene with the one manager, to show what the screen checks refuse.
std::string WithScreen(const std::string& object) {
  // The object becomes the second child of Canvas, which is why the expected messages say
  // "Canvas/Empty" and "Canvas/Mute". The text before it ends in a comma, so it must be exactly
  // one JSON object and not empty.
  return R"({"objects": [
  {"name": "Canvas", "children": [{"name": "BlackPanel", "components": [{"type": "Image"}]}, )" +
         object + R"(]},
  {"name": "Splash", "components": [{"type": "Splash", "fields": {"BlackPanel": "Canvas/BlackPanel"}}]}
]})";
}

// The button always carries the label "Go", so a layout case cannot be refused for missing words.
// The anchor is pasted in unescaped and must not contain quotes or backslashes.
std::string LaidOutButton(const std::string& anchor, int x, int y, int w, int h) {
  return R"({"name": "Go", "components": [{"type": "Button", "fields": {"label": "Go"}},
    {"type": "Layout", "fields": {"anchor": ")" +
         anchor + R"(", "offset": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "size": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(, 0]}}]})";
}

// What a player could not read or reach: a panel with nothing on it, a button that says nothing,
// a button off the screen, under an advert corner or too small for a finger on a phone.
TEST(CheckScenesTest, RefusesAScreenAPlayerCouldNotReadOrReach) {
  struct Case {
    const char* name;
    std::string object;
    // A null here also sets the expected return value to 0; with a fragment it is 1.
    const char* expected;  // part of the output; nullptr: the scene passes
  };
  // Sizes are in units of the 1280x720 screen, not phone pixels. A height of 88 passes the 44 px
  // floor and 60 does not, which puts the phone's scale at 0.5 or more but below 44/60, about
  // 0.73.
  const Case cases[] = {
      {"a laid-out button clear of the corners", LaidOutButton("bottom", 0, 16, 200, 88), nullptr},
      {"an empty panel",
       R"({"name": "Empty", "components": [{"type": "Layout", "fields": {"anchor": "center"}}]})",
       "Canvas/Empty: a panel the scene can show has nothing to draw"},
      {"a panel whose content is a hidden child's text",
       R"({"name": "Note", "components": [{"type": "Layout"}], "children": [
         {"name": "Text", "active": false, "components": [{"type": "Text", "fields": {"text": "Hi"}}]}]})",
       nullptr},
      {"a button with no words", R"({"name": "Mute", "components": [{"type": "Button"}]})",
       "Canvas/Mute: a button with no label"},
      {"a button labelled by its child's text",
       R"({"name": "Ok", "components": [{"type": "Button"}], "children": [
         {"name": "Label", "components": [{"type": "Text", "fields": {"text": "OK"}}]}]})",
       nullptr},
      {"a button off the right edge", LaidOutButton("right", -40, 300, 120, 88),
       "puts a button outside the 1280x720 screen"},
      {"a button under the top-right banner", LaidOutButton("top-right", 16, 8, 120, 88),
       "puts a button under an advert corner"},
      {"a button over the bottom-left rectangle", LaidOutButton("bottom-left", 200, 16, 200, 88),
       "puts a button under an advert corner"},
      {"a button too small for a phone", LaidOutButton("center", 0, 0, 200, 60),
       "is under 44 px on a phone"},
      {"an unknown anchor", LaidOutButton("middle", 0, 0, 200, 88), "anchor \"middle\" is none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // mkdtemp overwrites the six X characters in place, so this has to be a writable string, and
    // the folder's real name can be read from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "tarmac-screen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before CheckScenes reads them.
    std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "A", "file": "a.json"}]})";
    std::ofstream(dir / "a.json") << WithScreen(c.object);
    std::ostringstream out;
    EXPECT_EQ(CheckScenes(dir.string(), out), c.expected ? 1 : 0) << out.str();
    if (c.expected) {
      EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    }
    // Reached even when an expectation above failed, since EXPECT does not leave the loop; an
    // ASSERT there would leave the folder behind.
    fs::remove_all(dir);
  }
}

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
    // A folder called a.json does exist under the listed name, so this case fails if the check
    // only asks whether the path is there.
    if (c.scene)
      std::ofstream(dir / "a.json") << c.scene;
    else
      fs::create_directory(dir / "a.json");
    std::ostringstream out;
    EXPECT_EQ(CheckScenes(dir.string(), out), c.exit) << out.str();
    // Searched for in passing cases too: a return value of 0 must come with a report of "0 with
    // errors".
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tarmac
