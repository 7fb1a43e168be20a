#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Scenario.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "state/AdvertBreak.hpp"
#include "state/Selections.hpp"
#include "state/StateComponents.hpp"

namespace tarmac {
namespace {

// A site of the advert break, as the front-end screens use it; the break ends in a load of "Next".
class AdvertSite : public Component {
 public:
  static void Describe(Schema<AdvertSite>& s) {
    s.Object("LoadingPanel", &AdvertSite::LoadingPanel);
    s.Objects("Panels", &AdvertSite::Panels, Need::Optional);
    s.Action("Go", &AdvertSite::Go);
  }
  void Go() { LoadingScene(); }
  ObjectRef LoadingPanel;
  std::vector<ObjectRef> Panels;

 private:
  Task LoadingScene() {
    co_await AdvertBreak(*this, LoadingPanel, Banner::ShowThenHide);
    game().LoadScene("Next");
  }
};

// Skips an operation, as the game does with a missing object.
class Warner : public Component {
 public:
  static void Describe(Schema<Warner>& s) { s.Action("Skip", &Warner::Skip); }
  void Skip() { game().Warn("nothing to skip"); }
};

// Writes every physics report its object receives to the developer log.
class ReportLog : public Component {
 public:
  void OnTriggerEnter(GameObject& other) override { Log("enter " + other.name()); }
  void OnTriggerStay(GameObject& other) override { Log("stay " + other.name()); }
  void OnTriggerExit(GameObject& other) override { Log("exit " + other.name()); }
  void OnCollisionEnter(GameObject& other) override { Log("collision " + other.name()); }
};

const ComponentRegistry& FixtureRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    RegisterStateComponents(r);
    RegisterSelectionValues(r);
    r.Add<AdvertSite>("AdvertSite");
    r.Add<Warner>("Warner");
    r.Add<ReportLog>("ReportLog");
    return r;
  }();
  return registry;
}

struct Outcome {
  RunResult result;
  std::string timeline;
  std::string trace;
};

Outcome Play(const std::string& text, PreferenceStore* store = nullptr) {
  MemoryPreferenceStore memory;
  std::ostringstream timeline, trace;
  RunOptions options;
  options.scenesDir = TARMAC_TEST_DATA_DIR "/runner/fixtures";
  options.registry = &FixtureRegistry();
  options.store = store ? store : &memory;
  options.timeline = &timeline;
  options.trace = &trace;
  Outcome outcome;
  outcome.result = RunScenario(ParseScenario(text, "inline.scn"), options);
  outcome.timeline = timeline.str();
  outcome.trace = trace.str();
  return outcome;
}

void ExpectPasses(const std::string& text) {
  Outcome o = Play(text);
  EXPECT_TRUE(o.result.passed) << o.result.failure << "\n" << o.timeline;
}

TEST(ScenarioRunner, AdvertBreakMarksAtTwoAndSixSeconds) {
  ExpectPasses(R"(load Site
call AdvertSite.Go
expect shown AdvertSite.LoadingPanel
expect count banner bottom-left 1
# 2 s at 60 frames a second: the interstitial on frame 120 after the call.
frames 119
expect count interstitial 0
frames 1
expect count interstitial 1
# 4 s more: the banner hidden and the load, on frame 360.
frames 239
expect count hide bottom-left 0
expect scene Site
frames 1
expect count hide bottom-left 1
expect scene Next
expect count load Next 1
)");
}

TEST(ScenarioRunner, PhysicsReportsFollowThePlacements) {
  ExpectPasses(R"(load Site
player Car
mark
enter Gate
# The next physics step reports it; at 60 frames a second no frame holds two steps.
within 0.1 expect count log "enter Gate" 1
expect count log "stay Gate" 0
mark
wait 1
expect count log "stay Gate" 50
expect count log "enter Gate" 0
mark
leave Gate
within 0.1 expect count log "exit Gate" 1
wait 1
expect count log "stay Gate" 0
mark
collide Wall
wait 1
expect count log "collision Wall" 1
collide Truck by Car
within 0.1 expect count log "collision Truck" 1
)");
}

TEST(ScenarioRunner, DriveFollowsTheActiveRouteToTheVolume) {
  Outcome o = Play(R"(load Site
player Car
drive to Gate at 36
expect speed 36
)");
  ASSERT_TRUE(o.result.passed) << o.result.failure;
  // The car was driven into the gate, not placed: the physics step reported the enter.
  EXPECT_NE(o.timeline.find("enter Gate"), std::string::npos) << o.timeline;
}

TEST(ScenarioRunner, WaitAndWithinCountRealTime) {
  ExpectPasses(R"(load Site
timescale 0.5
call AdvertSite.Go
# The 2 s mark at half speed comes after 4 s of real time.
wait 3.98
expect count interstitial 0
within 0.02 expect count interstitial 1
timescale 0
wait 60
expect scene Site
)");
}

