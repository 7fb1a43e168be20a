#include "presentation/FacePlayer.hpp"

#include <cmath>

#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

namespace {
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
}  // namespace

void FacePlayer::Describe(Schema<FacePlayer>& s) {
  s.Object("player", &FacePlayer::player, Need::Optional);
}

void FacePlayer::Start() {
  FollowMainCamera();
  if (!player) game().Warn(gameObject().TraceName() + " has no main camera to face");
}

void FacePlayer::Update() {
  FollowMainCamera();
  const GameObject* camera = player.get();
  if (!camera) return;
  Vec3 toCamera = camera->WorldPosition() - gameObject().WorldPosition();
  toCamera.y = 0;
  if (toCamera.x * toCamera.x + toCamera.z * toCamera.z < kSameSpotSquared) return;
  // The forward axis points from the camera to the object, as the camera sees the object's face.
  double heading = std::atan2(-toCamera.x, -toCamera.z) * kDegreesPerRadian;
  // atan2 gives -180 for "straight along -z" when x is -0; the rotation reads 180 then.
  if (heading <= -180) heading += 360;
  gameObject().SetWorldRotation({0, heading, 0});
}

void FacePlayer::FollowMainCamera() {
  // With no camera drawing for a moment (a hand-over between two), the last one stays faced.
  if (Camera* main = MainCamera(gameObject().scene())) {
    if (player.get() != &main->gameObject()) player.Rebind(main->gameObject().ref());
  }
}

}  // namespace tarmac
