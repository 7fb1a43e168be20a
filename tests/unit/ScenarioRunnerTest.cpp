/*
 * Runs short scenario texts through the whole runner on small fixture scenes and checks whether
 * they pass, the exact failure, the timeline or the trace. The components defined first give the
 * scripts something to call, to be hit by physics, and to read and write; one registry adds them
 * to the engine's and the game state's. Play parses and runs a text with a store of its own unless
 * given one, and ExpectPasses wraps it for scripts that do their own checking. Most expected
 * numbers rest on 60 frames and 50 physics steps a second.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"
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
  // These strings are the names a script uses. They need not match the C++ names: the coroutine
  // LoadingScene is called as AdvertSite.Break. Go is registered as an action and Break as an
  // operation, and the call command accepts both, so the tests can reach the same break by either
  // way.
  static void Describe(Schema<AdvertSite>& s) {
    s.Object("LoadingPanel", &AdvertSite::LoadingPanel);
    s.Objects("Panels", &AdvertSite::Panels, Need::Optional);
    s.Action("Go", &AdvertSite::Go);
    s.Operation("Break", &AdvertSite::LoadingScene);
  }
  // The returned Task is dropped at once. The break still runs to its end, as the tests see its
  // marks two and six seconds later, so its life does not hang on this value.
  void Go() { LoadingScene(); }
  ObjectRef LoadingPanel;
  ObjectRefList Panels;

  // An operation other components would call: no button binds it.
  Task LoadingScene() {
    // The wait ends only when the break is over, so the load below comes after it. The first test
    // sees the banner's hide and the new scene on the same frame, which holds only while nothing
    // is awaited between the two.
    co_await AdvertBreak(*this, LoadingPanel, Banner::ShowThenHide);
    game().LoadScene("Next");
  }
};

// Skips an operation, as the game does with a missing object.
class Warner : public Component {
 public:
  // Skip does nothing but warn, which gives the tests a warning at a chosen line: one that fails a
  // run unless the script counts it or allows it.
  static void Describe(Schema<Warner>& s) { s.Action("Skip", &Warner::Skip); }
  void Skip() { game().Warn("nothing to skip"); }
};

// Writes every physics report its object receives to the developer log.
class ReportLog : public Component {
 public:
  // The texts are what scripts count: with the Gate entered, "enter Gate" is logged once and "stay
  // Gate" for each physics step inside. There is no Describe here, as no script reads a field of
  // this class or calls it.
  void OnTriggerEnter(GameObject& other) override { Log("enter " + other.name()); }
  void OnTriggerStay(GameObject& other) override { Log("stay " + other.name()); }
  void OnTriggerExit(GameObject& other) override { Log("exit " + other.name()); }
  void OnCollisionEnter(GameObject& other) override { Log("collision " + other.name()); }
};

// A game component with a field of every value kind, for `expect field` and `set`.
class Tuning : public Component {
 public:
  // Only fields declared here can be named in a script; any other name is answered with "Tuning
  // has no field". The flag "enabled" is not in the list, yet scripts read and set it, so it comes
  // with being a component. The target is optional and holds an object, so expect field cannot
  // compare it as a value and set cannot write it.
  static void Describe(Schema<Tuning>& s) {
    s.Int("count", &Tuning::count);
    s.Float("ratio", &Tuning::ratio);
    s.Bool("on", &Tuning::on);
    s.String("label", &Tuning::label);
    s.Ints("levels", &Tuning::levels);
    s.Floats("weights", &Tuning::weights);
    s.Strings("names", &Tuning::names);
    s.Vector("offset", &Tuning::offset);
    s.Colour("tint", &Tuning::tint);
    s.Object("target", &Tuning::target, Need::Optional);
  }
  // These are starting values. The Tuned scene gives the component on Board others, such as a
  // count of 3 and a ratio of 0.5, so a read that returns 0 would show that the scene's data was
  // not applied.
  int count = 0;
  double ratio = 0;
  bool on = false;
  std::string label;
  std::vector<int> levels;
  std::vector<double> weights;
  std::vector<std::string> names;
  Vec3 offset;
  Color tint;
  ObjectRef target;
};

// Built once, on first use, and kept until the program ends. The runs hold only a pointer to it,
// so it must outlive each of them, and being const it stays the same from test to test.
const ComponentRegistry& FixtureRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    // The engine's components, the state components and the process-wide selection values come
    // first. Without the last, a line such as "expect value MainMenio.levelNo 2" would have no
    // such value to look up.
    RegisterEngineComponents(r);
    RegisterStateComponents(r);
    RegisterSelectionValues(r);
    r.Add<AdvertSite>("AdvertSite");
    r.Add<Warner>("Warner");
    r.Add<ReportLog>("ReportLog");
    r.Add<Tuning>("Tuning");
    return r;
  }();
  return registry;
}

// Holds copies of the texts, so it stays usable after the streams that collected them are gone.
struct Outcome {
  RunResult result;
  std::string timeline;
  std::string trace;
};

// Parses and runs a text under the name "inline.scn", which is why the expected failures start
// with it. A text that does not parse throws before any game is started. The store, both streams
// and the options live on this stack frame, which is enough because RunScenario is finished before
// they go.
Outcome Play(const std::string& text, PreferenceStore* store = nullptr) {
  MemoryPreferenceStore memory;
  std::ostringstream timeline, trace;
  RunOptions options;
  options.scenesDir = TARMAC_TEST_DATA_DIR "/runner/fixtures";
  options.registry = &FixtureRegistry();
  // Without a store from the caller each call starts with empty preferences, so one test's writes
  // cannot reach the next.
  options.store = store ? store : &memory;
  options.timeline = &timeline;
  options.trace = &trace;
  Outcome outcome;
  outcome.result = RunScenario(ParseScenario(text, "inline.scn"), options);
  outcome.timeline = timeline.str();
  outcome.trace = trace.str();
  return outcome;
}

// The timeline is printed with a failure, because the failing line alone seldom tells what the
// game did before it.
void ExpectPasses(const std::string& text) {
  Outcome o = Play(text);
  EXPECT_TRUE(o.result.passed) << o.result.failure << "\n" << o.timeline;
}

// The marks are checked from both sides, so an event one frame early or late fails. Two seconds at
// 60 frames are 120 frames: after 119 no interstitial may be counted, after one more there must be
// one. Then 239 and 1 make 360 frames, six seconds in all, for the hidden banner and the load. The
// panel and the banner are expected right after the call, with no frames command between.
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

// One second inside the gate gives 50 stays, so a physics step lasts 0.02 s, longer than a frame
// of 1/60 s. The enter itself must not count as a stay, hence the check for 0 on the same frame.
// Each mark starts the counts anew, so the earlier enter and stays do not leak into the next
// check. A collision is reported once, even though a whole second passes after it, and "by Car"
// names the body where the player's car would otherwise be meant.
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

// The expected positions follow from the speed: 3 m/s for one second ends at x 23, so the body set
// out from 20, and -1 m/s for another second brings it back to 22. The y and z values must not
// change, which shows that the slide goes sideways only.
TEST(ScenarioRunner, SlideMovesABodyWithoutAControllerSideways) {
  ExpectPasses(R"(load Tuned
slide 3 of Puck
# No controller holds it and nothing slows it: 3 m/s along x (the right of heading 0) stays.
wait 1
expect field Puck:Transform.position 23 0 100
slide -1 of Puck
wait 1
expect field Puck:Transform.position 22 0 100
)");
}

// Uses Play and not ExpectPasses because the timeline is needed afterwards. The speed is checked
// once the drive is over, so arriving must not stop the car or change the 36 km/h it was given.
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

// At half speed the break's two seconds of game time take four of real time: 3.98 s pass without
// the interstitial and the last 0.02 s must bring it. With the time scale at 0 the game's clock
// stands still, so the break's later marks are not reached in 60 real seconds and the scene stays.
// The wait itself still ends, as it counts real time.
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

// The pref at the end is there to write a trace line that carries both clocks. Of the 721 frames,
// 720 are the 12 s of waiting at 60 a second and one comes before it at full speed, which adds
// 16666 microseconds to each clock. That makes 12000000 + 16666 of real time and 6000000 + 16666
// of game time. Adding up rounded frame lengths would miss these figures.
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
  // Several rows differ only in what is missing: the class, the component in this scene, the
  // field, the list element or the object. A near miss is helped along, so Brake brings up Break,
  // while Stop is too far from any name and gets no suggestion. An object may be reported under
  // another name than the script used: Canvas/Loading appears as AdvertSite.LoadingPanel, the
  // field that holds it.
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
      {"load Site\ncall AdvertSite.Stop\n",
       "inline.scn:2: call: AdvertSite has no action or operation Stop"},
      {"load Site\ncall AdvertSite.Brake\n",
       "inline.scn:2: call: AdvertSite has no action or operation Brake; closest: Break"},
      {"load Site\ncall AdvertSite.Break 1\n",
       "inline.scn:2: call: AdvertSite.Break takes no argument"},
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
      // A command that could not take effect fails instead of passing unseen.
      {"load Site\nplayer Car\nset VehicleController.engineRunning false\nspeed 30\n",
       "inline.scn:4: speed: the engine of Car is off, so it cannot hold 30 km/h"},
      {"load Site\nplayer Car\nset VehicleController.enabled false\nspeed 0.5\n",
       "inline.scn:4: speed: the VehicleController of Car is disabled, so it cannot hold 0.5 km/h"},
      {"load Site\nplayer Car\nhide Car\nspeed 30\n",
       "inline.scn:4: speed: Car is inactive, so it cannot hold 30 km/h"},
      {"load Site\nhide Truck\nspeed 5 of Truck\n",
       "inline.scn:3: speed: Truck is inactive, so it cannot hold 5 km/h"},
      {"load Site\nhide Gate\nenter Gate by Car\n",
       "inline.scn:3: enter: Gate is inactive, so no physics step reports it"},
      {"load Site\nset BoxVolume.enabled false\nenter Gate by Car\n",
       "inline.scn:3: enter: the BoxVolume of Gate is disabled, so no physics step reports it"},
      {"load Site\nhide Car\nleave Gate by Car\n",
       "inline.scn:3: leave: Car is inactive, so no physics step reports it"},
      {"load Site\nhide Wall\ncollide Wall by Car\n",
       "inline.scn:3: collide: Wall is inactive, so no physics step reports it"},
      {"load Site\nhide Truck\ncollide Truck by Car\n",
       "inline.scn:3: collide: Truck is inactive, so no physics step reports it"},
      {"load Site\nset Rigidbody.enabled false\ncollide Wall by Car\n",
       "inline.scn:3: collide: the Rigidbody of Car is disabled, so no physics step reports it"},
      {"load Site\nplayer Car\nteleport Road/W1\ndrive to Gate at 36\n",
       "inline.scn:4: drive: did not reach Gate within 600 s of game time (the body stopped at 0, "
       "0, 200)"},
      {"load Site\n\ncall Warner.Skip\nframes 3\n",
       "inline.scn:3: unexpected warning: nothing to skip; count it with expect count warn, or add "
       "allow warnings"},
  };
  // Every row gets a game and a store of its own, so a hidden object or a written preference in
  // one row does not touch the next.
  for (const Case& c : cases) {
    Outcome o = Play(c.text);
    EXPECT_FALSE(o.result.passed) << c.text;
    EXPECT_EQ(o.result.failure, c.failure) << c.text;
  }
}

TEST(ScenarioRunner, FieldsOfEveryKindAreRead) {
  ExpectPasses(R"(load Tuned
# The component on the active object, not the inactive one before it.
expect field Tuning.count 3
expect field Spare:Tuning.count 9
expect field Tuning.ratio 0.5
expect field Tuning.on true
expect field Tuning.label "tuned"
expect field Tuning.levels 10 20 30
expect field Tuning.levels[2] 30
expect field Tuning.weights[1] 0.75
expect field Tuning.names[0] "a"
expect field Tuning.offset 1 2 3
expect field Tuning.offset[1] above 1.5
expect field Tuning.tint 1 0 0 1
expect field Tuning.enabled true
expect field Board:Tuning.levels[0] below 11
expect field Tuning.target:Transform.position 5 0 0
expect field Board/Flag:Transform.position 5 0 0
)");
}

// Two kinds of failure are told apart. A value that differs may still change, so within keeps
// trying and puts "within 0.5 s:" before the message. A class, field or type that cannot fit is
// the script's mistake: the Nope row asks for 5 seconds but its message has no such prefix, as it
// fails without waiting.
TEST(ScenarioRunner, FieldFailuresSayWhatWasFound) {
  struct Case {
    const char* line;
    const char* failure;
  };
  // Above and below leave out the bound itself, so a count of 3 is neither above 3 nor below 3.
  // Equality of fractions is close: 0.502 does not pass for 0.5. A whole list must match in length
  // as well, so 10 20 does not match 10 20 30.
  const Case cases[] = {
      // What the game holds differs: a later frame may mend it, so within waits for it.
      {"expect field Tuning.count 4", "expected Tuning.count 4, found 3"},
      {"expect field Tuning.ratio 0.502", "expected Tuning.ratio 0.502, found 0.5"},
      {"expect field Tuning.on false", "expected Tuning.on false, found true"},
      {"expect field Tuning.label \"Tuned\"", "expected Tuning.label \"Tuned\", found \"tuned\""},
      {"expect field Tuning.levels 10 20", "expected Tuning.levels 10 20, found 10 20 30"},
      {"expect field Tuning.offset 1 2 4", "expected Tuning.offset 1 2 4, found 1 2 3"},
      {"expect field Tuning.count above 3", "expected Tuning.count above 3, found 3"},
      // Texts are shown as a script writes them.
      {"expect field Tuning.label \"a\\nb \\\"c\\\"\"",
       "expected Tuning.label \"a\\nb \\\"c\\\"\", found \"tuned\""},
      {"expect field Tuning.count below 3", "expected Tuning.count below 3, found 3"},
      {"expect field Tuning.names[5] \"c\"", "Tuning.names has 2 elements, no [5]"},
      {"expect field Plain:Tuning.count 3", "expected Plain with a Tuning, found none"},
      {"expect field Gone:Tuning.count 3", "path \"Gone\": found nothing (no object of that name)"},
      {"within 0.5 expect field Tuning.count 4", "within 0.5 s: expected Tuning.count 4, found 3"},
      // Mistakes in the script fail at once, even after within.
      {"within 5 expect field Nope.count 3",
       "expect field: no component class Nope, nor an engine setting (the settings: "
       "RenderSettings.qualityLevel RenderSettings.shaderLOD RenderSettings.ambientColor "
       "RenderSettings.shadowDistance Device.targetFrameRate Device.sleepTimeout "
       "VehicleRegistry.controlStyle VehicleRegistry.behaviourPreset)"},
      {"expect field Board:Nope.count 3", "expect field: no component class Nope"},
      {"expect field Tuning.speed 3", "expect field Tuning.speed: Tuning has no field \"speed\""},
      {"expect field Tuning.count[0] 3",
       "expect field Tuning.count[0]: Tuning.count is not a list"},
      {"expect field Tuning.names \"a\"",
       "expect field Tuning.names: Tuning.names is a list: give an element, [0]"},
      {"expect field Tuning.offset[3] 1",
       "expect field Tuning.offset[3]: Tuning.offset has 3 numbers, no [3]"},
      {"expect field Tuning.target 1",
       "expect field Tuning.target: Tuning.target holds objects, not a value: name them as the "
       "path Tuning.target"},
      {"expect field Tuning.count true",
       "expect field Tuning.count: it holds a number (3), not true or false"},
      {"expect field Tuning.label 3",
       "expect field Tuning.label: it holds a text (\"tuned\"), not a number"},
      {"expect field Tuning.offset above 1",
       "expect field Tuning.offset: above and below compare one number; it holds 1 2 3 (give one "
       "with [i])"},
      {"expect field Board:Transform.scale 1",
       "expect field Board:Transform.scale: Transform has no property \"scale\" (position or "
       "rotation)"},
      {"expect field RenderSettings.fog 1",
       "expect field RenderSettings.fog: RenderSettings has no setting \"fog\""},
  };
  for (const Case& c : cases) {
    Outcome o = Play("load Tuned\n" + std::string(c.line) + "\n");
    EXPECT_EQ(o.result.failure, "inline.scn:2: " + std::string(c.failure)) << c.line;
  }
  // Here the class is registered but the loaded scene has no such component, which must read
  // differently from a class that does not exist.
  Outcome elsewhere = Play("load Next\nexpect field Tuning.count 3\n");
  EXPECT_EQ(elsewhere.result.failure, "inline.scn:2: no Tuning in scene \"Next\"");
}

// Each write is read back through expect field, so both commands must pick the same component. The
// one on Spare keeps its 9 while the active one becomes 7. Setting an element leaves its
// neighbours alone: offset 4 5 6 with [0] set to -4 reads -4 5 6. The last checks name Board
// outright, so they do not depend on which component a search by class would pick once this one is
// disabled.
TEST(ScenarioRunner, SetWritesWhatExpectFieldReads) {
  ExpectPasses(R"(load Tuned
set Tuning.count 7
expect field Tuning.count 7
expect field Spare:Tuning.count 9
set Tuning.ratio -0.25
expect field Tuning.ratio -0.25
set Tuning.on false
expect field Tuning.on false
set Tuning.label "retuned"
expect field Tuning.label "retuned"
set Tuning.levels[1] 25
expect field Tuning.levels 10 25 30
set Tuning.weights[0] 1.5
expect field Tuning.weights 1.5 0.75
set Tuning.names[1] "z"
expect field Tuning.names[1] "z"
set Tuning.offset 4 5 6
set Tuning.offset[0] -4
expect field Tuning.offset -4 5 6
set Tuning.tint[3] 0.5
expect field Tuning.tint 1 0 0 0.5
set Tuning.enabled false
expect field Board:Tuning.enabled false
expect disabled Board:Tuning
)");
}

// A value must fit the field's type exactly; nothing is converted or cut. The fraction 1.5 is not
// rounded to an int, 3000000000 is beyond the largest 32-bit int of 2147483647 and does not wrap,
// and 1 is not taken for true. A list is written one element at a time and only within its length,
// so set cannot make it longer: levels[3] fails on a list of three.
TEST(ScenarioRunner, SetRefusesWhatDoesNotFit) {
  struct Case {
    const char* line;
    const char* failure;
  };
  const Case cases[] = {
      {"set Nope.count 1", "set: no component class Nope"},
      {"set Tuning.speed 1", "set Tuning.speed: Tuning has no field \"speed\""},
      {"set Tuning.count 1.5", "set Tuning.count: Tuning.count takes a whole number"},
      {"set Tuning.count 3000000000", "set Tuning.count: Tuning.count takes a whole number"},
      // Far beyond what any integer holds, not only an int.
      {"set Tuning.count 99999999999999999999999999",
       "set Tuning.count: Tuning.count takes a whole number"},
      {"set Tuning.count 1 2", "set Tuning.count: Tuning.count takes one number"},
      {"set Tuning.count true", "set Tuning.count: Tuning.count takes one number"},
      {"set Tuning.count[0] 1", "set Tuning.count[0]: Tuning.count is not a list"},
      {"set Tuning.on 1", "set Tuning.on: Tuning.on takes true or false"},
      {"set Tuning.label 1", "set Tuning.label: Tuning.label takes a text in quotes"},
      {"set Tuning.levels 1 2 3",
       "set Tuning.levels: Tuning.levels is a list: set one element, [0]"},
      {"set Tuning.levels[3] 1", "set Tuning.levels[3]: Tuning.levels has 3 elements, no [3]"},
      {"set Tuning.names[0] 1", "set Tuning.names[0]: Tuning.names takes a text in quotes"},
      {"set Tuning.offset 1 2", "set Tuning.offset: Tuning.offset takes 3 numbers"},
      {"set Tuning.offset[3] 1", "set Tuning.offset[3]: Tuning.offset has 3 numbers, no [3]"},
      {"set Tuning.target 1",
       "set Tuning.target: Tuning.target holds objects or actions, which set cannot write"},
      {"set Tuning.enabled 0", "set Tuning.enabled: Tuning.enabled takes true or false"},
      {"show Nowhere", "path \"Nowhere\": found nothing (no object of that name)"},
  };
  for (const Case& c : cases) {
    Outcome o = Play("load Tuned\n" + std::string(c.line) + "\n");
    EXPECT_EQ(o.result.failure, "inline.scn:2: " + std::string(c.failure)) << c.line;
  }
  EXPECT_EQ(Play("load Next\nset Tuning.count 1\n").result.failure,
            "inline.scn:2: set: no Tuning in scene \"Next\"");
}

// The mark comes after the load, so nothing shown or hidden while the scene started is counted.
// Showing Canvas/Hidden must make its child visible too, since shown depends on the parents. Title
// is hidden twice but counted once, and the last line checks that no other hide happened.
TEST(ScenarioRunner, ShowAndHideActAsTheGameWould) {
  ExpectPasses(R"(load Site
mark
show Canvas/Hidden
expect shown Canvas/Hidden/Inner
hide Canvas/Title
expect inactive Canvas/Title
# Counted as the game's own shows and hides are; hiding what is hidden changes nothing.
hide Canvas/Title
expect count show Canvas/Hidden 1
expect count hide Canvas/Title 1
expect count hide 1
)");
}

// What cannot take effect and is still allowed: stopping a car that cannot drive, and input that
// no car takes (a recorded session carries it), noted once in the timeline as it starts being
// ignored and never in the game's trace.
TEST(ScenarioRunner, InputThatNoCarTakesIsNotedOnceInTheTimeline) {
  // Three of the inputs bring a note, one for each new reason. The first comes before there is a
  // player's car. Once Car is set, input is taken, until its controller is disabled: the next
  // input is noted and the one after it, ignored for the same reason, is not. Enabling the
  // controller makes input count again, and the stopped engine then gives the third reason. The
  // speed of 0 must pass although the controller is disabled, where any higher speed would fail.
  Outcome o = Play(R"(load Site
input 1 0 0
input 0 0 0
player Car
input 1 0 0
set VehicleController.enabled false
speed 0
input 1 0 0
input 0 1 0
set VehicleController.enabled true
input 0 1 0
set VehicleController.engineRunning false
input 1 0 0
)");
  ASSERT_TRUE(o.result.passed) << o.result.failure << "\n" << o.timeline;
  // Holds the timeline's column spacing as it is printed, so a change of the column widths makes
  // the search find nothing and the comparison below fail.
  const std::string noted = "ignored            input  no car takes the input: ";
  std::vector<std::string> lines;
  // Collects the rest of each line after the fixed part, in the order printed. The length is the
  // distance to the line break less the fixed part, and the search goes on one character further
  // so that it does not find the same line again.
  for (std::size_t at = o.timeline.find(noted); at != std::string::npos;
       at = o.timeline.find(noted, at + 1))
    lines.push_back(
        o.timeline.substr(at + noted.size(), o.timeline.find('\n', at) - at - noted.size()));
  EXPECT_EQ(lines, (std::vector<std::string>{"the scene has no player's car",
                                             "the VehicleController of Car is disabled",
                                             "the engine of Car is off"}))
      << o.timeline;
  // The trace is what runs are compared by, so a remark of the runner about its script must stay
  // out of it.
  EXPECT_EQ(o.trace.find("ignored"), std::string::npos) << o.trace;
}

// Break is no action, so no button could start it, yet call must find it. The break ends after six
// seconds, and 6.1 leaves a few frames to spare. The interstitial counted since the mark shows
// that the break really ran, and the scene did not change by other means.
TEST(ScenarioRunner, CallRunsAnOperationAsOtherComponentsWould) {
  ExpectPasses(
      "load Site\nmark\ncall AdvertSite.Break\nwithin 6.1 expect scene Next\n"
      "expect count interstitial 1\n");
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
  // The warning must also be in the timeline, under the engine as its source, so that someone
  // reading the output can see when it came.
  EXPECT_NE(o.timeline.find("warn               engine  nothing to skip"), std::string::npos)
      << o.timeline;
}

// Sends touches and mouse moves through the runner with frames between some of them. No input here
// may count as a press, so raw touches and clicks stay apart from the press command, which works
// on a named button.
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

// The scenario first demands that TotalCash is absent and then writes it, so it passes only on a
// store where it has not run before. One parsed Scenario serves all four runs, which therefore
// must not change it.
TEST(ScenarioRunner, EachRunHasAFreshStoreUnlessOneIsGiven) {
  RunOptions options;
  options.scenesDir = TARMAC_TEST_DATA_DIR "/runner/fixtures";
  options.registry = &FixtureRegistry();
  Scenario write =
      ParseScenario("load Site\nexpect pref TotalCash absent\npref TotalCash 7\n", "write.scn");
  // No store is set in the options yet. The second run would find the 7 written by the first if
  // the runner kept its own store between runs.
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