TEST(ScenarioRunner, GameTimeIsRealTimeTimesTheScale) {
  // 12 s of a player's time at half speed are 6 s of game time to the microsecond, however the
  // frames' 1/60 s round.
  Outcome o = Play("load Site\ntimescale 0.5\nwait 12\npref Mark 1\n");
  ASSERT_TRUE(o.result.passed) << o.result.failure;
  EXPECT_NE(
      o.trace.find(R"("frame":721,"game":6016666,"real":12016666,"scene":"Site","kind":"pref")"),
      std::string::npos)
      << o.trace;
}

TEST(ScenarioRunner, FailuresNameTheLineAndWhatWasFound) {
  struct Case {
    const char* text;
    const char* failure;
  };
  const Case cases[] = {
      {"load Site\npress Nowhere\n",
       "inline.scn:2: path \"Nowhere\": found nothing (no object of that name)"},
      {"load Site\nexpect shown Canvas/Nothing/Deeper\n",
       "inline.scn:2: path \"Canvas/Nothing/Deeper\": \"Nothing\" found nothing (Canvas has no "
       "child of that name)"},
      {"load Site\nexpect active Canvas/#9\n",
       "inline.scn:2: path \"Canvas/#9\": \"#9\" found nothing (Canvas has 8 children)"},
      {"load Site\nexpect shown AdvertSite.Panels[2]\n",
       "inline.scn:2: path \"AdvertSite.Panels[2]\": found nothing (AdvertSite.Panels has 2 "
       "elements)"},
      {"load Site\nexpect absent AdvertSite.Nope\n",
       "inline.scn:2: path \"AdvertSite.Nope\": AdvertSite has no field \"Nope\""},
      {"load Site\nexpect shown AdvertSite.Panels\n",
       "inline.scn:2: path \"AdvertSite.Panels\": AdvertSite.Panels is a list: give an element, "
       "[0]"},
      {"load Next\nexpect shown AdvertSite.LoadingPanel\n",
       "inline.scn:2: path \"AdvertSite.LoadingPanel\": found nothing (no AdvertSite in scene "
       "\"Next\")"},
      {"load Site\nexpect shown car\n",
       "inline.scn:2: path \"car\": found nothing (no player vehicle in this scene)"},
      {"load Site\nexpect shown tag:finish\n",
       "inline.scn:2: path \"tag:finish\": found nothing (no active object has that tag)"},
      {"load Site\nexpect absent Canvas/Title\n",
       "inline.scn:2: expected Canvas/Title absent, found Canvas/Title present"},
      {"load Site\nexpect text Canvas/Title \"Other\"\n",
       "inline.scn:2: expected Canvas/Title text \"Other\", found \"Site\""},
      {"load Site\nexpect shown Canvas/Hidden/Inner\n",
       "inline.scn:2: expected Canvas/Hidden/Inner shown, found hidden (it is active, a parent is "
       "not)"},
      {"load Site\nexpect active Canvas/Loading\n",
       "inline.scn:2: expected AdvertSite.LoadingPanel active, found inactive"},
      {"load Site\nexpect interactable Canvas/Locked\n",
       "inline.scn:2: expected Canvas/Locked interactable, found locked"},
      {"load Site\nexpect locked Canvas/Plain\n",
       "inline.scn:2: expected Canvas/Plain with a Button, found none"},
      {"load Site\nexpect enabled Car:Camera\n",
       "inline.scn:2: expected Car:Camera enabled, found no such component"},
      {"load Site\nexpect enabled Car:Spoiler\n",
       "inline.scn:2: expect enabled: no component class Spoiler"},
      {"load Site\nexpect pref TotalCash 500\n",
       "inline.scn:2: expected pref TotalCash 500, found absent"},
      {"load Site\npref Name \"Ada\"\nexpect pref Name 3\n",
       "inline.scn:3: expected pref Name 3, found \"Ada\""},
      {"load Site\nexpect value MainMenio.levelNo 2\n",
       "inline.scn:2: expected MainMenio.levelNo 2, found 0"},
      {"load Site\nexpect scene Next\n", "inline.scn:2: expected scene Next, found scene Site"},
      {"load Site\nexpect timescale 0.6\n", "inline.scn:2: expected time scale 0.6, found 1"},
      {"load Site\nexpect volume 0\n", "inline.scn:2: expected listener volume 0, found 1"},
      {"load Site\nexpect speed 10 of Car\n",
       "inline.scn:2: expected Car at 10 km/h, found 0.00 km/h"},
      {"load Site\nexpect kinematic Car\n", "inline.scn:2: expected Car kinematic, found dynamic"},
      {"load Site\nexpect drag 15 of Truck\n", "inline.scn:2: expected Truck drag 15, found 0.01"},
      {"load Site\nexpect at Gate Car\n", "inline.scn:2: expected Car at Gate, found 100 m away"},
      {"load Site\nexpect count interstitial 1\n",
       "inline.scn:2: expected count interstitial 1 since the start, found 0"},
      {"mark\nload Site\nexpect count load Site 2\n",
       "inline.scn:3: expected count load Site 2 since the mark, found 1"},
      {"load Site\nwithin 1 expect scene Next\n",
       "inline.scn:2: within 1 s: expected scene Next, found scene Site"},
      {"load Site\npress Canvas/Hidden/Inner\n",
       "inline.scn:2: cannot press Canvas/Hidden/Inner: it is not shown, so a player could not "
       "press it"},
      {"load Site\npress Canvas/Locked\n",
       "inline.scn:2: cannot press Canvas/Locked: it is not interactable, so a player could not "
       "press it"},
      {"load Site\npress Canvas/Off\n",
       "inline.scn:2: cannot press Canvas/Off: its Button is disabled"},
      {"load Site\npress Canvas/Plain\n",
       "inline.scn:2: cannot press Canvas/Plain: it has no Button"},
      {"load Site\ncall Nope.Go\n", "inline.scn:2: call: no component class Nope"},
      {"load Site\ncall AdvertSite.Stop\n", "inline.scn:2: call: AdvertSite has no action Stop"},
      {"load Site\ncall AdvertSite.Go 3\n", "inline.scn:2: call: AdvertSite.Go takes no argument"},
      {"load Next\ncall AdvertSite.Go\n", "inline.scn:2: call: no AdvertSite in scene \"Next\""},
      {"load Nowhere\n",
       "inline.scn:1: scene \"Nowhere\" is not in the build list of " TARMAC_TEST_DATA_DIR
       "/runner/fixtures"},
      {"load Site\nscenes \"elsewhere\"\n",
       "inline.scn:2: scenes must come before launch, load and every command that uses the game"},
      {"press Canvas/Title\n",
       "inline.scn:1: press: no scene is loaded (use launch or load first)"},
      {"load Site\nvalue Nobody.level 1\n",
       "inline.scn:2: no process-wide value Nobody.level (known: Gamemanager_Openworld.progress "
       "LevelSelection.levelNo LevelSelection_Openworld.LevelNo LevelSelection_racing.LevelNo "
       "MainMenio.levelNo Vehicalselection._index mission_2CheckPointTimer.checkpointIndex "
       "profilee.avt profilee.con)"},
      {"load Site\nspeed 30\n",
       "inline.scn:2: path \"car\": found nothing (no player vehicle in this scene)"},
      {"load Site\nenter Canvas/Title by Car\n", "inline.scn:2: Canvas/Title has no BoxVolume"},
      {"load Site\nplayer Car\nteleport Road/W1\ndrive to Gate at 36\n",
       "inline.scn:4: drive: did not reach Gate within 600 s of game time (the body stopped at 0, "
       "0, 200)"},
      {"load Site\n\ncall Warner.Skip\nframes 3\n",
       "inline.scn:3: unexpected warning: nothing to skip; count it with expect count warn, or add "
       "allow warnings"},
  };
  for (const Case& c : cases) {
    Outcome o = Play(c.text);
    EXPECT_FALSE(o.result.passed) << c.text;
    EXPECT_EQ(o.result.failure, c.failure) << c.text;
  }
}

