#pragma once
// A camera that follows what the player needs to see: it stands `distance` metres behind its
// target and `height` metres above it, and looks at the target's position raised by
// `lookAtOffset` (turned with the target's heading). Without a target it follows the scene's
// player vehicle; with neither it stays where it stands.
//
// `damping` (per second) smooths how the camera swings round when the target turns, never how
// far it stands: the target stays at the same distance, in the middle of the view, at any speed.
// 0 swings at once. A target that jumps (a teleport, a new target) is met at once.
//
// `turnWithTarget` false keeps the camera south of the target whichever way the target faces
// (north, +z, is up in its view): with `distance` 0 it looks straight down, as a minimap does.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

// Where a following camera stands relative to what it follows.
struct FollowRig {
  double distance = 6;
  double height = 2.5;
  Vec3 lookAtOffset{0, 1, 0};
};

// The swing of one following camera: the heading it looks along, eased toward the target's.
// FollowCamera and the vehicle package's chase camera both place themselves through it.
class FollowSwing {
 public:
  // Puts camera behind target along `heading` (degrees), eased by `damping` over `dt` seconds,
  // and turns it to look at the target.
  void Place(GameObject& camera, const GameObject& target, double heading, const FollowRig& rig,
             double damping, double dt);

 private:
  std::uint32_t followed_ = 0;  // id of the object followed last frame, 0 before the first
  Vec3 lastSeen_;
  double heading_ = 0;
};

// The Euler angles (degrees) that turn the forward axis along direction, without roll; a
// direction straight up or down keeps `heading` as its yaw. False for the zero direction.
bool LookRotation(const Vec3& direction, double heading, Vec3& euler);

class FollowCamera : public Component {
 public:
  static void Describe(Schema<FollowCamera>& s);
  void Update() override;
  // The object followed now: the target, else the player vehicle; nullptr when neither is there.
  GameObject* Followed() const;

  ObjectRef target;
  double distance = 6;
  double height = 2.5;
  Vec3 lookAtOffset{0, 1, 0};
  double damping = 0;
  bool turnWithTarget = true;

 private:
  FollowSwing swing_;
};

}  // namespace tarmac
