// The vehicle model on the physics world: held speeds, reversing, sliding, the route driver, what
// a car does to what it hits, gravity on roads and ramps, and what the world refuses.
#include <cmath>
#include <fstream>

#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"
#include "platform/scene/SceneLoader.hpp"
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
// (negative). The tyres hold it at a walking pace; at 80 km/h, or with the handbrake, they cannot.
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
                                           TurnCase{80, false, 1, true},
                                           TurnCase{50, false, 0.4, false},
                                           TurnCase{50, true, 0.4, true}));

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
