// The physics world saves work: far volumes are looked at a share per step, resting bodies sleep,
// a world with no body does nothing. Each saving must lose nothing a player would see.
#include <string>
#include <vector>

#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

// Every far volume is looked at within this many steps.
constexpr int kFarRound = 16;

class PhysicsSavingsTest : public EngineTest {
 protected:
  // At 50 frames a second every frame runs exactly one 0.02 s step.
  PhysicsSavingsTest() {
    GameOptions options;
    options.scenesDir = TestScenesDir();
    options.framesPerSecond = 50;
    game = std::make_unique<Game>(store, TestRegistry(), options);
  }
  // A body with a recorder, resting where it stands.
  Rigidbody& Body(Scene& s, const std::string& name, Vec3 at) {
    GameObject& o = Object(s, name);
    o.position = at;
    Add<Recorder>(s, o, "Recorder");
    return Add<Rigidbody>(s, o, "Rigidbody");
  }
  GameObject& Volume(Scene& s, const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = Object(s, name, parent);
    o.position = at;
    Add<BoxVolume>(s, o, "BoxVolume");
    return o;
  }
  // Far volumes in a row from x = 1000 m, returned in order.
  std::vector<GameObject*> FarVolumes(Scene& s, int count) {
    std::vector<GameObject*> far;
    for (int i = 0; i < count; ++i)
      far.push_back(&Volume(s, "Far" + std::to_string(i), {1000.0 + 10 * i, 0, 0}));
    return far;
  }
  // Steps until the log holds an entry that begins with what; -1 when none within limit steps.
  int StepsUntil(const std::string& what, int limit) {
    for (int step = 1; step <= limit; ++step) {
      game->RunFrame();
      for (const std::string& e : log)
        if (e.starts_with(what)) return step;
    }
    return -1;
  }
};

struct MovedVolumeCase {
  const char* name;
  Vec3 start;
  bool byParent;  // the volume's parent moves (carrying it), not the volume itself
  int withinSteps;
};

class MovedVolumeTest : public PhysicsSavingsTest,
                        public ::testing::WithParamInterface<MovedVolumeCase> {};

// A script's jump of a volume onto a body is seen, whatever share of the far volumes the steps
// were looking at when it came: each phase of a round is tried on a fresh scene.
TEST_P(MovedVolumeTest, AVolumeMovedOntoABodyIsSeenWithinItsDelay) {
  const MovedVolumeCase& c = GetParam();
  for (int phase = 0; phase < kFarRound; ++phase) {
    SCOPED_TRACE("moved after " + std::to_string(phase) + " steps");
    GameObject* moved = nullptr;
    Open([&](Scene& s) {
      Body(s, "Car", {0, 0, 0});
      // With the moved one, twice kFarRound far objects: a step looks at two, and in the worst
      // phase the moved one comes last in a full round.
      FarVolumes(s, 2 * kFarRound - (c.byParent ? 2 : 1));
      if (c.byParent) {
        moved = &Object(s, "Holder");
        moved->position = c.start;
        Volume(s, "Gate", {0, 0, 0}, moved);
      } else {
        moved = &Volume(s, "Gate", c.start);
      }
    });
    game->RunFrames(phase + 1);
    log.clear();
    moved->position = {0, 0, 0};
    int enter = StepsUntil("Car:enter Gate", kFarRound + 1);
    EXPECT_GE(enter, 1);
    EXPECT_LE(enter, c.withinSteps);
    moved->position = c.start;
    int leave = StepsUntil("Car:leave Gate", kFarRound + 1);
    EXPECT_GE(leave, 1);
    EXPECT_LE(leave, c.withinSteps);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, MovedVolumeTest,
    ::testing::Values(
        MovedVolumeCase{"NearVolumeAtTheNextStep", {0, 0, 30}, false, 1},
        MovedVolumeCase{"FarVolumeWithinARound", {500, 0, 0}, false, kFarRound},
        MovedVolumeCase{"FarVolumeCarriedByItsParentWithinARound", {500, 0, 500}, true, kFarRound}),
    [](const ::testing::TestParamInfo<MovedVolumeCase>& info) { return info.param.name; });

TEST_F(PhysicsSavingsTest, VolumesMovedWhileTheWorldHadNoBodyAreAllSeenWhenABodyComesBack) {
  Rigidbody* car = nullptr;
  std::vector<GameObject*> far;
  Open([&](Scene& s) {
    car = &Body(s, "Car", {0, 0, 0});
    far = FarVolumes(s, 2 * kFarRound);  // more than one step's share
  });
  game->RunFrames(3);
  car->gameObject().SetActive(false);
  game->RunFrames(5);
  for (GameObject* v : far) v->position = {0, 0, 0};
  game->RunFrames(5);
  log.clear();
  car->gameObject().SetActive(true);
  game->RunFrame();
  // All in the first step, though a step with a body looks at only a share of far volumes.
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < far.size(); ++i)
    expected.push_back("Car:enter Far" + std::to_string(i) + "@" + std::to_string(Frame()));
  EXPECT_EQ(log, expected);
}

