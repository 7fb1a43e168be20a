// The frame order, Starts, updates and scene lookups.
#include <cmath>

#include "platform/components/Camera.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

// The removal and the load are both asked for before frame 2, yet both wait for its end, the
// removal first. So Gone's disable closes the log and the load closes the trace.
TEST_F(EngineTest, FramePhasesRunInTheDocumentedOrder) {
  Recorder* car = nullptr;
  Recorder* gone = nullptr;
  Open([&](Scene& s) {
    GameObject& carObject = Object(s, "Car");
    // Neither object is given a position, so the car stands inside the gate from the start and the
    // first physics step, in frame 2 at 33.3 ms, reports the enter.
    Add<Rigidbody>(s, carObject, "Rigidbody");
    car = &Add<Recorder>(s, carObject, "Recorder");
    GameObject& volume = Object(s, "Gate");
    Add<BoxVolume>(s, volume, "BoxVolume");
    gone = &Add<Recorder>(s, Object(s, "Gone"), "Recorder");
  });
  // Only the car logs its updates, so Gone shows up in the log with nothing but its start and its
  // disable.
  car->logUpdates = true;
  game->RunFrame();  // frame 1: Starts, then a physics step (16.7 ms < 20 ms: none yet), updates
  // With no delay the sequence still does not run inside this call: it logs in frame 2, after the
  // car's update.
  car->Blink(0.0, "sequence");
  game->scene()->Destroy(gone->gameObject());
  game->LoadScene("Second");
  game->RunFrame();  // frame 2: physics step with the enter, update, sequence, removal, load
  EXPECT_EQ(log, (std::vector<std::string>{"Car:start@1", "Gone:start@1", "Car:update@1",
                                           "Car:enter Gate@2", "Car:update@2", "Car:sequence@2",
                                           "Gone:disable@2"}));
  EXPECT_EQ(game->ActiveSceneName(), "Second");
  // The load is the frame's last step: nothing of the old scene ran after it.
  auto loads = Kinds("load");
  // One load is that of the scene Open opened, the other the one asked for above. The check must
  // stop the test here, as back() on an empty list is undefined.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads.back(), "Second");
  EXPECT_EQ(game->trace().Events().back().kind, "load");
}

// Two ways of not being ready are held side by side: a component switched off itself, and an
// enabled one whose object is hidden. Each starts in the first frame after its own obstacle goes,
// here 4 and 5.
TEST_F(EngineTest, StartRunsOnceTheFirstTimeEnabledOnAnActiveObject) {
  Recorder* disabled = nullptr;
  Recorder* hidden = nullptr;
  Open([&](Scene& s) {
    disabled = &Add<Recorder>(s, Object(s, "Disabled"), "Recorder");
    disabled->SetEnabled(false);
    GameObject& parent = Object(s, "Parent");
    parent.SetActive(false);
    // The component is enabled and its object's own flag is on; only the parent keeps it from
    // starting.
    hidden = &Add<Recorder>(s, Object(s, "Hidden", &parent), "Recorder");
  });
  game->RunFrames(3);
  EXPECT_TRUE(log.empty());
  disabled->SetEnabled(true);
  disabled->logUpdates = true;
  game->RunFrame();
  hidden->gameObject().parent()->SetActive(true);
  game->RunFrame();
  // Off and on again between two frames: the disable is logged at once, with frame 5, but frame 6
  // brings just an update, since Start is not repeated.
  disabled->SetEnabled(false);
  disabled->SetEnabled(true);
  game->RunFrame();
  // Frame numbers are those of the frame just run; the calls between frames carry it too.
  EXPECT_EQ(log, (std::vector<std::string>{"Disabled:start@4", "Disabled:update@4",
                                           "Hidden:start@5", "Disabled:update@5",
                                           "Disabled:disable@5", "Disabled:update@6"}));
}

