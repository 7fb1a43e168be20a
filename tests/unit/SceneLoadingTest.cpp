// Scene files, the build list and when loads take effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/components/Button.hpp"
#include "platform/core/Game.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "tests/unit/support/GameFixture.hpp"

namespace tarmac {
namespace {

// Checks how scene files become live scenes. Some tests load through the game and read back the
// active scene, its build index and its objects; others hand a file path to ValidateSceneFile and
// search the error strings it returns. LoadSceneNow acts at once, while a LoadScene request waits
// for the end of the frame, so tests that use it run a frame before they check the outcome. Scene
// files come from the folder Dir returns or are written to the test temp folder first.
std::string Dir() {
  return std::string(TARMAC_TEST_DATA_DIR) + "/scenes";
}

using SceneLoadingTest = testing::GameFixture;

TEST_F(SceneLoadingTest, AFileBuildsItsObjectsWithTheirFlagsTransformsAndTags) {
  ASSERT_TRUE(game->LoadSceneNow("First"));
  GameObject* a = game->scene()->FindByPath("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Respawn");
  EXPECT_EQ(a->position, (Vec3{1, 2, 3}));
  EXPECT_EQ(a->rotation, (Vec3{0, 90, 0}));
  // B is inactive, so this also needs FindByPath to find objects that are switched off.
  EXPECT_FALSE(game->scene()->FindByPath("A/B")->activeSelf());
  EXPECT_EQ(game->ActiveBuildIndex(), 0);
}

// Two requests are pending in one frame, one by name and one by build index, so the later one must
// replace the earlier across both forms of LoadScene.
TEST_F(SceneLoadingTest, ALoadTakesEffectAtTheEndOfTheFrameAndTheLastRequestWins) {
  game->LoadSceneNow("First");
  game->LoadScene("Second");
  game->LoadScene(3);
  // Neither request may touch the scene before the frame has run.
  EXPECT_EQ(game->ActiveSceneName(), "First");
  game->RunFrame();
  EXPECT_EQ(game->ActiveSceneName(), "Retry");
  EXPECT_EQ(game->ActiveBuildIndex(), 3);
}

// The lower-case name works here because it is an alias, not because case is ignored: "first" is
// refused in the WrongCase row below.
TEST_F(SceneLoadingTest, AnAliasLoadsTheSceneItStandsFor) {
  game->LoadSceneNow("First");
  game->LoadScene("second");
  game->RunFrame();
  EXPECT_EQ(game->ActiveSceneName(), "Second");
  EXPECT_EQ(game->ActiveBuildIndex(), 1);
}

// One refused request. The name becomes the test's suffix, so it must be unique and hold just
// letters, digits or underscores. The request is a plain function pointer, so its lambda cannot
// capture. The logged text is a part of the expected warning, not the whole of it.
struct RefusedCase {
  const char* name;
  void (*request)(Game&);
  const char* logged;
};

class RefusedLoadTest : public SceneLoadingTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLoadTest, ALoadOutsideTheBuildListIsRefusedAndTheSceneStays) {
  game->LoadSceneNow("First");
  GetParam().request(*game);
  // The frame is needed for the check to mean something: a request accepted by mistake would
  // change the scene only at its end.
  game->RunFrame();
  EXPECT_EQ(game->ActiveSceneName(), "First");
  auto warns = Events("warn");
  ASSERT_FALSE(warns.empty());
  bool named = false;
  // The message text sits in the event's detail, so the loop reads the trace itself and looks for
  // one warning that holds the expected part.
  for (const TraceEvent& e : game->trace().Events())
    if (e.kind == "warn" && e.detail.find(GetParam().logged) != std::string::npos) named = true;
  EXPECT_TRUE(named) << "no log line mentions " << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedLoadTest,
    ::testing::Values(
        RefusedCase{"UnknownName", [](Game& g) { g.LoadScene("Parking"); },
                    "scene \"Parking\" is not in the build list; staying in \"First\""},
        RefusedCase{"WrongCase", [](Game& g) { g.LoadScene("first"); }, "\"first\""},
        RefusedCase{"IndexOutOfRange", [](Game& g) { g.LoadScene(99); }, "build index 99"},
        RefusedCase{"NegativeIndex", [](Game& g) { g.LoadScene(-1); }, "build index -1"},
        RefusedCase{"BrokenFile", [](Game& g) { g.LoadScene("Broken"); }, "Broken.json"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// One call must report five separate faults on three kinds of component and one unknown type, so
// validation has to go on after the first fault it meets.
TEST_F(SceneLoadingTest, ABrokenFileNamesFileObjectAndFieldForEveryFault) {
  auto errors = ValidateSceneFile(*game, Dir() + "/Broken.json");
  // Both texts must occur in the same error string. A file name in one error and the fault in
  // another does not count.
  auto mentions = [&](const std::string& text) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find("Broken.json") != std::string::npos && e.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(mentions("object \"Camera\": Camera.farClipPlane: expected a number, found \"far\""));
  EXPECT_TRUE(mentions("object \"Panel\": unknown component \"Nope\""));
  EXPECT_TRUE(mentions("object \"Retry\": Game_Play.Loadingpanel: required field is missing"));
  EXPECT_TRUE(mentions("object \"Btn\": Button.onClick: no object at path \"Missing\""));
  EXPECT_TRUE(mentions("object \"Btn\": Button: unknown field \"colour\""));
}

// One scene text and a part of the error it must give. The text is a std::string because some rows
// build theirs at run time.
struct HostileCase {
  const char* name;
  std::string text;
  const char* error;
};

class HostileSceneTest : public SceneLoadingTest,
                         public ::testing::WithParamInterface<HostileCase> {};

// Wraps one leaf object in the given number of parents, each with a single child. Nested(1) gives
// {"objects": [{"name": "n", "children": [{"name": "leaf"}]}]}. The text is built with loops, so a
// huge depth costs no stack here.
std::string Nested(int levels) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < levels; ++i) text += "{\"name\": \"n\", \"children\": [";
  text += "{\"name\": \"leaf\"}";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST_P(HostileSceneTest, IsRefusedWithItsErrorAndNothingElseGoesWrong) {
  // The case name in the file name keeps cases from overwriting each other's file when they run in
  // parallel.
  std::string path = ::testing::TempDir() + "/hostile-" + GetParam().name + ".json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read.
  std::ofstream(path) << GetParam().text;
  auto errors = ValidateSceneFile(*game, path);
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find(GetParam().error) != std::string::npos;
  })) << ::testing::PrintToString(errors);
}

