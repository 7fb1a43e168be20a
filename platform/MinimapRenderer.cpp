/*
 * Points the minimap at a camera and emits the choice on every call, even when the camera is
 * unchanged.
 */
#include "platform/MinimapRenderer.hpp"

#include "platform/Game.hpp"

namespace tarmac {

void MinimapRenderer::SetCamera(GameObject& camera) {
  camera_ = camera.ref();
  game().Emit("minimap", gameObject().TraceName(), camera.TraceName());
}

}  // namespace tarmac
