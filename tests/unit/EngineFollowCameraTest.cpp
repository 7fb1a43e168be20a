// The cameras that follow: where FollowCamera and the vehicle package's chase camera put
// themselves each frame, and that the target stays in the middle of their view.
#include <cmath>

#include "platform/packages/FollowCamera.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

// The camera's forward axis points at the point (within a millionth of a radian).
void ExpectLooksAt(const GameObject& camera, const Vec3& point) {
  Vec3 ahead = RotationOf(camera.WorldRotation()) * Vec3{0, 0, 1};
  Vec3 to = point - camera.WorldPosition();
  EXPECT_NEAR(Dot(ahead, to) / to.Length(), 1.0, 1e-9);
}

class FollowCameraTest : public EngineTest {
 protected:
  // A target car and a camera following it, 6 m behind and 2 m up, looking 1 m above it.
  void Build(double damping, bool turnWithTarget = true, bool withTarget = true) {
    Open([&](Scene& s) {
      car = &Object(s, "Car");
      car->position = {10, 0, 5};
      car->rotation = {0, 90, 0};
      camera = &Object(s, "Camera");
      follow = &Add<FollowCamera>(s, *camera, "FollowCamera");
      if (withTarget) follow->target = car->ref();
      follow->distance = 6;
      follow->height = 2;
      follow->damping = damping;
      follow->turnWithTarget = turnWithTarget;
    });
    game->RunFrame();
  }
  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, StandsBehindTheTargetsHeadingAndLooksAtIt) {
  Build(0);
  // Heading 90 faces +x: behind is -x.
  ExpectNear(camera->WorldPosition(), {4, 2, 5}, "position");
  EXPECT_NEAR(camera->WorldRotation().y, 90, 1e-9);
  ExpectLooksAt(*camera, {10, 1, 5});
}

TEST_F(FollowCameraTest, DampingEasesTheSwingButKeepsTheDistanceAndTheTargetInView) {
  Build(3);
  car->rotation = {0, 180, 0};
  game->RunFrame();
  // One frame of 1/60 s (to the microsecond) swings 90 degrees times 1 - e^(-3/60) round.
  const double swung = 90 * (1 - std::exp(-3.0 / 60));
  EXPECT_NEAR(camera->WorldRotation().y, 90 + swung, 1e-3);
  Vec3 offset = camera->WorldPosition() - car->WorldPosition();
  EXPECT_NEAR(std::hypot(offset.x, offset.z), 6, 1e-9);
  ExpectLooksAt(*camera, {10, 1, 5});
  for (int i = 0; i < 300; ++i) game->RunFrame();
  // After five seconds the swing is over to within a few micrometres.
  EXPECT_NEAR((camera->WorldPosition() - Vec3{10, 2, 11}).Length(), 0, 1e-5);
}

TEST_F(FollowCameraTest, MeetsATargetThatJumpedAtOnce) {
  Build(3);
  car->position = {300, 0, 5};
  car->rotation = {0, 0, 0};
  game->RunFrame();
  ExpectNear(camera->WorldPosition(), {300, 2, -1}, "position");
}

TEST_F(FollowCameraTest, WithoutATargetFollowsThePlayerVehicleAndWithNoneStaysPut) {
  Build(0, true, false);
  ExpectNear(camera->WorldPosition(), {0, 0, 0}, "no player vehicle: where it stands");
  game->vehicles().SetPlayerVehicle(car->ref());
  game->RunFrame();
  ExpectNear(camera->WorldPosition(), {4, 2, 5}, "behind the player vehicle");
}

TEST_F(FollowCameraTest, AMinimapLooksStraightDownNorthUpWhicheverWayTheTargetFaces) {
  Build(0, false);
  follow->distance = 0;
  follow->height = 80;
  follow->lookAtOffset = {0, 0, 0};
  for (double heading : {90.0, 225.0}) {
    car->rotation = {0, heading, 0};
    game->RunFrame();
    ExpectNear(camera->WorldPosition(), {10, 80, 5}, "above the target");
    ExpectNear(camera->WorldRotation(), {90, 0, 0}, "looking down, yaw 0: north up");
  }
}

TEST_F(EngineTest, TheChaseCameraFollowsInThirdPersonAndRidesInTheCarInFirst) {
  GameObject *car = nullptr, *rig = nullptr;
  VehicleCamera* chase = nullptr;
  Open([&](Scene& s) {
    car = &Object(s, "Car");
    car->position = {0, 0, 50};
    rig = &Object(s, "Rig");
    chase = &Add<VehicleCamera>(s, *rig, "VehicleCamera");
    chase->target = car->ref();
    chase->SetRotationDamping(0);
  });
  game->RunFrame();
  ExpectNear(rig->WorldPosition(), {0, 2.7, 44}, "6 m behind, 0.45 of that up");
  ExpectLooksAt(*rig, {0, 1, 50});
  chase->SetMode(1);
  car->rotation = {0, 90, 0};
  game->RunFrame();
  ExpectNear(rig->WorldRotation(), {0, 90, 0}, "looking where the car heads");
  Vec3 eye = rig->WorldPosition() - car->WorldPosition();
  EXPECT_LT(eye.Length(), 1.0) << "in the car";
}

}  // namespace
}  // namespace tarmac::testing
