// The vehicle model on the physics world: held speeds, reversing, the reference car's figures,
// grip-limited steering and its easing, sliding, the driving presets, the route driver, what a
// car does to what it hits, gravity on roads and ramps, and what the world refuses.
#include <cmath>
#include <fstream>

#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/services/EngineServices.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

class VehicleTest : public EngineTest {
 protected:
  // A car at the origin heading along +z; with a road, a flat one whose top is where the car's
  // wheels stand.
  void OpenWithCar(bool road, double heading = 0) {
    Open([&](Scene& s) {
      if (road) {
        GameObject& ground = Object(s, "Road");
        ground.position = {0, -1.25, 0};
        auto& geometry = Add<StaticCollider>(s, ground, "StaticCollider");
        SetField(geometry, "kind", std::string("road"));
        SetField(geometry, "halfSize", Vec3{500, 0.5, 500});
      }
      GameObject& carObject = Object(s, "Car");
      carObject.rotation = {0, heading, 0};
      body = &Add<Rigidbody>(s, carObject, "Rigidbody");
      controller = &Add<VehicleController>(s, carObject, "VehicleController");
      car = &carObject;
    });
    game->RunFrame();
  }
  template <class T>
  static void SetField(Component& c, const char* name, const T& value) {
    *static_cast<T*>(c.type().Field(name)->address(c)) = value;
  }
  void Seconds(double s) { game->RunFrames(static_cast<int>(std::lround(s * 60))); }
  // Runs frames until done() or the seconds are up; false when they ran out.
  template <class Done>
  bool Until(double seconds, Done done) {
    for (int frame = 0; frame < std::lround(seconds * 60); ++frame) {
      if (done()) return true;
      game->RunFrame();
    }
    return done();
  }
  // Full throttle up to the speed; the car then rolls on by the input the test gives.
  void SpeedUpTo(double kmh) {
    controller->SetInput(1, 0, 0);
    ASSERT_TRUE(Until(30, [&] { return controller->speedKmh() >= kmh; }));
  }
  // Degrees a second the heading turns over the next second.
  double TurnRate() {
    double before = car->WorldRotation().y;
    Seconds(1);
    return car->WorldRotation().y - before;
  }

  Rigidbody* body = nullptr;
  VehicleController* controller = nullptr;
  GameObject* car = nullptr;
};

struct HeldCase {
  double kmh;
  double heading;
  bool road;
};

class HeldSpeedTest : public VehicleTest, public ::testing::WithParamInterface<HeldCase> {};

// The rules test "at most 50 km/h" and bands such as 55 to 65 at their edges, so the reading of a
// held speed must be the speed itself, not that speed give or take a rounding.
TEST_P(HeldSpeedTest, AHeldSpeedReadsBackExactlyAtAnyHeading) {
  OpenWithCar(GetParam().road, GetParam().heading);
  controller->Cruise(GetParam().kmh);
  Seconds(2);
  EXPECT_EQ(controller->speedKmh(), GetParam().kmh);
  EXPECT_EQ(controller->sidewaysSpeed(), 0.0);
  // And it moved along its heading at that speed.
  double metres = (car->WorldPosition() - Vec3{0, car->WorldPosition().y, 0}).Length();
  EXPECT_NEAR(metres, GetParam().kmh / 3.6 * 2, GetParam().kmh / 3.6 * 0.05);
}

INSTANTIATE_TEST_SUITE_P(Headings, HeldSpeedTest,
                         ::testing::Values(HeldCase{50, 0, false}, HeldCase{30, 33, false},
                                           HeldCase{55, 90, false}, HeldCase{65, 137.5, false},
                                           HeldCase{50, -170, false}, HeldCase{30, 61, true},
                                           HeldCase{50, 200, true}));

TEST_F(VehicleTest, AReversingCarReadsItsSpeedPositiveAndAFrozenOneReadsZero) {
  OpenWithCar(false);
  controller->SetInput(-1, 0, 0);
  Seconds(3);
  EXPECT_LT(controller->forwardKmh(), -20);
  EXPECT_NEAR(controller->speedKmh(), -controller->forwardKmh(), 1e-9);
  EXPECT_LT(car->WorldPosition().z, -5);
  body->SetKinematic(true);
  EXPECT_EQ(controller->speedKmh(), 0.0);
  Vec3 at = car->WorldPosition();
  Seconds(1);
  EXPECT_EQ(car->WorldPosition(), at);
}

