/*
 * Switches the minimap camera, emitting an event even when it is unchanged.
 */
#include "platform/packages/MinimapRenderer.hpp"

namespace tarmac {

void MinimapRenderer::SetCamera(GameObject& camera) {
  camera_ = camera.ref();
  Emit("minimap", gameObject().TraceName(), camera.TraceName());
}

}  // namespace tarmac