// A Start queued while the frame's Starts are running still runs in that frame. Enabling from an
// Update is different: there the Start waits for the next frame, as the MidUpdate cases show.
TEST_F(EngineTest, AStartThatEnablesAnotherComponentStartsItTheSameFrame) {
  struct Enabler : Recorder {
    void Start() override {
      // The base Start comes first so that Enabler's own entry is in the log before it enables the
      // other component.
      Recorder::Start();
      if (other) other->SetEnabled(true);
    }
    Recorder* other = nullptr;
  };
  Recorder* later = nullptr;
  Open([&](Scene& s) {
    // Later is created before Enabler, yet its Start comes second: it becomes ready only when
    // Enabler's Start enables it.
    later = &Add<Recorder>(s, Object(s, "Later"), "Recorder");
    later->SetEnabled(false);
  });
  Enabler* first = nullptr;
  {
    // Enabler is not registered: attach it by hand after the scene is open.
    GameObject& o = game->scene()->CreateObject("Enabler");
    // A copy of the registered type, so that replacing create below leaves the shared registry as
    // it was for other tests.
    auto type = std::make_unique<ComponentType>(*TestRegistry().Find("Recorder"));
    type->create = [] { return std::unique_ptr<Component>(new Enabler()); };
    // The cast holds because the create function set above returns an Enabler.
    first = static_cast<Enabler*>(&game->scene()->AddComponent(o, *type));
    // These fields are filled in before RunFrame, since Start uses them: it logs under the label
    // and enables other.
    first->log = &log;
    first->label = "Enabler";
    first->other = later;
    // Hiding and showing the object before its first frame adds no disable to the log and still
    // leads to a single Start.
    o.SetActive(false);
    o.SetActive(true);
    game->RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"Enabler:start@1", "Later:start@1"}));
    o.SetActive(false);  // before the type goes out of scope
    // LoadSceneNow replaces the scene at once, while LoadScene would wait for the end of a frame.
    // The component made from the local type must be gone before this block ends and the type with
    // it.
    game->LoadSceneNow("First");
  }
}

TEST_F(EngineTest, DisabledComponentsOnInactiveObjectsDoNotUpdate) {
  Recorder* r = nullptr;
  Open([&](Scene& s) { r = &Add<Recorder>(s, Object(s, "R"), "Recorder"); });
  r->logUpdates = true;
  game->RunFrame();
  r->gameObject().SetActive(false);
  game->RunFrame();
  r->gameObject().SetActive(true);
  // No frame has run since the object was shown, but the component was active again, so this logs
  // a second disable, still with frame 2. Frame 3 then adds nothing.
  r->SetEnabled(false);
  game->RunFrame();
  EXPECT_EQ(log,
            (std::vector<std::string>{"R:start@1", "R:update@1", "R:disable@1", "R:disable@2"}));
}

// What another component's Update does to a component: the update walk visits each component that
// updates when its turn comes, in scene order, and a component never started waits for the Starts
// of the next frame.
struct MidUpdateCase {
  // Also the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  bool targetFirst;                   // the target stands before the updating component
  bool startTarget;                   // the target has started before the frame
  // A plain function pointer: the lambdas given for it cannot capture, so they reach the target
  // only through the argument.
  void (*prepare)(Recorder& target);  // before the frame
  void (*act)(Recorder& target);      // inside the other's Update
  // What prepare itself causes is not listed, as the log is cleared after it.
  std::vector<std::string> log;       // frames 2 and 3
};

class MidUpdateTest : public EngineTest, public ::testing::WithParamInterface<MidUpdateCase> {};

// Frame 1 gives the Starts, frame 2 has the change made from inside the actor's Update, and frame
// 3 shows what lasts. The actor's own updates are not logged, so the expected entries are the
// target's alone.
TEST_P(MidUpdateTest, ChangesTheUpdateWalkAsTheSceneOrderSays) {
  const MidUpdateCase& c = GetParam();
  Recorder *actor = nullptr, *target = nullptr;
  Open([&](Scene& s) {
    // Objects stand in the scene in the order they are created, so swapping the names decides
    // which of the two updates first.
    GameObject& a = Object(s, c.targetFirst ? "Target" : "Actor");
    GameObject& b = Object(s, c.targetFirst ? "Actor" : "Target");
    (c.targetFirst ? target : actor) = &Add<Recorder>(s, a, "Recorder");
    (c.targetFirst ? actor : target) = &Add<Recorder>(s, b, "Recorder");
    // Disabled before the first frame, the target gets no Start in it.
    if (!c.startTarget) target->SetEnabled(false);
  });
  game->RunFrame();
  c.prepare(*target);
  // Drops the Starts of frame 1 and any disable that prepare logged, such as Target:disable@1.
  log.clear();
  target->logUpdates = true;
  actor->onNextUpdate = [&] { c.act(*target); };
  game->RunFrames(2);
  EXPECT_EQ(log, c.log);
}

