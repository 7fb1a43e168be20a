/*
 * Checks the help given to someone writing a scenario: a listing of what a scene offers, and
 * suggestions after a mistyped name. The listing is made from the Yard scene in the test data and
 * searched for expected pieces. The suggestions are tested twice, first straight from ClosestNames
 * on a fixed list, then through ParseScenario and RunScenario, where they arrive in the result's
 * failure text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Commands.hpp"
#include "app/runner/Closest.hpp"
#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"

namespace tarmac {
namespace {

TEST(DescribeTest, ListsWhatAScenarioCanNameInAScene) {
  std::ostringstream out;
  ASSERT_EQ(DescribeScene("Yard", TARMAC_TEST_DATA_DIR "/runner", out), 0) << out.str();
  const std::string text = out.str();
  // Each piece is looked for on its own, so their order is not checked; a line break inside a
  // piece does pin what must follow directly, as Button under Retry.
  for (const char* expected : {
           "scene Yard (build index 0, Yard.json)\n",
           "Canvas/Menu/Retry\n  Button\n",          // objects by path, with components
           "    on press: Game_Play.SceneChange\n",  // a button's bound action
           "  Game_Play\n    .Loadingpanel  object = Canvas/Loading\n",  // a field and its object
           "    actions: SceneChange\n",                                 // a class's actions
           "Canvas/Hidden  (inactive)\n",                                // what starts hidden
           "Music  tag:Music\n",                                         // tags
           "  Animator  (disabled)\n",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;

  std::ostringstream unknown;
  EXPECT_EQ(DescribeScene("Nowhere", TARMAC_TEST_DATA_DIR "/runner", unknown), kUsageError);
  EXPECT_NE(unknown.str().find("no scene \"Nowhere\""), std::string::npos) << unknown.str();
}

TEST(ClosestNamesTest, NamesLikelyTyposAndNothingFarOff) {
  const std::vector<std::string> names = {"GameManager", "Gamemanager_racing", "Player",
                                          "PauseBtn"};
  struct Case {
    const char* wrong;
    const char* expected;
  };
  // "gamemanager" has two case slips, G and M, which cost 2 x 0.5 = 1; Gamemanager_racing is seven
  // letters longer still and is not offered.
  const Case cases[] = {
      {"GameManger", "; closest: GameManager"},   // a letter left out
      {"gamemanager", "; closest: GameManager"},  // case slips count half
      {"Plyer", "; closest: Player"},
      {"Zebra", ""},        // nothing near: no noise
      {"GameManager", ""},  // the name itself is not its own suggestion
  };
  for (const Case& c : cases) EXPECT_EQ(ClosestNames(c.wrong, names), c.expected) << c.wrong;
}

TEST(ClosestNamesTest, AMistypedNameInAScenarioNamesTheClosestOnes) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // The rows cover a class, an action, a field and object paths. For a path the suggestion is the
  // mistyped last part, Retry, not the whole path.
  const Case cases[] = {
      {"call Game_Ply.SceneChange", "no component class Game_Ply; closest: Game_Play"},
      {"call Game_Play.Scenechange",
       "has no action or operation Scenechange; closest: SceneChange"},
      {"expect shown Game_Play.Loadingpannel", "closest: Game_Play.Loadingpanel"},
      {"expect shown Canvs", "closest: Canvas"},
      {"expect shown Canvas/Menu/Retyr", "closest: Retry"},
  };
  // The mistyped line must still parse: the error is expected from the run, as a failed result and
  // not an exception.
  for (const Case& c : cases) {
    Scenario scenario = ParseScenario(
        std::string("scenes \"") + TARMAC_TEST_DATA_DIR + "/runner\"\nlaunch\n" + c.line + "\n",
        "/t.scn");
    RunResult result = RunScenario(scenario, {});
    EXPECT_FALSE(result.passed) << c.line;
    EXPECT_NE(result.failure.find(c.expected), std::string::npos) << result.failure;
  }
}

}  // namespace
}  // namespace tarmac
