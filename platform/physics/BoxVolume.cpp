/*
 * Keeps the box registered with the physics world while enabled; its size and trigger flag are
 * read once, on attaching.
 */
#include "platform/physics/BoxVolume.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void BoxVolume::Describe(Schema<BoxVolume>& s) {
  s.Bool("trigger", &BoxVolume::trigger_);
  s.Vector("halfSize", &BoxVolume::size_);
  s.Vector("center", &BoxVolume::center_);
}

void BoxVolume::OnEnable() {
  game().physics().Attach(*this);
}

void BoxVolume::OnDisable() {
  game().physics().Detach(*this);
}

}  // namespace tarmac
