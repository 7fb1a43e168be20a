/*
 * Holds the settings of a moving body and ties it to the physics world: enabling attaches it,
 * disabling detaches it. The setters return early when the value is unchanged, then store the new
 * one and emit the change only while the scene is open. Teleport writes the pose straight to the
 * game object.
 */
#include "platform/physics/Rigidbody.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Physics.hpp"

namespace tarmac {

void Rigidbody::Describe(Schema<Rigidbody>& s) {
  s.Float("drag", &Rigidbody::drag_);
  s.Bool("kinematic", &Rigidbody::kinematic_);
  s.Vector("halfSize", &Rigidbody::size_);
  s.String("shape", &Rigidbody::shape_);
  s.Float("mass", &Rigidbody::mass_);
}

void Rigidbody::OnEnable() {
  engine().physics().Attach(*this);
}

void Rigidbody::OnDisable() {
  engine().physics().Detach(*this);
}

Vec3 Rigidbody::WorldExtent(const Vec3& rotation) const {
  return TurnedExtent(rotation, ShapeBox(shape(), size_));
}

void Rigidbody::SetDrag(double drag) {
  if (drag == drag_) return;
  if (!std::isfinite(drag)) {
    Warn("drag of " + gameObject().TraceName() + " refused: not finite");
    return;
  }
  drag_ = drag;
  if (!gameObject().scene().open()) return;
  char text[32];
  std::snprintf(text, sizeof text, "%g", drag);
  Emit("drag", gameObject().TraceName(), text);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // Clears the speed on freezing, so that a later switch back does not resume the old motion.
  if (kinematic) velocity = {};
  if (!gameObject().scene().open()) return;
  Emit(kinematic ? "kinematic" : "dynamic", gameObject().TraceName());
}

void Rigidbody::Teleport(const Vec3& position, const Vec3& rotation) {
  // Both are checked before either is written, so a refused teleport leaves the pose untouched.
  if (!Finite(position) || !Finite(rotation)) {
    Warn("teleport of " + gameObject().TraceName() + " refused: not finite");
    return;
  }
  gameObject().SetWorldPosition(position);
  gameObject().SetWorldRotation(rotation);
}

}  // namespace tarmac
