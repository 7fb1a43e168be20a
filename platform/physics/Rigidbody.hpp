#pragma once
// A physics body: moved by its velocity each physics step, slowed by its linear drag.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Rigidbody : public Component {
 public:
  static void Describe(Schema<Rigidbody>& s);

  // Linear drag: 0.01 lets a car roll; 15 and above stop it within about half a second.
  double drag() const { return drag_; }
  void SetDrag(double drag);
  // A kinematic body is frozen: physics does not move it (a script still may).
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  // Metres per second, world space.
  Vec3 velocity;
  // Half extents of the body's box, metres.
  const Vec3& halfSize() const { return size_; }
  // Moves the body to a world position and rotation; the next physics step sees it where it now
  // stands.
  void Teleport(const Vec3& position, const Vec3& rotation);

 private:
  double drag_ = 0.01;
  bool kinematic_ = false;
  Vec3 size_{1.0, 0.75, 2.2};
};

}  // namespace tarmac
