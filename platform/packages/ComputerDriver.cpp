#include "platform/packages/ComputerDriver.hpp"

#include "platform/packages/VehicleController.hpp"

namespace tarmac {

void ComputerDriver::Describe(Schema<ComputerDriver>& s) {
  s.Object("route", &ComputerDriver::route_);
  s.Float("speed", &ComputerDriver::speed);
  s.Bool("loop", &ComputerDriver::loop_);
}

void ComputerDriver::OnEnable() {
  auto* controller = gameObject().GetComponent<VehicleController>();
  GameObject* route = route_.get();
  if (!controller || !route) {
    Warn("computer driver on " + gameObject().TraceName() + " has no controller or route");
    return;
  }
  controller->FollowRoute(*route, speed, loop_);
}

void ComputerDriver::OnDisable() {
  if (auto* controller = gameObject().GetComponent<VehicleController>()) {
    controller->StopFollowing();
    controller->SetInput(0, 0, 0);
    controller->Cruise(-1);
  }
}

}  // namespace tarmac
