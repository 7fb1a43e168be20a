#include "platform/components/Camera.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"

namespace tarmac {

void Camera::SetFarClipPlane(double metres) {
  if (metres == farClip_) return;
  farClip_ = metres;
  char text[32];
  std::snprintf(text, sizeof text, "%g", metres);
  game().Emit("farclip", gameObject().TraceName(), text);
}

void Camera::OnEnable() {
  // The order is kept on the cameras themselves, so that games side by side share no counter.
  std::uint64_t latest = 0;
  for (GameObject* object : gameObject().scene().Order())
    for (const auto& component : object->components())
      if (auto* camera = dynamic_cast<Camera*>(component.get()))
        latest = std::max(latest, camera->enabledOrder_);
  enabledOrder_ = latest + 1;
}

Camera* MainCamera(const Scene& scene) {
  Camera* main = nullptr;
  for (GameObject* object : scene.Order())
    for (const auto& component : object->components()) {
      auto* camera = dynamic_cast<Camera*>(component.get());
      if (!camera || !camera->isActiveAndEnabled() || !camera->rendersToScreen()) continue;
      if (!main || camera->enabledOrder() > main->enabledOrder()) main = camera;
    }
  return main;
}

}  // namespace tarmac