// Take a target disabled by prepare and enabled by the actor in frame 2. Standing after the actor,
// its turn is still to come and it logs update@2; standing before, its turn has passed and the
// first entry is update@3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidUpdateTest,
    ::testing::Values(
        MidUpdateCase{"EnabledLaterInOrderUpdatesThisFrame",
                      false,
                      true,
                      [](Recorder& t) { t.SetEnabled(false); },
                      [](Recorder& t) { t.SetEnabled(true); },
                      {"Target:update@2", "Target:update@3"}},
        MidUpdateCase{"EnabledEarlierInOrderUpdatesFromTheNextFrame",
                      true,
                      true,
                      [](Recorder& t) { t.SetEnabled(false); },
                      [](Recorder& t) { t.SetEnabled(true); },
                      {"Target:update@3"}},
        MidUpdateCase{"DisabledBeforeItsTurnDoesNotUpdate",
                      false,
                      true,
                      [](Recorder&) {},
                      [](Recorder& t) { t.SetEnabled(false); },
                      {"Target:disable@2"}},
        MidUpdateCase{"DisabledAfterItsTurnHasUpdated",
                      true,
                      true,
                      [](Recorder&) {},
                      [](Recorder& t) { t.SetEnabled(false); },
                      {"Target:update@2", "Target:disable@2"}},
        MidUpdateCase{"HiddenBeforeItsTurnDoesNotUpdate",
                      false,
                      true,
                      [](Recorder&) {},
                      [](Recorder& t) { t.gameObject().SetActive(false); },
                      {"Target:disable@2"}},
        MidUpdateCase{"ShownLaterInOrderUpdatesThisFrame",
                      false,
                      true,
                      [](Recorder& t) { t.gameObject().SetActive(false); },
                      [](Recorder& t) { t.gameObject().SetActive(true); },
                      {"Target:update@2", "Target:update@3"}},
        MidUpdateCase{"ShownEarlierInOrderUpdatesFromTheNextFrame",
                      true,
                      true,
                      [](Recorder& t) { t.gameObject().SetActive(false); },
                      [](Recorder& t) { t.gameObject().SetActive(true); },
                      {"Target:update@3"}},
        // Never started: enabling queues its Start, which comes with the next frame's Starts.
        MidUpdateCase{"FirstEnabledStartsAndUpdatesFromTheNextFrame",
                      false,
                      false,
                      [](Recorder&) {},
                      [](Recorder& t) { t.SetEnabled(true); },
                      {"Target:start@3", "Target:update@3"}}),
    [](const ::testing::TestParamInfo<MidUpdateCase>& info) { return info.param.name; });

// Find and the tag lookups pass over inactive objects, while FindByPath reaches them too. The
// hidden twin comes first in scene order, so a lookup that ignored activity would return it.
TEST_F(EngineTest, LookupFindsTheFirstActiveMatchInSceneOrder) {
  Open([&](Scene& s) {
    GameObject& a = Object(s, "A");
    GameObject& hiddenTwin = Object(s, "Twin", &a);
    hiddenTwin.SetTag("Finish");
    hiddenTwin.SetActive(false);
    Object(s, "Leaf", &a).SetTag("Finish");
    GameObject& b = Object(s, "Twin");
    b.SetTag("Finish");
  });
  Scene& s = *game->scene();
  EXPECT_EQ(s.Find("Twin"), s.FindByPath("Twin"));
  EXPECT_EQ(s.FindWithTag("Finish"), s.FindByPath("A/Leaf"));
  // Three objects carry the tag; the hidden twin is left out, leaving A/Leaf and the second Twin.
  EXPECT_EQ(s.FindAllWithTag("Finish").size(), 2u);
  EXPECT_EQ(s.FindByPath("A/Twin")->activeSelf(), false);
  EXPECT_EQ(s.FindByPath("A/Nope"), nullptr);
  EXPECT_EQ(s.Find("Nobody"), nullptr);
  EXPECT_EQ(s.FindWithTag("finish"), nullptr);  // tags are case-sensitive
}

