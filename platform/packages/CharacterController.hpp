#pragma once
// The third-person character package: the on-foot character the player walks with.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class CharacterController : public Component {
 public:
  static void Describe(Schema<CharacterController>& s) {
    s.Float("walkSpeed", &CharacterController::walkSpeed);
  }
  // Walks by the given world offset (metres), as the stick moves the character; a step that would
  // take its body into a wall or building is not taken.
  void Move(const Vec3& offset);
  double walkSpeed = 2.0;  // m/s
};

}  // namespace tarmac
