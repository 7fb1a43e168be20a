#include "platform/packages/TouchWalk.hpp"

#include <algorithm>

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/packages/CharacterController.hpp"
#include "platform/services/EngineServices.hpp"

namespace tarmac {

void TouchWalk::Describe(Schema<TouchWalk>& s) {
  s.Float("stickRange", &TouchWalk::stickRange);
  s.Float("turnRate", &TouchWalk::turnRate);
}

void TouchWalk::Update() {
  Input& input = engine().input();
  if (input.touchCount() == 0) {
    held_ = false;
    return;
  }
  Touch touch = input.GetTouch(0);
  if (!held_ || touch.phase == TouchPhase::Began) {
    // The stick is centred where the finger came down: a finger that also moved before this
    // frame came down its movement back.
    held_ = true;
    origin_ = {touch.position.x - touch.deltaPosition.x, touch.position.y - touch.deltaPosition.y};
  }
  auto* character = gameObject().GetComponent<CharacterController>();
  if (!character || stickRange <= 0) return;
  double along = std::clamp((touch.position.y - origin_.y) / stickRange, -1.0, 1.0);
  double across = std::clamp((touch.position.x - origin_.x) / stickRange, -1.0, 1.0);
  // Scaled time: the character stands still while the game is paused.
  double dt = engine().clock().deltaTime();
  gameObject().rotation.y += across * turnRate * dt;
  character->Move(gameObject().forward() * (along * character->walkSpeed * dt));
}

}  // namespace tarmac