TEST_F(EngineTest, HidingAParentHidesItsChildrenButKeepsTheirOwnFlags) {
  Open([&](Scene& s) {
    GameObject& p = Object(s, "P");
    Object(s, "C", &p);
  });
  GameObject* p = game->scene()->FindByPath("P");
  GameObject* c = game->scene()->FindByPath("P/C");
  p->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  p->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  // Only the object whose own flag changed is traced: C went out of sight and came back without an
  // entry.
  EXPECT_EQ(Kinds("hide"), std::vector<std::string>{"P"});
  EXPECT_EQ(Kinds("show"), std::vector<std::string>{"P"});
}

// The object's OnDisable switches it on again while SetActive(false) is still running. The outer
// call must then go by the flag as it is, or it would hide the child under a visible parent.
TEST_F(EngineTest, AnObjectShownAgainByItsOwnOnDisableKeepsItsChildrenShown) {
  Recorder* parent = nullptr;
  GameObject* child = nullptr;
  Open([&](Scene& s) {
    GameObject& p = Object(s, "P");
    parent = &Add<Recorder>(s, p, "Recorder");
    child = &Object(s, "C", &p);
  });
  // Lets the recorder have its Start before its object is hidden.
  game->RunFrame();
  parent->reshowOnDisable = true;
  parent->gameObject().SetActive(false);
  EXPECT_TRUE(parent->gameObject().activeInHierarchy());
  EXPECT_TRUE(child->activeInHierarchy()) << "the hierarchy follows the flag as it now stands";
}

TEST_F(EngineTest, RemovalHappensAtTheEndOfTheFrameOrAfterItsDelay) {
  Open([&](Scene& s) {
    Object(s, "Now");
    GameObject& later = Object(s, "Later");
    Object(s, "Child", &later);
  });
  Scene& s = *game->scene();
  // An ObjectRef can be asked after its object is gone: it turns invalid and gives null, where a
  // plain pointer would dangle.
  ObjectRef now = s.FindByPath("Now")->ref();
  ObjectRef later = s.FindByPath("Later")->ref();
  ObjectRef child = s.FindByPath("Later/Child")->ref();
  s.Destroy(*now.get());
  EXPECT_TRUE(now.IsValid()) << "still there until the frame ends";
  s.Destroy(*later.get(), 1.0);
  game->RunFrame();
  EXPECT_FALSE(now.IsValid());
  EXPECT_EQ(now.get(), nullptr);
  game->RunFrames(58);  // frame 59: 0.983 s
  EXPECT_TRUE(later.IsValid());
  game->RunFrame();  // frame 60: 1.0 s after the request at frame 0
  EXPECT_FALSE(later.IsValid());
  EXPECT_FALSE(child.IsValid()) << "children go with their parent";
  EXPECT_EQ(s.FindByPath("Later"), nullptr);
}

