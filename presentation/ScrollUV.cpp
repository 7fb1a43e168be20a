#include "presentation/ScrollUV.hpp"

#include "platform/components/MeshRenderer.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

void ScrollUV::Describe(Schema<ScrollUV>& s) {
  s.Float("scrollSpeed_X", &ScrollUV::scrollSpeed_X);
  s.Float("scrollSpeed_Y", &ScrollUV::scrollSpeed_Y);
}

void ScrollUV::Start() {
  if (!gameObject().GetComponent<MeshRenderer>())
    game().Warn(gameObject().TraceName() + " has no MeshRenderer to scroll");
}

void ScrollUV::Update() {
  auto* mesh = gameObject().GetComponent<MeshRenderer>();
  if (!mesh) return;
  // Scaled time since the game began: the texture stands still while the game is paused.
  double t = game().time();
  mesh->textureOffset = {t * scrollSpeed_X, t * scrollSpeed_Y};
}

}  // namespace tarmac
