#pragma once
// An orbit camera for showing one object, such as a vehicle on a display stage: it circles the
// target at a fixed distance and height, turns slowly on its own, and turns further while one
// finger (or the mouse with its primary button held) drags across the screen. It sits on the
// camera object and moves that object.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class MobileDragCamera : public Component {
 public:
  static void Describe(Schema<MobileDragCamera>& s);
  void Start() override;
  void Update() override;

  // The object to orbit; without one the camera stays where the scene put it.
  ObjectRef target;
  // Degrees of turn per pixel of finger movement, e.g. 0.2.
  double rotationSpeed = 0.2;
  // Metres from the target along the viewing direction, e.g. 5.
  double distance = 5;
  // Metres added above the target, to the camera and to the point it looks at, e.g. 2.
  double verticalOffset = 2;
  // Pitch limits in degrees (positive looks down), e.g. -20 and 60.
  double minVerticalAngle = -20;
  double maxVerticalAngle = 60;
  // Degrees per second of scaled time of automatic turning while no finger drags, e.g. 10.
  double autoRotateSpeed = 10;
  // The camera's heading in degrees; never wrapped, it only ever feeds the rotation.
  double currentYaw = 0;
  // The camera's pitch in degrees.
  double currentPitch = 0;
  // Where the dragging finger was last frame, in pixels.
  Vec2 lastTouchPosition;
  // A one-finger drag is in progress (a mouse drag never sets it).
  bool isDragging = false;

  // The browser's and the phone's mouse axes count a tenth of a pixel per unit, so a mouse turns
  // as far per pixel as a finger.
  static constexpr double kMouseAxisScale = 10;

 private:
  void FollowTouch();
  void FollowMouse();
  void PlaceAroundTarget(const GameObject& orbited);
  double ClampedPitch(double pitch) const;

  // Other fingers touched since the drag's last move: its position then is stale.
  bool resumeDrag_ = false;
};

}  // namespace tarmac
