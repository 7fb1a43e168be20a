// Trigger and collision reports, drag, body hooks and the vehicle model, teleports.
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BodyHook.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    Open([&](Scene& s) {
      GameObject& carObject = Object(s, "Car");
      body = &Add<Rigidbody>(s, carObject, "Rigidbody");
      controller = &Add<VehicleController>(s, carObject, "VehicleController");
      car = &Add<Recorder>(s, carObject, "Recorder");
      GameObject& gateObject = Object(s, "Gate");
      gateObject.position = {0, 0, 50};
      gate = &Add<BoxVolume>(s, gateObject, "BoxVolume");
      gateRecorder = &Add<Recorder>(s, gateObject, "Recorder");
      GameObject& otherObject = Object(s, "Other");
      otherObject.position = {100, 0, 0};
      Add<Rigidbody>(s, otherObject, "Rigidbody").SetKinematic(true);
    });
    game->RunFrame();
    log.clear();
  }
  void Place(GameObject& o, Vec3 at) { o.position = at; }
  std::vector<std::string> WithoutFrames() const {
    std::vector<std::string> plain;
    for (const std::string& e : log) plain.push_back(e.substr(0, e.find('@')));
    return plain;
  }
  void Steps(int n) {
    // At 60 fps, 0.02 s steps: five steps every six frames.
    for (int i = 0; i < n * 6 / 5 + 1; ++i) game->RunFrame();
  }
  Rigidbody* body = nullptr;
  VehicleController* controller = nullptr;
  Recorder* car = nullptr;
  BoxVolume* gate = nullptr;
  Recorder* gateRecorder = nullptr;
};

TEST_F(PhysicsTest, EnterThenStayEveryStepThenLeaveBothSidesHearIt) {
  car->logStays = true;
  gateRecorder->logStays = true;
  Place(car->gameObject(), {0, 0, 50});
  game->RunFrame();  // frame 2: the step at 0.02 s is due, body now inside
  game->RunFrame();  // frame 3: step at 0.04
  Place(car->gameObject(), {0, 0, 0});
  game->RunFrame();  // frame 4: 0.0667 -> step at 0.06
  EXPECT_EQ(log,
            (std::vector<std::string>{"Car:enter Gate@2", "Gate:enter Car@2", "Car:stay Gate@3",
                                      "Gate:stay Car@3", "Car:leave Gate@4", "Gate:leave Car@4"}));
}

TEST_F(PhysicsTest, AVolumeHiddenOrRemovedWhileOverlappedReportsNoLeave) {
  Place(car->gameObject(), {0, 0, 50});
  game->RunFrame();
  gate->gameObject().SetActive(false);
  Steps(3);
  gate->gameObject().SetActive(true);
  Steps(2);  // shown again with the car still inside: a fresh enter
  game->scene()->Destroy(gate->gameObject());
  Steps(3);
  EXPECT_EQ(WithoutFrames(),
            (std::vector<std::string>{"Car:enter Gate", "Gate:enter Car", "Gate:disable",
                                      "Car:enter Gate", "Gate:enter Car", "Gate:disable"}));
}

TEST_F(PhysicsTest, ATeleportedBodyIsSeenWhereItNowStandsWithNoCrossingInvented) {
  // From behind the gate to beyond it in one jump: it never overlapped, so nothing is reported.
  Place(car->gameObject(), {0, 0, 40});
  Steps(2);
  body->Teleport({0, 0, 60}, {0, 0, 0});
  Steps(2);
  EXPECT_TRUE(log.empty());
  body->Teleport({0, 0, 50}, {0, 0, 0});
  Steps(1);
  EXPECT_EQ(WithoutFrames(), (std::vector<std::string>{"Car:enter Gate", "Gate:enter Car"}));
}

TEST_F(PhysicsTest, ReportsGoToDisabledComponentsToo) {
  car->SetEnabled(false);
  log.clear();
  Place(car->gameObject(), {0, 0, 50});
  Steps(1);
  EXPECT_EQ(log.front(), "Car:enter Gate@2");
}

struct ApartCase {
  int stepsApart;
  std::size_t touches;
};

class ContactTest : public PhysicsTest, public ::testing::WithParamInterface<ApartCase> {};

// A car scraping along a barrier parts from it for a step now and then: within 0.1 s that is the
// same touch, after that a new one.
TEST_P(ContactTest, ATouchIsReportedOncePerContactBegin) {
  GameObject& other = *game->scene()->FindByPath("Other");
  Vec3 touching = other.position + Vec3{0, 0, body->halfSize().z * 2 - 0.01};
  Place(car->gameObject(), touching);
  Steps(4);
  Place(car->gameObject(), {0, 0, 0});
  Steps(GetParam().stepsApart);
  Place(car->gameObject(), touching);
  Steps(2);
  EXPECT_EQ(log.size(), GetParam().touches);
  for (const std::string& e : log) EXPECT_EQ(e.substr(0, e.find('@')), "Car:collide Other");
}