TEST_F(PhysicsSavingsTest, AWorldWithNoBodyReportsNothingAndABodyBackInAVolumeEntersAfresh) {
  Rigidbody* car = nullptr;
  GameObject* gate = nullptr;
  Open([&](Scene& s) {
    car = &Body(s, "Car", {0, 0, 0});
    gate = &Volume(s, "Gate", {0, 0, 0});
    Add<Recorder>(s, *gate, "Recorder");
    Add<Recorder>(s, Volume(s, "Beside", {3.5, 0, 0}), "Recorder");  // overlaps the gate
  });
  game->RunFrames(3);
  car->gameObject().SetActive(false);
  log.clear();
  // Volumes move across each other and away from where the car was: nothing is theirs to report.
  for (Vec3 at : {Vec3{3, 0, 0}, Vec3{500, 0, 0}, Vec3{0, 0, 0}}) {
    gate->position = at;
    game->RunFrames(20);
  }
  EXPECT_TRUE(log.empty()) << log.front();
  // Hidden longer than a step, the car lost its overlaps: back in the gate, it enters again.
  car->gameObject().SetActive(true);
  log.clear();
  game->RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"Car:enter Gate@" + std::to_string(Frame()),
                                           "Gate:enter Car@" + std::to_string(Frame())}));
}

struct WakeCase {
  const char* name;
  void (*wake)(Rigidbody& box, Rigidbody& car);
  Vec3 expectedAt;  // where the box comes to stand: exactly, unless the car pushed it
  bool pushed;
};

class SleepingBodyTest : public PhysicsSavingsTest,
                         public ::testing::WithParamInterface<WakeCase> {};

// A box at rest has slept for many steps; whatever wakes it, it moves and is seen where it is.
TEST_P(SleepingBodyTest, ASleepingBodyWakesAndMoves) {
  const WakeCase& c = GetParam();
  Rigidbody* box = nullptr;
  Rigidbody* car = nullptr;
  Open([&](Scene& s) {
    box = &Body(s, "Box", {0, 0, 0});
    car = &Body(s, "Car", {0, 0, -20});
    Add<VehicleController>(s, car->gameObject(), "VehicleController");
    Volume(s, "Gate", {0, 0, 50});
  });
  game->RunFrames(50);
  ASSERT_EQ(box->gameObject().position, (Vec3{0, 0, 0}));
  log.clear();
  c.wake(*box, *car);
  game->RunFrames(150);  // 3 s: the car's nose is 15.6 m from the box at 10 m/s
  const Vec3 at = box->gameObject().position;
  if (c.pushed) {
    EXPECT_GT(at.z, c.expectedAt.z) << "the box was not pushed";
    EXPECT_NEAR(at.x, c.expectedAt.x, 0.01);
    ASSERT_FALSE(log.empty());
    // Reported from the body earlier in scene order.
    EXPECT_EQ(log.front().substr(0, log.front().find('@')), "Box:collide Car");
  } else {
    EXPECT_EQ(at, c.expectedAt);
    EXPECT_EQ(log.front().substr(0, log.front().find('@')), "Box:enter Gate");
  }
}

// A script's velocity on a resting body with no vehicle model: the body takes it.
TEST_F(PhysicsSavingsTest, AVelocityGivenToASleepingBodyMovesIt) {
  Rigidbody* box = nullptr;
  Open([&](Scene& s) { box = &Body(s, "Box", {0, 0, 0}); });
  game->RunFrames(50);
  box->velocity = {0, 0, 10};
  game->RunFrames(50);  // 1 s
  EXPECT_GT(box->gameObject().position.z, 5.0);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, SleepingBodyTest,
    ::testing::Values(WakeCase{"StruckByACar",
                               [](Rigidbody&, Rigidbody& car) {
                                 car.gameObject().GetComponent<VehicleController>()->Cruise(36);
                               },
                               {0, 0, 1},
                               true},
                      WakeCase{"Teleported",
                               [](Rigidbody& box, Rigidbody&) {
                                 box.Teleport({0, 0, 50}, {0, 0, 0});
                               },
                               {0, 0, 50},
                               false}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarmac::testing
