#include "platform/components/Camera.hpp"

#include <cstdio>

#include "platform/core/Game.hpp"

namespace tarmac {

void Camera::SetFarClipPlane(double metres) {
  if (metres == farClip_) return;
  farClip_ = metres;
  char text[32];
  std::snprintf(text, sizeof text, "%g", metres);
  game().Emit("farclip", gameObject().TraceName(), text);
}

}  // namespace tarmac
