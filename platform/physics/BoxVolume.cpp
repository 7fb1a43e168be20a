/*
 * Keeps a box volume in the physics world only while it is enabled.
 */
#include "platform/physics/BoxVolume.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace tarmac {

void BoxVolume::Describe(Schema<BoxVolume>& s) {
  s.Bool("trigger", &BoxVolume::trigger_);
  s.Vector("halfSize", &BoxVolume::size_);
  s.Vector("center", &BoxVolume::center_);
}

void BoxVolume::OnEnable() {
  // The trigger flag, read here, decides between overlap volume and solid obstacle.
  engine().physics().Attach(*this);
}

void BoxVolume::OnDisable() {
  // The world holds a raw pointer to this volume until this call.
  engine().physics().Detach(*this);
}

}  // namespace tarmac
