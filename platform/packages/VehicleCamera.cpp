#include "platform/packages/VehicleCamera.hpp"

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/EngineServices.hpp"

namespace tarmac {

namespace {

// The driver's eye in the car's frame: above the middle of its box, a little ahead.
const Vec3 kDriverEye{-0.35, 0.55, 0.2};
// The third-person view stands this share of its distance above the car.
constexpr double kHeightShare = 0.45;
// Mode 2 stands this much further back than third person, and higher.
constexpr double kFarShare = 2.0;
constexpr double kFarHeightShare = 0.9;
const Vec3 kLookAtCar{0, 1, 0};

}  // namespace

void VehicleCamera::SetMode(int mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Emit("camera", gameObject().TraceName(), "mode " + std::to_string(mode));
}

void VehicleCamera::Update() {
  GameObject* car = target.get() ? target.get() : engine().vehicles().playerVehicle();
  if (!car) return;
  const Vec3 turn = car->WorldRotation();
  if (mode_ == 1) {
    gameObject().SetWorldPosition(car->WorldPosition() + Rotate(turn, kDriverEye));
    gameObject().SetWorldRotation(turn);
    return;
  }
  FollowRig rig{distance_, distance_ * kHeightShare, kLookAtCar};
  if (mode_ == 2) rig = {distance_ * kFarShare, distance_ * kFarHeightShare, kLookAtCar};
  swing_.Place(gameObject(), *car, turn.y, rig, damping_, engine().clock().deltaTime());
}

}  // namespace tarmac
