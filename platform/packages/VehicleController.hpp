#pragma once
// The vehicle package's controller on each drivable car: an engine that pushes the car toward a
// target speed, slowed by the body's drag, and optionally steered along a route of waypoints.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Rigidbody;

class VehicleController : public Component {
 public:
  static void Describe(Schema<VehicleController>& s);

  // Current speed along the heading, km/h (what the dashboard shows).
  double speedKmh() const;
  // Top speed, km/h, e.g. 180.
  double topSpeed() const { return topSpeed_; }
  void SetTopSpeed(double kmh) { topSpeed_ = kmh; }
  bool engineRunning() const { return engineRunning_; }
  void StopEngine();
  void StartEngine();
  void ToggleEngine();

  // Driver input: throttle 0..1 aims at the top speed, brake 0..1, steer -1 (left) .. 1 (right).
  void SetInput(double throttle, double brake, double steer);
  // Holds the speed at kmh as a driver would (0 lets go); takes the speed at once.
  void Cruise(double kmh);
  // Holds a sideways part of the velocity, m/s, positive to the right of the heading (a drift),
  // beside the forward part; taken at once, slowed by drag like the forward part.
  void Slide(double metresPerSecond);
  // The signed sideways velocity, m/s, positive to the right of the heading.
  double sidewaysSpeed() const;
  // Follows the waypoints (children of route) at kmh, turning toward each in turn.
  void FollowRoute(GameObject& route, double kmh, bool loop = false);
  void StopFollowing() { route_ = {}; }
  bool following() const { return route_.IsValid(); }
  // The waypoint being driven to.
  std::size_t waypointIndex() const { return waypoint_; }

  // One physics step of dt seconds on the car's body.
  void PhysicsStep(Rigidbody& body, double dt);

 private:
  double topSpeed_ = 180;
  double acceleration_ = 6.0;        // m/s^2 at full throttle, with no drag
  double brakeDeceleration_ = 12.0;  // m/s^2 at full brake
  bool engineRunning_ = true;
  double throttle_ = 0, brake_ = 0, steer_ = 0;
  double cruiseKmh_ = -1;   // < 0: no cruise, throttle decides
  double slideTarget_ = 0;  // the sideways part Slide holds, m/s
  double side_ = 0;         // the sideways part now, m/s
  ObjectRef route_;
  std::size_t waypoint_ = 0;
  bool loop_ = false;
};

}  // namespace tarmac
