/*
 * Sets a walking character's world position directly, as one all-or-nothing step.
 */
#include "platform/packages/CharacterController.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

void CharacterController::Move(const Vec3& offset) {
  Vec3 to = gameObject().WorldPosition() + offset;
  // Without a Rigidbody there is no extent to test, so the step is taken unchecked.
  if (auto* body = gameObject().GetComponent<Rigidbody>())
    if (engine().physics().SolidAt(to, body->WorldExtent())) return;
  gameObject().SetWorldPosition(to);
}

}  // namespace tarmac