INSTANTIATE_TEST_SUITE_P(Apart, ContactTest,
                         ::testing::Values(ApartCase{2, 1},    // 0.04 s apart: one touch
                                           ApartCase{8, 2}));  // 0.16 s apart: two

TEST_F(PhysicsTest, TimeScaleZeroRunsNoPhysicsStep) {
  game->SetTimeScale(0);
  Place(car->gameObject(), {0, 0, 50});
  game->RunFrames(30);
  EXPECT_TRUE(log.empty());
  game->SetTimeScale(1);
  game->RunFrames(2);
  EXPECT_FALSE(log.empty());
}

struct DragCase {
  double drag;
  double minKmhAfterHalfSecond;
  double maxKmhAfterHalfSecond;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, DragDecidesHowFastACruisingCarSlows) {
  controller->Cruise(50);
  body->SetDrag(GetParam().drag);
  game->RunFrames(30);
  EXPECT_GE(controller->speedKmh(), GetParam().minKmhAfterHalfSecond);
  EXPECT_LE(controller->speedKmh(), GetParam().maxKmhAfterHalfSecond);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragTest,
                         ::testing::Values(DragCase{0.01, 50.0, 50.0},  // released: holds 50
                                           DragCase{15, 0.0, 0.5},      // the brake: stopped
                                           DragCase{100, 0.0, 0.05}));

TEST_F(PhysicsTest, AKinematicBodyIsFrozenAndTheChangeIsTraced) {
  controller->Cruise(50);
  body->SetKinematic(true);
  Vec3 before = car->gameObject().position;
  game->RunFrames(30);
  EXPECT_EQ(car->gameObject().position, before);
  body->SetKinematic(false);
  body->SetDrag(15);
  EXPECT_EQ(Kinds("kinematic"), std::vector<std::string>{"Car"});
  EXPECT_EQ(Kinds("dynamic"), std::vector<std::string>{"Car"});
  EXPECT_EQ(Kinds("drag"), std::vector<std::string>{"Car 15"});
}

TEST_F(PhysicsTest, ARouteFollowerDrivesThroughItsWaypointsIntoAVolume) {
  Scene& s = *game->scene();
  GameObject& route = s.CreateObject("Route");
  for (Vec3 p : {Vec3{0, 0, 10}, Vec3{20, 0, 30}, Vec3{0, 0, 50}}) {
    GameObject& w = s.CreateObject("W", &route);
    w.position = p;
  }
  controller->FollowRoute(route, 36);  // 10 m/s
  int frames = 0;
  while (log.empty() && frames < 60 * 30) {
    game->RunFrame();
    ++frames;
  }
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().substr(0, log.front().find('@')), "Car:enter Gate");
  EXPECT_EQ(controller->waypointIndex(), 2u);
  // About 10 + 28 + 28 m of road at 10 m/s.
  EXPECT_GT(frames, 60 * 5);
  EXPECT_LT(frames, 60 * 8);
}

TEST_F(EngineTest, ABodyThatHidesItselfOnEnterHearsNothingMoreFromThatStep) {
  Recorder* car = nullptr;
  Open([&](Scene& s) {
    GameObject& carObject = Object(s, "Car");
    Add<Rigidbody>(s, carObject, "Rigidbody");
    car = &Add<Recorder>(s, carObject, "Recorder");
    for (const char* name : {"Gate", "Second"}) {  // both where the car stands
      GameObject& volume = Object(s, name);
      Add<BoxVolume>(s, volume, "BoxVolume");
      Add<Recorder>(s, volume, "Recorder");
    }
  });
  car->hideOnEnter = true;
  car->logStays = true;
  game->RunFrames(2);  // the first step: the gate's enter hides the car before Second is told
  car->hideOnEnter = false;
  car->gameObject().SetActive(true);
  game->RunFrame();  // the gate had its enter: a stay; Second never had one: an enter
  EXPECT_EQ(
      log, (std::vector<std::string>{
               "Car:start@1", "Gate:start@1", "Second:start@1", "Car:enter Gate@2", "Car:disable@2",
               "Gate:enter Car@2", "Car:enter Second@3", "Second:enter Car@3", "Car:stay Gate@3"}));
}