TEST_F(EngineTest, AfterARemovalTheRestKeepsItsOrderForUpdatesAndLookups) {
  std::vector<Recorder*> r;
  Open([&](Scene& s) {
    for (const char* name : {"A", "B", "C"}) {
      GameObject& o = Object(s, name);
      o.SetTag("Respawn");
      r.push_back(&Add<Recorder>(s, o, "Recorder"));
    }
    // Created after C but belonging to B, so B's removal takes out two objects that are not
    // neighbours in order of creation.
    Object(s, "BChild", &r[1]->gameObject());
  });
  for (Recorder* each : r) each->logUpdates = true;
  game->RunFrame();
  // The ids are read now because B and its child cannot be asked once the next frame has removed
  // them.
  std::uint32_t b = r[1]->gameObject().id(), child = r[1]->gameObject().child(0)->id();
  ASSERT_EQ(game->scene()->ObjectById(child)->name(), "BChild");
  game->scene()->Destroy(r[1]->gameObject());
  game->RunFrame();
  log.clear();
  // C is switched off and on during A's update, before its own turn. It must be visited exactly
  // once in frame 3, neither skipped nor updated twice, although B has left the order between
  // them.
  r[0]->onNextUpdate = [&] { r[2]->SetEnabled(false), r[2]->SetEnabled(true); };
  game->RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"A:update@3", "C:disable@3", "C:update@3"}));
  EXPECT_EQ(game->scene()->ObjectById(b), nullptr);
  EXPECT_EQ(game->scene()->ObjectById(child), nullptr);
  EXPECT_EQ(game->scene()->ObjectById(r[2]->gameObject().id()), &r[2]->gameObject());
  std::vector<std::string> tagged;
  for (GameObject* o : game->scene()->FindAllWithTag("Respawn")) tagged.push_back(o->name());
  EXPECT_EQ(tagged, (std::vector<std::string>{"A", "C"}));
}

TEST_F(EngineTest, ARemovalDelayTooLongToCountNeverComes) {
  Open([&](Scene& s) { Object(s, "Kept"); });
  // Moves the clock to 1 s, so that the second delay below has a time other than zero added to it.
  game->RunFrames(60);
  ObjectRef kept = game->scene()->FindByPath("Kept")->ref();
  game->scene()->Destroy(*kept.get(), 1e300);
  game->scene()->Destroy(*kept.get(), 9.2233720368547e12);  // now + delay would overflow
  game->RunFrames(3);
  EXPECT_TRUE(kept.IsValid());
}

TEST_F(EngineTest, TheTimeScaleIsHeldBetweenZeroAndItsMaximum) {
  Open([&](Scene& s) { Object(s, "A"); });
  struct Case {
    double asked, held;
  };
  // NaN needs a case of its own: every comparison with it is false, so a plain clamp could let it
  // through. It is held at 0, as a negative scale is.
  for (Case c : {Case{1e35, kMaxTimeScale}, Case{HUGE_VAL, kMaxTimeScale}, Case{-2, 0},
                 Case{std::nan(""), 0}, Case{0.6, 0.6}}) {
    game->SetTimeScale(c.asked);
    EXPECT_EQ(game->timeScale(), c.held) << c.asked;
    // The clock runs on from case to case, so only the difference counts: a scale of 0.6 adds 0.06
    // s, a scale of 0 nothing.
    double before = game->time();
    game->RunFrames(6);
    // Six frames at 60 fps are 0.1 s of real time.
    EXPECT_NEAR(game->time() - before, 0.1 * c.held, 1e-6) << c.asked;
  }
}

TEST_F(EngineTest, AFarClipDistanceIsTracedAsSetWhateverItsSize) {
  Camera* camera = nullptr;
  Open([&](Scene& s) { camera = &Add<Camera>(s, Object(s, "Cam"), "Camera"); });
  // Each call leaves one trace entry, its number in short form: 300 without decimals, and 1e300 as
  // 1e+300 rather than in 301 digits.
  for (double metres : {300.0, 110.5, 1e300}) camera->SetFarClipPlane(metres);
  EXPECT_EQ(Kinds("farclip"), (std::vector<std::string>{"Cam 300", "Cam 110.5", "Cam 1e+300"}));
}

TEST_F(EngineTest, OperationsOnAMissingChildAreSkippedAndLogged) {
  Open([&](Scene& s) { Object(s, "Lonely"); });
  EXPECT_EQ(game->scene()->FindByPath("Lonely")->child(3), nullptr);
  auto warns = Kinds("warn");
  // Stops the test unless there is exactly one warning, as the next line reads the first.
  ASSERT_EQ(warns.size(), 1u);
  EXPECT_NE(warns[0].find("child 3 of Lonely does not exist"), std::string::npos);
}

}  // namespace
}  // namespace tarmac::testing
