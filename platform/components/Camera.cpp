#include "platform/components/Camera.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/Scene.hpp"

namespace tarmac {

void Camera::SetFarClipPlane(double metres) {
  if (metres == farClip_) return;
  farClip_ = metres;
  char text[32];
  std::snprintf(text, sizeof text, "%g", metres);
  Emit("farclip", gameObject().TraceName(), text);
}

void Camera::OnEnable() {
  // The order is kept on the cameras themselves, so that games side by side share no counter;
  // only the cameras enabled now are compared, so only they need to be looked at.
  std::uint64_t latest = 0;
  for (Component* camera : gameObject().scene().Enlisted(typeid(Camera)))
    latest = std::max(latest, static_cast<Camera*>(camera)->enabledOrder_);
  enabledOrder_ = latest + 1;
  gameObject().scene().Enlist(typeid(Camera), *this);
}

void Camera::OnDisable() {
  gameObject().scene().Delist(typeid(Camera), *this);
}

Camera* MainCamera(const Scene& scene) {
  Camera* main = nullptr;
  for (Component* listed : scene.Enlisted(typeid(Camera))) {
    auto* camera = static_cast<Camera*>(listed);
    if (!camera->rendersToScreen()) continue;
    if (!main || camera->enabledOrder() > main->enabledOrder()) main = camera;
  }
  return main;
}

}  // namespace tarmac
