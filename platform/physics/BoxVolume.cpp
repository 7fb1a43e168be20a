#include "platform/physics/BoxVolume.hpp"

namespace tarmac {

void BoxVolume::Describe(Schema<BoxVolume>& s) {
  s.Bool("trigger", &BoxVolume::trigger_);
  s.Vector("halfSize", &BoxVolume::size_);
  s.Vector("center", &BoxVolume::center_);
}

}  // namespace tarmac
