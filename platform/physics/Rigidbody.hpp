#pragma once
// A physics body: moved by its velocity each physics step, slowed by its linear drag, stopped by
// what it runs into.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/physics/Shape.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Rigidbody : public Component {
 public:
  static void Describe(Schema<Rigidbody>& s);
  void OnEnable() override;
  void OnDisable() override;

  // Linear drag: 0.01 lets a car roll; 15 and above stop it within about half a second.
  double drag() const { return drag_; }
  void SetDrag(double drag);
  // A kinematic body is frozen: physics does not move it (a script still may), and it still
  // triggers volumes and touches bodies.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  // Metres per second, world space.
  Vec3 velocity;
  // Half extents of the body's box (for the other shapes see ShapeKind), metres.
  const Vec3& halfSize() const { return size_; }
  const std::string& shapeName() const { return shape_; }
  ShapeKind shape() const { return ShapeNamed(shape_).value_or(ShapeKind::Box); }
  // Half extents of the world box around the body turned by rotation (world Euler degrees): what
  // trigger volumes are tested against.
  Vec3 WorldExtent(const Vec3& rotation) const;
  Vec3 WorldExtent() const { return WorldExtent(gameObject().WorldRotation()); }
  // Kilograms: a car pushes a light box aside and bumps a car of its own weight.
  double mass() const { return mass_; }
  // Moves the body to a world position and rotation; the next physics step sees it where it now
  // stands. A position or rotation that is not finite is refused with a warning.
  void Teleport(const Vec3& position, const Vec3& rotation);

 private:
  double drag_ = 0.01;
  bool kinematic_ = false;
  Vec3 size_{1.0, 0.75, 2.2};
  std::string shape_ = "box";
  double mass_ = 1200;
};

}  // namespace tarmac
