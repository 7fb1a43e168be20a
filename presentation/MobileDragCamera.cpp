#include "presentation/MobileDragCamera.hpp"

#include <cmath>

#include "platform/core/Game.hpp"

namespace tarmac {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
const Vec3 kUp{0, 1, 0};
const Vec3 kForward{0, 0, 1};

// An angle in degrees brought into [0, 360), as the platform reports rotations.
double Wrapped360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

// The rotation whose forward axis points along direction, without roll; false for the zero
// direction, which has none.
bool LookRotation(const Vec3& direction, Vec3& euler) {
  double horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  if (horizontal == 0 && direction.y == 0) return false;
  // Positive pitch tips the nose down, so a downward look has a positive angle.
  euler = {std::atan2(-direction.y, horizontal) * kDegreesPerRadian,
           std::atan2(direction.x, direction.z) * kDegreesPerRadian, 0};
  return true;
}

}  // namespace

void MobileDragCamera::Describe(Schema<MobileDragCamera>& s) {
  s.Object("target", &MobileDragCamera::target, Need::Optional);
  s.Float("rotationSpeed", &MobileDragCamera::rotationSpeed);
  s.Float("distance", &MobileDragCamera::distance);
  s.Float("verticalOffset", &MobileDragCamera::verticalOffset);
  s.Float("minVerticalAngle", &MobileDragCamera::minVerticalAngle);
  s.Float("maxVerticalAngle", &MobileDragCamera::maxVerticalAngle);
  s.Float("autoRotateSpeed", &MobileDragCamera::autoRotateSpeed);
  s.Float("currentYaw", &MobileDragCamera::currentYaw);
  s.Float("currentPitch", &MobileDragCamera::currentPitch);
  s.Bool("isDragging", &MobileDragCamera::isDragging);
}

void MobileDragCamera::Start() {
  const GameObject* orbited = target.get();
  if (!orbited) {
    Log("MobileDragCamera: no target assigned");
    return;
  }
  Vec3 away = gameObject().WorldPosition() - orbited->WorldPosition();
  away.y = 0;
  // A camera straight above its target has no heading of its own: it starts at 0.
  Vec3 look;
  currentYaw = LookRotation(away, look) ? Wrapped360(look.y) : 0.0;
  // The pitch is kept as reported (0 to 360) until the first drag clamps it.
  currentPitch = Wrapped360(gameObject().WorldRotation().x);
}

void MobileDragCamera::Update() {
  FollowTouch();
  FollowMouse();
  // Scaled time: the automatic turn stands still while the game is paused; a drag does not.
  if (!isDragging) currentYaw += autoRotateSpeed * game().deltaTime();
  if (const GameObject* orbited = target.get()) PlaceAroundTarget(*orbited);
}

void MobileDragCamera::FollowTouch() {
  Input& input = game().input();
  // Two or more fingers are a gesture of their own (a pinch): the drag neither turns nor ends.
  if (input.touchCount() != 1) {
    if (input.touchCount() > 1) resumeDrag_ = true;
    return;
  }
  Touch touch = input.GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      isDragging = true;
      lastTouchPosition = touch.position;
      resumeDrag_ = false;
      break;
    case TouchPhase::Moved:
      if (!isDragging) break;
      if (resumeDrag_) {
        // The finger left on the screen after a two-finger touch (either of the two) goes on
        // from where it was at the last frame: the moves made meanwhile, and the distance
        // between the fingers, turn nothing.
        lastTouchPosition = {touch.position.x - touch.deltaPosition.x,
                             touch.position.y - touch.deltaPosition.y};
        resumeDrag_ = false;
      }
      {
        double dx = touch.position.x - lastTouchPosition.x;
        double dy = touch.position.y - lastTouchPosition.y;
        lastTouchPosition = touch.position;
        currentYaw += dx * rotationSpeed;
        currentPitch = ClampedPitch(currentPitch - dy * rotationSpeed);
      }
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      isDragging = false;
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void MobileDragCamera::FollowMouse() {
  Input& input = game().input();
  if (!input.GetMouseButton(0)) return;
  double mx = input.GetAxis("Mouse X");
  double my = input.GetAxis("Mouse Y");
  currentYaw += mx * rotationSpeed * kMouseAxisScale;
  currentPitch = ClampedPitch(currentPitch - my * rotationSpeed * kMouseAxisScale);
}

double MobileDragCamera::ClampedPitch(double pitch) const {
  // Lower limit first, so limits a scene gives the wrong way round still give a defined pitch
  // (under the lower limit the lower one, else the upper) instead of an undefined clamp.
  if (pitch < minVerticalAngle) return minVerticalAngle;
  if (pitch > maxVerticalAngle) return maxVerticalAngle;
  return pitch;
}

void MobileDragCamera::PlaceAroundTarget(const GameObject& orbited) {
  Vec3 viewing = Rotate({currentPitch, currentYaw, 0}, kForward);
  Vec3 lookedAt = orbited.WorldPosition() + kUp * verticalOffset;
  Vec3 position = orbited.WorldPosition() - viewing * distance + kUp * verticalOffset;
  gameObject().SetWorldPosition(position);
  Vec3 rotation;
  if (LookRotation(lookedAt - position, rotation)) gameObject().SetWorldRotation(rotation);
}

}  // namespace tarmac