struct TurnCase {
  double kmh;
  bool handbrake;
  double steer;
  bool slides;
};

class TurnTest : public VehicleTest, public ::testing::WithParamInterface<TurnCase> {};

// Turning right, the car's velocity lags behind its heading: the sideways part points left
// (negative). Without the handbrake the heading turns only as fast as the tyres hold, at a
// walking pace and at 80 km/h alike; with it they cannot hold the car.
TEST_P(TurnTest, AHardTurnAtSpeedOrTheHandbrakeSlidesTheCar) {
  OpenWithCar(false);
  controller->Cruise(GetParam().kmh);
  controller->SetHandbrake(GetParam().handbrake);
  controller->SetInput(0, 0, GetParam().steer);
  Seconds(0.5);
  if (GetParam().slides) {
    EXPECT_LT(controller->sidewaysSpeed(), -0.5);
  } else {
    EXPECT_NEAR(controller->sidewaysSpeed(), 0.0, 1e-9);
  }
  EXPECT_GT(car->WorldRotation().y, 5.0);
  // Straightened out, the grip pulls the sideways part back to nothing.
  controller->SetHandbrake(false);
  controller->SetInput(0, 0, 0);
  Seconds(2);
  EXPECT_EQ(controller->sidewaysSpeed(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnTest,
                         ::testing::Values(TurnCase{20, false, 1, false},
                                           TurnCase{80, false, 1, false},
                                           TurnCase{50, false, 0.4, false},
                                           TurnCase{50, true, 0.4, true},
                                           TurnCase{80, true, 1, true}));

struct GripCase {
  double kmh;
  double degreesPerSecond;  // the heading's turn at full lock
};

class GripTest : public VehicleTest, public ::testing::WithParamInterface<GripCase> {};

// Full lock turns the heading at the steering's 60 degrees a second up to about 31 km/h (a 9.5 m
// turning circle), and above that only as fast as 9 m/s^2 of grip holds: 9 / v radians a second.
// The car neither slides nor loses or gains speed on the way round.
TEST_P(GripTest, FullLockTurnsAsFastAsTheTyresHoldWithoutASlide) {
  OpenWithCar(false);
  controller->Cruise(GetParam().kmh);
  controller->SetInput(0, 0, 1);
  Seconds(0.25);  // the lock fully in
  double highest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    game->RunFrame();
    highest = std::max(highest, controller->speedKmh());
    ASSERT_EQ(controller->sidewaysSpeed(), 0.0) << "frame " << frame;
  }
  EXPECT_LE(highest, GetParam().kmh + 1e-9);
  EXPECT_NEAR(controller->speedKmh(), GetParam().kmh, 1e-6);
  EXPECT_NEAR(TurnRate(), GetParam().degreesPerSecond, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GripTest,
                         ::testing::Values(GripCase{18, 60}, GripCase{30, 60}, GripCase{50, 37.12},
                                           GripCase{100, 18.56}, GripCase{200, 9.28}));

TEST_F(VehicleTest, TheReferenceCarReachesStopsAndTurnsAsBefore) {
  OpenWithCar(false);
  controller->SetInput(1, 0, 0);
  double start = game->time();
  ASSERT_TRUE(Until(10, [&] { return controller->speedKmh() >= 100; }));
  EXPECT_NEAR(game->time() - start, 4.8, 0.1);  // 0-100 km/h
  double from = car->WorldPosition().z;
  controller->SetInput(0, 1, 0);
  ASSERT_TRUE(Until(5, [&] { return controller->speedKmh() == 0; }));
  EXPECT_NEAR(car->WorldPosition().z - from, 31.5, 1.0);  // to a stop from 100 km/h
  // A walking-pace circle at full lock: its widest extent across is the turning circle.
  controller->Cruise(18);
  controller->SetInput(0, 0, 1);
  Seconds(0.5);
  double least = 1e9, most = -1e9;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    game->RunFrame();
    least = std::min(least, car->WorldPosition().x);
    most = std::max(most, car->WorldPosition().x);
  }
  EXPECT_NEAR(most - least, 9.5, 0.1);
}

// Keys and arrow buttons give only full lock: it comes in over 0.2 s (ten steps), and the other
// lock starts again from the centre. A wheel's angle, and letting go, act at once.
TEST_F(VehicleTest, FullLockFromKeysEasesInWhileAWheelActsAtOnce) {
  OpenWithCar(false);
  controller->Cruise(50);
  controller->SetInput(0, 0, 1);
  game->RunFrames(6);  // 0.1 s: five steps
  EXPECT_NEAR(controller->appliedSteer(), 0.5, 1e-9);
  game->RunFrames(6);
  EXPECT_EQ(controller->appliedSteer(), 1.0);
  controller->SetInput(0, 0, -1);
  game->RunFrames(3);  // three steps
  EXPECT_NEAR(controller->appliedSteer(), -0.3, 1e-9);
  controller->SetInput(0, 0, 0.7);
  game->RunFrames(2);
  EXPECT_EQ(controller->appliedSteer(), 0.7);
  controller->SetInput(0, 0, 0);
  game->RunFrames(2);
  EXPECT_EQ(controller->appliedSteer(), 0.0);
}

struct SlideCase {
  const char* name;
  double throttle, brake;
  double topSpeed;
  double atKmh;
};

class SlideSpeedTest : public VehicleTest, public ::testing::WithParamInterface<SlideCase> {};

// Full lock with the handbrake slides the car; in the slide the tyres scrub speed off the whole
// motion, brakes and handbrake act on it too, and the engine gives nothing back: the speed never
// rises, at the top speed or below it, until the grip holds the car again.
TEST_P(SlideSpeedTest, TheSpeedNeverRisesInASlide) {
  OpenWithCar(false);
  controller->SetTopSpeed(GetParam().topSpeed);
  SpeedUpTo(GetParam().atKmh);
  controller->SetInput(GetParam().throttle, GetParam().brake, 1);
  controller->SetHandbrake(true);
  double last = controller->speedKmh(), biggestSlide = 0;
  for (int frame = 0; frame < 90 && controller->speedKmh() > 0; ++frame) {
    game->RunFrame();
    EXPECT_LE(controller->speedKmh(), last + 1e-9) << "frame " << frame;
    last = controller->speedKmh();
    biggestSlide = std::max(biggestSlide, -controller->sidewaysSpeed());
  }
  EXPECT_GT(biggestSlide, 3.0);
  // Straightened out, the grip holds it again and the speed reads no more than it did.
  controller->SetHandbrake(false);
  controller->SetInput(0, GetParam().brake, 0);
  ASSERT_TRUE(Until(5, [&] { return controller->sidewaysSpeed() == 0; }));
  EXPECT_LE(controller->speedKmh(), last + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideSpeedTest,
                         ::testing::Values(SlideCase{"AtTopSpeed", 1, 0, 200, 200},
                                           SlideCase{"BelowTopSpeed", 1, 0, 180, 80},
                                           SlideCase{"Coasting", 0, 0, 180, 80},
                                           SlideCase{"Braking", 0, 1, 180, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// The brake in a slide slows the sideways part with the forward one: braked, the same slide dies
// sooner than with the handbrake alone.
TEST_F(VehicleTest, TheBrakeInASlideSlowsTheWholeMotion) {
  double sideways[2];
  for (int braked = 0; braked < 2; ++braked) {
    OpenWithCar(false);
    SpeedUpTo(80);
    controller->SetHandbrake(true);
    controller->SetInput(0, 0, 1);
    Seconds(0.5);
    controller->SetInput(0, braked, 0);
    Seconds(0.5);
    sideways[braked] = -controller->sidewaysSpeed();
  }
  EXPECT_GT(sideways[0], 1.0);
  EXPECT_LT(sideways[1], sideways[0] * 0.8);
}

// Reverse pushes at its own 4 m/s^2 up to a fifth of the top speed; chosen while still rolling
// forward it brakes first, at the full brake.
TEST_F(VehicleTest, ReverseHasItsOwnPushAndBrakesARollingCarFirst) {
  OpenWithCar(false);
  controller->SetInput(-1, 0, 0);
  Seconds(1);
  EXPECT_NEAR(controller->forwardKmh(), -4 * 3.6, 0.3);
  Seconds(3);
  EXPECT_NEAR(controller->forwardKmh(), -180 * VehicleController::kReverseShare, 1e-9);
  SpeedUpTo(50);
  controller->SetInput(-1, 0, 0);
  // 13.9 m/s at 12 m/s^2: standing after about 1.16 s.
  double start = game->time();
  ASSERT_TRUE(Until(2, [&] { return controller->forwardKmh() <= 0; }));
  EXPECT_NEAR(game->time() - start, 1.16, 0.05);
}

struct PresetCase {
  int preset;
  double grip;  // what the tyres hold under the preset, m/s^2
  int warnings;
};

class PresetTest : public VehicleTest, public ::testing::WithParamInterface<PresetCase> {};

// The process-wide preset that a mode selects scales the car's own figures: the race preset's
// tyres hold a fifth more, so full lock at 100 km/h turns the heading a fifth faster. An index
// with no preset drives on the standard one, with one warning.
TEST_P(PresetTest, ThePresetScalesWhatTheCarCanDo) {
  OpenWithCar(false);
  game->vehicles().SetBehaviourPreset(GetParam().preset);
  EXPECT_DOUBLE_EQ(controller->handling().grip, GetParam().grip);
  controller->Cruise(100);
  controller->SetInput(0, 0, 1);
  Seconds(0.25);
  EXPECT_NEAR(TurnRate(), GetParam().grip / (100 / 3.6) * 180 / 3.14159265358979, 0.05);
  EXPECT_EQ(Kinds("warn").size(), static_cast<std::size_t>(GetParam().warnings));
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetTest,
                         ::testing::Values(PresetCase{0, 9, 0}, PresetCase{1, 9, 0},
                                           PresetCase{2, 10.8, 0}, PresetCase{3, 9.9, 0},
                                           PresetCase{4, 9, 1}, PresetCase{-1, 9, 1}));

TEST_F(VehicleTest, AHeldSlideStaysUntilChangedAndTheSpeedIsTheMagnitude) {
  OpenWithCar(false);
  controller->Cruise(36);
  controller->Slide(3);
  Seconds(1);
  EXPECT_EQ(controller->sidewaysSpeed(), 3.0);
  EXPECT_NEAR(controller->speedKmh(), std::hypot(36.0, 3 * 3.6), 1e-9);
  EXPECT_NEAR(car->WorldPosition().x, 3.0, 0.1);  // to the right of +z is +x
}

// Past the last waypoint the driver lets go (cruise 0) and brakes to a stop, as before the vehicle
// model steered: a volume just beyond the end of a route is still reached.
TEST_F(VehicleTest, ARouteDriverSlowsForASharpCornerAndStopsPastItsLastWaypointWithoutSnapping) {
  OpenWithCar(false);
  Scene& s = *game->scene();
  GameObject& route = s.CreateObject("Route");
  const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 60}, {60, 0, 60}};
  for (const Vec3& p : points) s.CreateObject("W", &route).position = p;
  controller->FollowRoute(route, 60);
  double cornerKmh = 1e9, lastHeading = 0, biggestTurn = 0;
  for (int frame = 0; frame < 60 * 30 && controller->waypointIndex() < points.size(); ++frame) {
    game->RunFrame();
    double heading = car->WorldRotation().y;
    biggestTurn = std::max(biggestTurn, std::abs(heading - lastHeading));
    lastHeading = heading;
    if ((car->WorldPosition() - points[1]).Length() < 5)
      cornerKmh = std::min(cornerKmh, controller->speedKmh());
  }
  EXPECT_EQ(controller->waypointIndex(), points.size());
  Seconds(2);
  EXPECT_EQ(controller->speedKmh(), 0.0);
  // From 60 km/h at 12 m/s^2: within 12 m beyond it, near the line of the last segment.
  EXPECT_LT((car->WorldPosition() - points.back()).Length(), 14);
  EXPECT_NEAR(car->WorldPosition().z, 60, 2.5);
  EXPECT_NEAR(car->WorldRotation().y, 90, 15);
  // At most 60 degrees a second: 1.2 degrees a step, and a frame holds at most one step.
  EXPECT_LE(biggestTurn, 1.2 + 1e-9);
  EXPECT_LT(cornerKmh, 30);
}

struct HitCase {
  const char* name;
  double mass;
  bool kinematic;
  double minCarKmh, maxCarKmh;  // the car's speed 1 s after the touch
  double minOtherMoved;         // metres the other has moved by then
};

class HitTest : public VehicleTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ACarStopsAgainstAWallPushesALightBoxAndBumpsACar) {
  OpenWithCar(true);
  Scene& s = *game->scene();
  GameObject& other = s.CreateObject(GetParam().name);
  other.position = {0, 0, 10};
  auto& otherBody =
      static_cast<Rigidbody&>(s.AddComponent(other, *TestRegistry().Find("Rigidbody")));
  SetField(otherBody, "mass", GetParam().mass);
  otherBody.SetKinematic(GetParam().kinematic);
  other.SetActive(false);
  other.SetActive(true);  // attached with its mass
  controller->Cruise(30);
  controller->Cruise(-1);
  controller->SetInput(0.3, 0, 0);
  Seconds(2);  // 8.3 m/s: the gap of 5.6 m closes in under a second
  EXPECT_EQ(Kinds("touch").size(), 1u);
  EXPECT_GE(controller->speedKmh(), GetParam().minCarKmh);
  EXPECT_LE(controller->speedKmh(), GetParam().maxCarKmh);
  EXPECT_GE(other.WorldPosition().z - 10, GetParam().minOtherMoved);
  EXPECT_LT(car->WorldPosition().z, other.WorldPosition().z - 4.3);
}

INSTANTIATE_TEST_SUITE_P(Bodies, HitTest,
                         ::testing::Values(HitCase{"Wall", 1200, true, 0, 0.5, 0},
                                           HitCase{"Box", 20, false, 20, 200, 3},
                                           HitCase{"Car2", 1200, false, 0, 40, 1}));

TEST_F(VehicleTest, GravityHoldsABodyOnTheRoadAndARampLiftsACar) {
  OpenWithCar(true);
  Scene& s = *game->scene();
  GameObject& crate = s.CreateObject("Crate");
  crate.position = {10, 3, 0};
  s.AddComponent(crate, *TestRegistry().Find("Rigidbody"));
  crate.SetActive(false);
  crate.SetActive(true);
  GameObject& ramp = s.CreateObject("Ramp");
  ramp.position = {0, -0.75, 30};
  ramp.rotation = {-10, 0, 0};  // the far end up
  auto& slope =
      static_cast<StaticCollider&>(s.AddComponent(ramp, *TestRegistry().Find("StaticCollider")));
  SetField(slope, "kind", std::string("ramp"));
  SetField(slope, "halfSize", Vec3{4, 0.5, 15});
  ramp.SetActive(false);
  ramp.SetActive(true);
  Seconds(2);
  // Fallen onto the road, whose top is at -0.75: the crate's box is 0.75 high from its centre.
  EXPECT_NEAR(crate.WorldPosition().y, 0.0, 0.06);
  double level = car->WorldPosition().y;
  EXPECT_NEAR(level, 0.0, 0.06);
  controller->Cruise(30);
  Seconds(4);
  EXPECT_GT(car->WorldPosition().y, level + 1.0);
  EXPECT_TRUE(Kinds("touch").empty());  // roads and ramps are driven on, not touched
}

TEST_F(VehicleTest, ValuesThatAreNotFiniteAreRefusedBeforeThePhysicsSeesThem) {
  OpenWithCar(false);
  controller->Cruise(30);
  Seconds(0.5);
  Vec3 at = car->WorldPosition();
  body->Teleport({NAN, 0, 0}, {0, 0, 0});
  controller->Cruise(INFINITY);
  controller->Slide(NAN);
  body->velocity = {0, 0, INFINITY};
  game->RunFrames(2);
  EXPECT_EQ(Kinds("warn").size(), 4u);
  EXPECT_TRUE(std::isfinite(car->WorldPosition().z));
  EXPECT_GT(car->WorldPosition().z, at.z);
  EXPECT_NEAR(controller->speedKmh(), 30, 1e-6);
}

struct BorderCase {
  const char* name;
  Vec3 to;  // the lane's far end, from the computer car at the origin
  double heading;
};

class CellBorderTest : public EngineTest, public ::testing::WithParamInterface<BorderCase> {};

// Drivers look only at the cars in the 32 m cells along their lane: a car standing exactly on a
// cells' border ahead is still seen, with others in the cells beside and behind, so the computer
// car stops 3 m short of it and never touches it.
TEST_P(CellBorderTest, AComputerCarStopsForACarStandingOnACellBorder) {
  const Vec3 to = GetParam().to;
  const Vec3 unit = to * (1.0 / to.Length());
  auto at = [&](double along, double side) {
    Vec3 p = unit * along + Vec3{unit.z, 0.0, -unit.x} * side;
    return "[" + std::to_string(p.x) + ", 0, " + std::to_string(p.z) + "]";
  };
  auto car = [&](const std::string& name, const std::string& position) {
    return R"({"name": ")" + name + R"(", "position": )" + position +
           R"(, "components": [{"type": "Rigidbody"}, {"type": "VehicleController"}]})";
  };
  std::string path = ::testing::TempDir() + "/cell-border-" + GetParam().name + ".json";
  std::ofstream(path)
      << R"({"objects": [)" << car("Ahead", at(64, 0)) << ", " << car("Beside", at(64, 32)) << ", "
      << car("Behind", at(-64, 0)) << ", "
      << R"({"name": "AICar", "rotation": [0, )" << GetParam().heading
      << R"(, 0], "components": [{"type": "Rigidbody"}, {"type": "VehicleController"},
    {"type": "ComputerDriver", "fields": {"route": "Lane", "speed": 50}}]},
    {"name": "Lane", "components": [{"type": "Route"}], "children": [
    {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": )"
      << at(1000, 0) << "}]}]}";
  std::vector<std::string> errors;
  auto scene = BuildScene(*game, path, "Border", 0, errors);
  ASSERT_TRUE(scene) << ::testing::PrintToString(errors);
  game->AdoptScene(std::move(scene));
  GameObject* ahead = game->scene()->Find("Ahead");
  GameObject* driven = game->scene()->Find("AICar");
  ASSERT_TRUE(ahead && driven);
  const Vec3 standing = ahead->WorldPosition();
  game->RunFrames(20 * 60);
  auto* controller = driven->GetComponent<VehicleController>();
  EXPECT_NEAR(controller->speedKmh(), 0, 1e-6);
  double along = Dot(driven->WorldPosition(), unit);
  EXPECT_GT(along, 64 - 2 * 2.2 - 3 - 1.5);
  EXPECT_LT(along, 64 - 2 * 2.2 - 0.5);
  EXPECT_EQ(ahead->WorldPosition(), standing);
}

INSTANTIATE_TEST_SUITE_P(Lanes, CellBorderTest,
                         ::testing::Values(BorderCase{"east", {1000, 0, 0}, 90},
                                           BorderCase{"south", {0, 0, -1000}, 180},
                                           BorderCase{"north", {0, 0, 1000}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadSceneCase {
  const char* name;
  const char* object;
  const char* error;
};

class BadPhysicsSceneTest : public EngineTest,
                            public ::testing::WithParamInterface<BadSceneCase> {};

// A number too large to be finite never gets past the JSON parser, which names the file; the rest
// is refused naming the object and the field as well.
TEST_P(BadPhysicsSceneTest, IsRefusedNamingFileObjectAndField) {
  std::string path = ::testing::TempDir() + "/physics-" + GetParam().name + ".json";
  std::ofstream(path) << "{\"objects\": [" << GetParam().object << "]}";
  auto errors = ValidateSceneFile(*game, path);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0].rfind(path + ": ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPhysicsSceneTest,
    ::testing::Values(
        BadSceneCase{"position", R"({"name": "A", "position": [0, 1e999, 0]})", "number overflow"},
        BadSceneCase{
            "size",
            R"({"name": "A", "components": [{"type": "Rigidbody", "fields": {"halfSize": [1, 0, 1]}}]})",
            "object \"A\": Rigidbody.halfSize: must be three finite numbers above 0"},
        BadSceneCase{
            "shape",
            R"({"name": "A", "components": [{"type": "Rigidbody", "fields": {"shape": "cone"}}]})",
            "object \"A\": Rigidbody.shape: unknown shape \"cone\" (box, sphere, capsule or "
            "cylinder)"},
        BadSceneCase{
            "mass",
            R"({"name": "A", "components": [{"type": "Rigidbody", "fields": {"mass": 0}}]})",
            "object \"A\": Rigidbody.mass: must be a finite number above 0"},
        BadSceneCase{
            "volume",
            R"({"name": "A", "components": [{"type": "BoxVolume", "fields": {"halfSize": [1, -1, 1]}}]})",
            "object \"A\": BoxVolume.halfSize: must be three finite numbers above 0"},
        BadSceneCase{
            "kind",
            R"({"name": "A", "components": [{"type": "StaticCollider", "fields": {"kind": "lawn"}}]})",
            "object \"A\": StaticCollider.kind: unknown kind \"lawn\" (road, ramp, kerb, wall or "
            "building)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarmac::testing