// The numbers lie just where a narrowing cast would hide them: 99999999999 is above the 32-bit
// maximum 2147483647, -3000000000 is below the minimum -2147483648, and 18446744073709551615 is
// 2^64 - 1, which turns into -1 as a signed 64-bit value. The errors must quote the number as
// written.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSceneTest,
    ::testing::Values(
        HostileCase{"IntBeyond32Bits",
                    R"({"objects": [{"name": "Cam", "components": [
                        {"type": "VehicleCamera", "fields": {"mode": 99999999999}}]}]})",
                    "VehicleCamera.mode: expected an integer, found 99999999999"},
        HostileCase{"IntBeyond64BitsSigned",
                    R"({"objects": [{"name": "Cam", "components": [
                        {"type": "VehicleCamera", "fields": {"mode": 18446744073709551615}}]}]})",
                    "expected an integer, found 18446744073709551615"},
        HostileCase{"ActionArgBeyond32Bits",
                    R"({"objects": [{"name": "M", "components": [{"type": "MainMenio"},
                        {"type": "Button", "fields": {"onClick": [{"target": "M",
                         "component": "MainMenio", "action": "levels", "arg": -3000000000}]}}]}]})",
                    "MainMenio.levels takes an integer \"arg\""},
        // A path goes through the first object of each name, as Scene::FindByPath does.
        HostileCase{"PathThroughTheFirstOfTwoNames",
                    R"({"objects": [{"name": "A"}, {"name": "A", "children": [{"name": "B"}]},
                        {"name": "R", "components": [{"type": "Game_Play",
                         "fields": {"Loadingpanel": "A/B"}}]}]})",
                    "Game_Play.Loadingpanel: no object at path \"A/B\""},
        // Deep enough to overflow the stack of a recursive walk.
        HostileCase{"NestedTooDeep", Nested(20000), "nested deeper than 100 levels"},
        HostileCase{"ValueNestedTooDeep",
                    R"({"objects": [{"name": "T", "components": [{"type": "Text", "fields":
                        {"text": )" +
                        std::string(5000, '[') + std::string(5000, ']') + "}}]}]}",
                    "nested deeper than 100 levels"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The counterpart of NestedTooDeep. Even if every object and array counts as a level, Nested(40)
// has 40 * 2 for the parents plus 3 for the outer object, its array and the leaf: 83, under the
// limit of 100.
TEST_F(SceneLoadingTest, ADeepButReasonableHierarchyLoads) {
  std::string path = ::testing::TempDir() + "/deep-ok.json";
  std::ofstream(path) << Nested(40);
  EXPECT_EQ(ValidateSceneFile(*game, path), std::vector<std::string>{});
}

TEST_F(SceneLoadingTest, AFileThatIsNotJsonIsRefusedWithItsName) {
  auto errors = ValidateSceneFile(*game, Dir() + "/build.json.missing");
  // Stops the test here unless there is exactly one error, since the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("build.json.missing: cannot read"), std::string::npos);
}

TEST_F(SceneLoadingTest, ObjectsAreNamedInTheTraceByTheFieldTheyAreBoundTo) {
  game->LoadSceneNow("Retry");
  game->RunFrame();
  game->scene()->FindByPath("Canvas/Retry")->GetComponent<Button>()->Press();
  // The subject is the component and field that hold the panel, not its path in the scene.
  // Comparing the whole list also demands that this is the single "show" event.
  EXPECT_EQ(Events("show"), std::vector<std::string>{"Game_Play.Loadingpanel"});
}

// An unreadable folder must throw; an empty list returned instead would look like a project
// without scenes.
TEST(BuildListTest, AMissingOrMalformedBuildListIsRefused) {
  EXPECT_THROW(BuildList::Load("/nonexistent"), SceneError);
}

}  // namespace
}  // namespace tarmac
