// The transform tree: local values under parents, world values read and set through the chain.
#include <cmath>

#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// The angles of two rotations may differ (350 and -10) while the rotations agree.
void ExpectSameRotation(const Vec3& actual, const Vec3& expected, const char* what) {
  Mat3 a = RotationOf(actual), b = RotationOf(expected);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-9) << what;
}

struct ChainCase {
  const char* name;
  Vec3 parentPosition, parentRotation;
  Vec3 childPosition, childRotation;
  Vec3 worldPosition, worldRotation;
};

class TransformChainTest : public EngineTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TransformChainTest, AChildIsPlacedAndTurnedByItsParent) {
  const ChainCase& c = GetParam();
  GameObject* child = nullptr;
  Open([&](Scene& s) {
    GameObject& parent = Object(s, "Parent");
    parent.position = c.parentPosition;
    parent.rotation = c.parentRotation;
    child = &Object(s, "Child", &parent);
    child->position = c.childPosition;
    child->rotation = c.childRotation;
  });
  ExpectNear(child->WorldPosition(), c.worldPosition, "world position");
  ExpectSameRotation(child->WorldRotation(), c.worldRotation, "world rotation");

  // Setting the world values back gives the local ones again.
  Vec3 local = child->position, turn = child->rotation;
  child->SetWorldPosition(c.worldPosition);
  child->SetWorldRotation(c.worldRotation);
  ExpectNear(child->position, local, "local position");
  ExpectSameRotation(child->rotation, turn, "local rotation");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformChainTest,
    ::testing::Values(
        ChainCase{"ParentAtTheOrigin", {}, {}, {1, 2, 3}, {0, 30, 0}, {1, 2, 3}, {0, 30, 0}},
        ChainCase{"MovedParent", {10, 0, 5}, {}, {1, 2, 3}, {}, {11, 2, 8}, {}},
        // Heading 90 turns +z toward +x: a door one metre ahead of the car stands east of it.
        ChainCase{
            "TurnedParent", {10, 0, 0}, {0, 90, 0}, {0, 0, 1}, {0, 10, 0}, {11, 0, 0}, {0, 100, 0}},
        // A pitch of 90 tips the nose down: ahead becomes below.
        ChainCase{"PitchedParent", {}, {90, 0, 0}, {0, 0, 2}, {}, {0, -2, 0}, {90, 0, 0}},
        ChainCase{"RolledParent", {}, {0, 0, 90}, {1, 0, 0}, {}, {0, 1, 0}, {0, 0, 90}},
        // Heading, then pitch: the child's own pitch tips it within the turned frame.
        ChainCase{
            "HeadingThenChildPitch", {}, {0, 90, 0}, {0, 0, 1}, {30, 0, 0}, {1, 0, 0}, {30, 90, 0}},
        ChainCase{"AllThreeAxes",
                  {3, 4, 5},
                  {20, 40, 60},
                  {1, 2, 3},
                  {-10, 15, 25},
                  Vec3{3, 4, 5} + RotationOf({20, 40, 60}) * Vec3{1, 2, 3},
                  EulerOf(RotationOf({20, 40, 60}) * RotationOf({-10, 15, 25}))}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST(EulerTest, AnglesSurviveTheRoundTripThroughAMatrix) {
  for (Vec3 euler : {Vec3{10, 20, 30}, Vec3{-45, 170, -120}, Vec3{89, -30, 5}, Vec3{0, 180, 0}})
    ExpectSameRotation(EulerOf(RotationOf(euler)), euler, "round trip");
  // Straight down: heading and roll fold into one angle, the rotation is kept.
  ExpectSameRotation(EulerOf(RotationOf({90, 30, 20})), {90, 30, 20}, "gimbal");
}

TEST_F(EngineTest, GrandchildrenFollowEveryParentAndWorldValuesAreExactAtTheOrigin) {
  GameObject *car = nullptr, *seat = nullptr, *driver = nullptr;
  Open([&](Scene& s) {
    car = &Object(s, "Car");
    seat = &Object(s, "Seat", car);
    driver = &Object(s, "Driver", seat);
  });
  driver->position = {-0.1, 0.3, 0.7};
  driver->rotation = {-0.0, 15, 0};
  // Under parents at the origin, world values are the local ones bit for bit.
  EXPECT_EQ(driver->WorldPosition(), driver->position);
  EXPECT_TRUE(std::signbit(driver->WorldRotation().x));
  seat->position = {0, 1, 0};
  car->position = {100, 0, 50};
  car->rotation = {0, 180, 0};
  ExpectNear(driver->WorldPosition(), {100.1, 1.3, 49.3}, "driver after the car moved");
  ExpectNear(driver->forward(), ForwardOf({0, 195, 0}), "driver's heading");
}

TEST_F(EngineTest, ATeleportTakesWorldValuesUnderAParent) {
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  Open([&](Scene& s) {
    GameObject& level = Object(s, "Level");
    level.position = {50, 0, 0};
    level.rotation = {0, 90, 0};
    car = &Object(s, "Car", &level);
    body = &Add<Rigidbody>(s, *car, "Rigidbody");
  });
  body->Teleport({10, 0, 20}, {0, 45, 0});
  ExpectNear(car->WorldPosition(), {10, 0, 20}, "world position");
  ExpectSameRotation(car->WorldRotation(), {0, 45, 0}, "world rotation");
  ExpectSameRotation(car->rotation, {0, -45, 0}, "local rotation");
}

TEST_F(EngineTest, MoveTweensInTheWorldAndLocalRotateTurnsLocally) {
  GameObject *platform = nullptr, *crate = nullptr;
  Open([&](Scene& s) {
    platform = &Object(s, "Platform");
    platform->rotation = {0, 90, 0};
    crate = &Object(s, "Crate", platform);
  });
  game->tweens().Move(*crate, {0, 0, 10}, 0.5);
  game->tweens().LocalRotate(*crate, {0, 30, 0}, 0.5);
  game->RunFrames(30);
  ExpectNear(crate->WorldPosition(), {0, 0, 10}, "world target reached");
  EXPECT_EQ(crate->rotation, (Vec3{0, 30, 0}));
  ExpectSameRotation(crate->WorldRotation(), {0, 120, 0}, "turned with the platform");
}

TEST_F(EngineTest, ABodysChildVolumeFollowsItBeforeTriggersAreTested) {
  Recorder* walker = nullptr;
  Open([&](Scene& s) {
    GameObject& car = Object(s, "Car");
    car.position = {0, 0, 10.7};
    auto& body = Add<Rigidbody>(s, car, "Rigidbody");
    body.SetDrag(0);
    body.velocity = {0, 0, 10};
    // The door volume stands 3 m ahead of the car, inside the car's own box, which never reports
    // it: a volume under a body is part of the body.
    GameObject& door = Object(s, "Door", &car);
    door.position = {0, 0, 3};
    Add<BoxVolume>(s, door, "BoxVolume");
    Add<Recorder>(s, door, "Recorder");
    GameObject& person = Object(s, "Walker");
    person.position = {0, 0, 18};
    Add<Rigidbody>(s, person, "Rigidbody").SetKinematic(true);
    walker = &Add<Recorder>(s, person, "Recorder");
  });
  // At 13.7 the door is 4.3 m from the walker, beyond the 2 + 2.2 m of their half sizes; the
  // first step (frame 2) carries the car 0.2 m on and the door with it.
  game->RunFrame();
  log.clear();
  game->RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"Walker:enter Door@2", "Door:enter Walker@2"}));
  ExpectNear(walker->gameObject().WorldPosition(), {0, 0, 18}, "the walker stays");
}

}  // namespace
}  // namespace tarmac::testing
