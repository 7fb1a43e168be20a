#include "platform/packages/FollowCamera.hpp"

#include <cmath>

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/EngineServices.hpp"

namespace tarmac {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// A target that moved further than this in one frame was put somewhere, not driven there: the
// camera meets it at once instead of swinging round from where it last was.
constexpr double kJumpMetres = 25;

// The turn in degrees, -180 to 180, that brings heading `from` to heading `to`.
double ShortestTurn(double from, double to) {
  double turn = std::fmod(to - from, 360.0);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return turn;
}

}  // namespace

bool LookRotation(const Vec3& direction, double heading, Vec3& euler) {
  double horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  if (horizontal == 0 && direction.y == 0) return false;
  double yaw =
      horizontal < 1e-9 ? heading : std::atan2(direction.x, direction.z) * kDegreesPerRadian;
  // Positive pitch tips the nose down, so a downward look has a positive angle.
  euler = {std::atan2(-direction.y, horizontal) * kDegreesPerRadian, yaw, 0};
  return true;
}

void FollowSwing::Place(GameObject& camera, const GameObject& target, double heading,
                        const FollowRig& rig, double damping, double dt) {
  const Vec3 at = target.WorldPosition();
  const bool jumped = followed_ != target.id() || (at - lastSeen_).Length() > kJumpMetres;
  if (jumped || damping <= 0)
    heading_ = heading;
  else
    heading_ += ShortestTurn(heading_, heading) * (1 - std::exp(-damping * dt));
  followed_ = target.id();
  lastSeen_ = at;
  const Vec3 turn{0, heading_, 0};
  const Vec3 eye = at + Rotate(turn, {0, rig.height, -rig.distance});
  const Vec3 look = at + Rotate(turn, rig.lookAtOffset);
  Vec3 euler;
  if (!LookRotation(look - eye, heading_, euler)) euler = turn;
  camera.SetWorldPosition(eye);
  camera.SetWorldRotation(euler);
}

void FollowCamera::Describe(Schema<FollowCamera>& s) {
  s.Object("target", &FollowCamera::target, Need::Optional);
  s.Float("distance", &FollowCamera::distance);
  s.Float("height", &FollowCamera::height);
  s.Vector("lookAtOffset", &FollowCamera::lookAtOffset);
  s.Float("damping", &FollowCamera::damping);
  s.Bool("turnWithTarget", &FollowCamera::turnWithTarget);
}

GameObject* FollowCamera::Followed() const {
  if (GameObject* followed = target.get()) return followed;
  return engine().vehicles().playerVehicle();
}

void FollowCamera::Update() {
  GameObject* followed = Followed();
  if (!followed) return;
  const double heading = turnWithTarget ? followed->WorldRotation().y : 0.0;
  swing_.Place(gameObject(), *followed, heading, {distance, height, lookAtOffset}, damping,
               engine().clock().deltaTime());
}

}  // namespace tarmac
