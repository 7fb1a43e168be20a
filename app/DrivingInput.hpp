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

// Below this speed the brake pedal reverses instead.
inline constexpr double kReverseBelowKmh = 1.0;

// The brake pressed at a standstill, or held while reversing, reverses, as in any car game;
// judged once, when the input is given. The result is what a session records, so a replay does
// not depend on the car's speed: an input that already reverses stays as it is.
inline DrivingInput AsPlayerMeansIt(const VehicleController& controller, DrivingInput input) {
  if (input.throttle == 0 && input.brake > 0 &&
      (controller.speedKmh() < kReverseBelowKmh || controller.forwardKmh() < 0)) {
    input.throttle = -input.brake;
    input.brake = 0;
  }
  return input;
}

// Held by the car until the next input. Any pull of the handbrake locks the rear wheels: the car
// brakes and its tyres lose most of their grip, so a turn with it slides.
inline void ApplyDrivingInput(VehicleController& controller, const DrivingInput& input) {
  controller.SetInput(input.throttle, input.brake, input.steer);
  controller.SetHandbrake(input.handbrake > 0);
}

}  // namespace tarmac
