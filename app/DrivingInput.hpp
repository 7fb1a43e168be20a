#pragma once
// Driving input as a player gives it (pedals, wheel, handbrake), in one place for the browser
// server and the runner's `input` command, so that a recorded session replays what it played.
#include "platform/packages/VehicleController.hpp"

namespace tarmac {

struct DrivingInput {
  double throttle = 0;   // -1..1: below 0 reverses
  double brake = 0;      // 0..1
  double steer = 0;      // -1 (left) .. 1 (right)
  double handbrake = 0;  // 0..1
};

// Held by the car until the next input. Any pull of the handbrake locks the rear wheels: the car
// brakes and its tyres lose most of their grip, so a turn with it slides.
inline void ApplyDrivingInput(VehicleController& controller, const DrivingInput& input) {
  controller.SetInput(input.throttle, input.brake, input.steer);
  controller.SetHandbrake(input.handbrake > 0);
}

}  // namespace tarmac