TEST(ScenarioRunner, AFailureStopsTheFile) {
  Outcome o = Play("load Site\nexpect scene Next\ncall AdvertSite.Go\n");
  EXPECT_FALSE(o.result.passed);
  EXPECT_EQ(o.timeline.find("banner"), std::string::npos) << o.timeline;
}

TEST(ScenarioRunner, WarningsPassWhenCountedOrAllowed) {
  ExpectPasses("load Site\ncall Warner.Skip\nexpect count warn \"nothing to skip\" 1\n");
  ExpectPasses(
      "load Site\ncall Warner.Skip\nmark\ncall Warner.Skip\nexpect count warn 1\n"
      "expect count warn \"nothing to skip\" 1\nallow warnings\n");
  // A count covers the warnings since the last mark only; the earlier one is still unexpected.
  Outcome o = Play("load Site\ncall Warner.Skip\nmark\ncall Warner.Skip\nexpect count warn 1\n");
  EXPECT_EQ(o.result.failure,
            "inline.scn:2: unexpected warning: nothing to skip; count it with expect count warn, "
            "or add allow warnings");
  EXPECT_NE(o.timeline.find("warn   engine  nothing to skip"), std::string::npos) << o.timeline;
}

TEST(ScenarioRunner, InputFieldsAndButtonsActAsAPlayerWould) {
  ExpectPasses(R"(load Site
mark
touch begin 10 20
touch move 15 25
frames 1
touch end
touch count 2
mouse down
mouse move 3 -4
frames 1
mouse up
expect count press 0
)");
}

TEST(ScenarioRunner, EachRunHasAFreshStoreUnlessOneIsGiven) {
  RunOptions options;
  options.scenesDir = TARMAC_TEST_DATA_DIR "/runner/fixtures";
  options.registry = &FixtureRegistry();
  Scenario write =
      ParseScenario("load Site\nexpect pref TotalCash absent\npref TotalCash 7\n", "write.scn");
  EXPECT_TRUE(RunScenario(write, options).passed);
  EXPECT_TRUE(RunScenario(write, options).passed) << "the temporary store was kept";

  MemoryPreferenceStore shared;
  options.store = &shared;
  EXPECT_TRUE(RunScenario(write, options).passed);
  RunResult second = RunScenario(write, options);
  EXPECT_EQ(second.failure, "write.scn:2: expected pref TotalCash absent, found 7");
}

}  // namespace
}  // namespace tarmac
