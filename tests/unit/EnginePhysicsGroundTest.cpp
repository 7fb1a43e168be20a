// The scene's gravity setting, and how cars stand on the ground: by a look under their box, within
// their wheels' reach, falling and landing on their wheels.
#include <cmath>
#include <optional>

#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

class GroundTest : public EngineTest {
 protected:
  // A road whose top is at -0.75 (where a car's box stands at y 0) when road is set, a crate and a
  // car 3 m up, and the scene's gravity setting.
  void OpenWorld(std::optional<bool> gravity, bool road, double carHeight = 3) {
    Open([&](Scene& s) {
      if (gravity) s.SetGravity(*gravity);
      if (road) {
        GameObject& ground = Object(s, "Road");
        ground.position = {0, -1.25, 0};
        auto& geometry = Add<StaticCollider>(s, ground, "StaticCollider");
        SetField(geometry, "kind", std::string("road"));
        SetField(geometry, "halfSize", Vec3{500, 0.5, 500});
      }
      crate = &Object(s, "Crate");
      crate->position = {10, 3, 0};
      Add<Rigidbody>(s, *crate, "Rigidbody");
      car = &Object(s, "Car");
      car->position = {0, carHeight, 0};
      Add<Rigidbody>(s, *car, "Rigidbody");
      controller = &Add<VehicleController>(s, *car, "VehicleController");
    });
    game->RunFrame();
  }
  template <class T>
  static void SetField(Component& c, const char* name, const T& value) {
    *static_cast<T*>(c.type().Field(name)->address(c)) = value;
  }
  void Seconds(double s) { game->RunFrames(static_cast<int>(std::lround(s * 60))); }

  GameObject* crate = nullptr;
  GameObject* car = nullptr;
  VehicleController* controller = nullptr;
};

struct GravityCase {
  std::optional<bool> gravity;
  bool road;
  bool falls;
};

class GravitySettingTest : public GroundTest, public ::testing::WithParamInterface<GravityCase> {};

// Unset, a road gives the scene gravity (as every scene before the setting expects); set, the
// scene says, road or none.
TEST_P(GravitySettingTest, TheSceneSaysWhetherBodiesFall) {
  const GravityCase& c = GetParam();
  OpenWorld(c.gravity, c.road);
  Seconds(2);
  for (GameObject* o : {crate, car}) {
    SCOPED_TRACE(o->name());
    if (!c.falls)
      EXPECT_EQ(o->WorldPosition().y, 3.0);
    else if (c.road)
      EXPECT_NEAR(o->WorldPosition().y, 0.0, 0.06);  // fallen onto the road
    else
      EXPECT_LT(o->WorldPosition().y, -10.0);  // nothing under it
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, GravitySettingTest,
                         ::testing::Values(GravityCase{std::nullopt, true, true},
                                           GravityCase{std::nullopt, false, false},
                                           GravityCase{false, true, false},
                                           GravityCase{true, true, true},
                                           GravityCase{true, false, true}));

// A car whose box stands a little above the road stands on its wheels: it keeps that height to the
// bit and drives (so a street just below the wheels changes no timing).
TEST_F(GroundTest, ACarWithinItsWheelsReachOfTheRoadStandsAtItsHeightAndDrives) {
  OpenWorld(true, true, 0.05);
  controller->Cruise(36);
  Seconds(2);
  EXPECT_EQ(car->WorldPosition().y, 0.05);
  EXPECT_NEAR(car->WorldPosition().z, 20.0, 0.2);
  EXPECT_NEAR(controller->speedKmh(), 36, 1e-9);
}

// Higher than that, it falls, lands on its wheels (its box's bottom on the road's top) and only
// then drives: in the air its engine has no grip.
TEST_F(GroundTest, ACarAboveTheRoadFallsLandsOnItsWheelsAndOnlyThenDrives) {
  OpenWorld(true, true, 1.0);
  controller->SetInput(1, 0, 0);
  game->RunFrames(6);  // five steps: still in the air (a 1 m fall takes 0.45 s)
  EXPECT_GT(car->WorldPosition().y, 0.5);
  EXPECT_EQ(controller->speedKmh(), 0);
  Seconds(1);
  EXPECT_EQ(car->WorldPosition().y, 0.0);
  EXPECT_GT(controller->speedKmh(), 5);
}

}  // namespace
}  // namespace tarmac::testing