// Before collision response the car drove on through the wall; now it stops against it.
TEST_F(EngineTest, ABodyDrivenIntoASolidVolumeStopsAgainstItAndCollidesOnce) {
  ASSERT_TRUE(game->LoadSceneNow("Solid"));
  GameObject* car = game->scene()->FindByPath("Car");
  Recorder& recorder = Add<Recorder>(*game->scene(), *car, "Recorder");
  car->GetComponent<VehicleController>()->Cruise(36);
  game->RunFrames(120);  // 10 m/s for 2 s, into the wall 10 m ahead
  EXPECT_EQ(recorder.label, "Car");
  std::vector<std::string> hits;
  for (const std::string& e : log)
    if (e.find("collide") != std::string::npos) hits.push_back(e.substr(0, e.find('@')));
  EXPECT_EQ(hits, std::vector<std::string>{"Car:collide Wall"});
  // The wall's near face is at z 9.5, the car 2.2 m from its centre to its nose.
  EXPECT_NEAR(car->position.z, 9.5 - 2.2, 0.05);
  EXPECT_NEAR(car->position.x, 0, 1e-6);
}

// Leaves, then enters, then stays, then collisions, across several pairs in one step.
TEST_F(EngineTest, ReportsOfSeveralPairsInOneStepComeLeavesEntersStaysCollisions) {
  Recorder* car = nullptr;
  GameObject* other = nullptr;
  Open([&](Scene& s) {
    GameObject& carObject = Object(s, "Car");
    Add<Rigidbody>(s, carObject, "Rigidbody");
    car = &Add<Recorder>(s, carObject, "Recorder");
    double x = 0;
    for (const char* name : {"A", "B", "C"}) {
      GameObject& volume = Object(s, name);
      volume.position = {x, 0, 0};
      x += 3;
      Add<BoxVolume>(s, volume, "BoxVolume");  // half size 2: A and B overlap, B and C too
    }
    other = &Object(s, "Other");
    other->position = {100, 0, 0};
    Add<Rigidbody>(s, *other, "Rigidbody").SetKinematic(true);
  });
  car->logStays = true;
  car->gameObject().position = {1.5, 0, 0};  // in A and B
  game->RunFrames(2);
  log.clear();
  car->gameObject().position = {4.5, 0, 0};  // in B and C, touching Other's back
  other->position = {4.5, 0, 4.39};
  game->RunFrame();
  std::vector<std::string> plain;
  for (const std::string& e : log) plain.push_back(e.substr(0, e.find('@')));
  EXPECT_EQ(plain, (std::vector<std::string>{"Car:leave A", "Car:enter C", "Car:stay B",
                                             "Car:collide Other"}));
}

// A body's hook other than the vehicle model: holds the body at a set velocity, noting the step
// and the ground it was given each time.
class SteadyPush : public BodyHook {
 public:
  void BeforeStep(Rigidbody& body, double dt, bool grounded) override {
    steps.push_back(dt);
    allGrounded = allGrounded && grounded;
    body.velocity = push;
  }
  bool WantsToMove() const override { return !(push == Vec3{}); }
  Vec3 push;
  std::vector<double> steps;
  bool allGrounded = true;
};

TEST_F(EngineTest, AHookedBodyIsDrivenByItsHookAloneOnceEveryStepUnlessKinematic) {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.Add<SteadyPush>("SteadyPush");
    return r;
  }();
  Rigidbody* body = nullptr;
  SteadyPush* hook = nullptr;
  Open([&](Scene& s) {
    GameObject& pushed = Object(s, "Pushed");
    body = &Add<Rigidbody>(s, pushed, "Rigidbody");
    hook = static_cast<SteadyPush*>(&s.AddComponent(pushed, *registry.Find("SteadyPush")));
  });
  body->SetDrag(15);  // would stop a body without a hook within half a second
  hook->push = {0, 0, 5};
  game->RunFrames(30);  // 0.5 s: 25 steps
  EXPECT_EQ(hook->steps, std::vector<double>(25, 0.02));
  EXPECT_TRUE(hook->allGrounded);  // a world without roads is all ground
  EXPECT_EQ(body->velocity, (Vec3{0, 0, 5}));
  EXPECT_NEAR(body->gameObject().position.z, 2.5, 1e-9);

  // Wanting nothing, it comes to rest where it is.
  hook->push = {};
  game->RunFrames(30);
  EXPECT_NEAR(body->gameObject().position.z, 2.5, 1e-9);

  body->SetKinematic(true);
  std::size_t steps = hook->steps.size();
  hook->push = {0, 0, 5};
  game->RunFrames(30);
  EXPECT_EQ(hook->steps.size(), steps);
  EXPECT_NEAR(body->gameObject().position.z, 2.5, 1e-9);
}

}  // namespace
}  // namespace tarmac::testing
