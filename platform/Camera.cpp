/*
 * Sets a camera's far clip distance and emits an event only when the value really changes.
 */
#include "platform/Camera.hpp"

#include "platform/Game.hpp"

namespace tarmac {

void Camera::SetFarClipPlane(double metres) {
  if (metres == farClip_) return;
  farClip_ = metres;
  // The cast drops the fraction: 299.9 is reported as 299.
  game().Emit("farclip", gameObject().TraceName(), std::to_string(static_cast<int>(metres)));
}

}  // namespace tarmac
