#include "platform/packages/VehicleCamera.hpp"

namespace tarmac {

void VehicleCamera::SetMode(int mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Emit("camera", gameObject().TraceName(), "mode " + std::to_string(mode));
}

}  // namespace tarmac
