#pragma once
// The on-screen stick of the third-person character package: while a finger is down, its offset
// from where it touched down walks and turns the character through its CharacterController.
// Pushing up walks forward, down walks backward, sideways turns; the character never drives.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class TouchWalk : public Component {
 public:
  static void Describe(Schema<TouchWalk>& s);
  void Update() override;

  // Stick travel in pixels that gives full speed (and full turn rate), e.g. 100.
  double stickRange = 100;
  // Degrees per second at full sideways travel, e.g. 120.
  double turnRate = 120;

 private:
  bool held_ = false;
  Vec2 origin_;
};

}  // namespace tarmac
