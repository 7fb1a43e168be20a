#pragma once
// Driving input as a player gives it (pedals, wheel, handbrake), in one place for the browser
// server and the runner's `input` command, so that a recorded session replays what it played.
#include <algorithm>

#include "platform/packages/VehicleController.hpp"

namespace tarmac {

struct DrivingInput {
  double throttle = 0;   // 0..1
  double brake = 0;      // 0..1
  double steer = 0;      // -1 (left) .. 1 (right)
  double handbrake = 0;  // 0..1
};

// Held by the car until the next input. The car's controller has one brake: the handbrake pulls
// it as hard as the pedal would.
inline void ApplyDrivingInput(VehicleController& controller, const DrivingInput& input) {
  controller.SetInput(input.throttle, std::max(input.brake, input.handbrake), input.steer);
}

}  // namespace tarmac
