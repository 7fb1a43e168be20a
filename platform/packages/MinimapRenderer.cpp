/*
 * Stores the new camera and emits an event, even when it is unchanged.
 */
#include "platform/packages/MinimapRenderer.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void MinimapRenderer::SetCamera(GameObject& camera) {
  camera_ = camera.ref();
  game().Emit("minimap", gameObject().TraceName(), camera.TraceName());
}

}  // namespace tarmac
