#pragma once
// The vehicle package's computer driver: while enabled, drives its car along a route, turning
// into each corner ahead of it, and watches the road: it keeps its distance behind a car ahead in
// its lane, braking for it down to a standstill, and passes it where the route leaves room beside
// its line and that lane is free.
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class VehicleController;

class ComputerDriver : public Component {
 public:
  static void Describe(Schema<ComputerDriver>& s);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Cruise speed, km/h.
  double speed = 60;

  // What the driver sees of the road, every kLookEvery frames (a sixth of a second: a driver's
  // reaction).
  static constexpr int kLookEvery = 10;

 private:
  // The nearest car ahead in the lane of the line offset metres to the right of the car: its gap
  // (bumper to bumper, metres) and its speed along this car's heading (m/s).
  struct Ahead {
    bool any = false;      // any car in the window, ahead or beside
    bool inFront = false;  // one ahead: then its gap and speed
    double gap = 0, speedMs = 0;
  };
  // Cars in the lane offset metres to the right of this car's line, from behind metres behind it
  // to range metres ahead (bumper to bumper).
  Ahead InLane(double offset, double behind, double range) const;
  bool LaneFree(double offset, double ahead) const;
  // The speed, km/h, at which the car can still stop standGap behind the car ahead (none:
  // infinite).
  static double FollowingKmh(const Ahead& ahead, double standGap);
  void LookAtTraffic();

  // The scene's cars by where they stand, shared by the scene's drivers.
  class Traffic;
  std::shared_ptr<Traffic> traffic_;
  ObjectRef route_;
  bool loop_ = false;
  VehicleController* own_ = nullptr;  // the car's own controller, on the same object
  double passOffset_ = 0;  // where the driver wants to be beside its route's line, metres right
  unsigned frame_ = 0;
};

}  // namespace tarmac
