#pragma once
// The vehicle package's controller on each drivable car: an engine that pushes the car toward a
// target speed, slowed by the body's drag; steering that turns the heading at a limited rate;
// tyres that hold the sideways part of the velocity and pull it back toward the heading as far
// as their grip allows (a hard turn at speed, or the handbrake, slides the car); and optionally a
// route of waypoints it steers along by itself. The model is the hook of the car's physics body
// (BodyHook): it sets the body's velocity before each step, and the world moves the body and
// stops it against what it runs into.
#include <cstddef>

#include "platform/core/Component.hpp"
#include "platform/physics/BodyHook.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Rigidbody;

class VehicleController final : public BodyHook {
 public:
  static void Describe(Schema<VehicleController>& s);

  // How fast the car moves, km/h: the magnitude of its velocity, never negative (a car reversing
  // at 20 km/h reads 20); 0 for a frozen (kinematic) body. A speed held with Cruise reads back
  // exactly at any heading.
  double speedKmh() const;
  // The signed sideways part of the velocity, m/s, positive to the right of the heading.
  double sidewaysSpeed() const;
  // The signed part along the heading, km/h (negative when reversing).
  double forwardKmh() const;
  // Top speed, km/h, e.g. 180.
  double topSpeed() const { return topSpeed_; }
  void SetTopSpeed(double kmh) { topSpeed_ = kmh; }
  bool engineRunning() const { return engineRunning_; }
  void StopEngine();
  void StartEngine();
  void ToggleEngine();

  // Driver input: throttle -1..1 (below 0 reverses, at most kReverseShare of the top speed),
  // brake 0..1, steer -1 (left) .. 1 (right).
  void SetInput(double throttle, double brake, double steer);
  // The handbrake locks the rear wheels: the car brakes and its tyres lose most of their grip.
  void SetHandbrake(bool on) { handbrake_ = on; }
  bool handbrake() const { return handbrake_; }
  // Holds the speed along the heading at kmh as a driver would (below 0 lets go); takes the speed
  // at once.
  void Cruise(double kmh);
  // Holds a sideways part of metresPerSecond (positive to the right) until changed; takes it at
  // once. NaN lets go, and the tyres pull it back again.
  void Slide(double metresPerSecond);
  // Follows the waypoints (children of route) at kmh, steering toward each in turn and slowing
  // for sharp turns.
  void FollowRoute(GameObject& route, double kmh, bool loop = false);
  void StopFollowing() { route_ = {}; }
  bool following() const { return route_.IsValid(); }
  // The waypoint being driven to.
  std::size_t waypointIndex() const { return waypoint_; }

  // The model's step on the car's body: turns the heading and sets the velocity. grounded: the
  // wheels touch a road.
  void BeforeStep(Rigidbody& body, double dt, bool grounded) override;
  // Whether the model would move a car standing still.
  bool WantsToMove() const override;

  static constexpr double kReverseShare = 0.2;

 private:
  // Takes the forward and sideways parts from the body's velocity when something other than
  // this model set it last (a contact, a script).
  void Adopt(const Rigidbody& body);
  bool SetByModel(const Rigidbody& body) const;
  // The steer toward the waypoint being driven to, advancing past those reached within this step
  // of dt seconds; lowers targetKmh ahead of a sharp turn.
  double SteerTowardRoute(const Vec3& position, double heading, double speedMs, double dt,
                          double& targetKmh);
  double TargetKmh() const;

  double topSpeed_ = 180;
  double acceleration_ = 6.0;        // m/s^2 at full throttle, with no drag
  double brakeDeceleration_ = 12.0;  // m/s^2 at full brake
  double grip_ = 9.0;                // m/s^2 of sideways pull the tyres can give
  double handbrakeGrip_ = 0.3;       // share of the grip left with the rear wheels locked
  double steerRate_ = 60;            // degrees per second of heading change at full steer
  bool engineRunning_ = true;
  double throttle_ = 0, brake_ = 0, steer_ = 0;
  bool handbrake_ = false;
  double cruiseKmh_ = -1;  // < 0: no cruise, throttle decides
  bool slideHeld_ = false;
  double slideMs_ = 0;
  // The model's own state, in double precision: the part along the heading in km/h (so a held
  // speed reads back exactly) and the sideways part in m/s.
  double forwardKmh_ = 0;
  double sideMs_ = 0;
  Vec3 lastSet_;  // the velocity this model gave the body last
  ObjectRef route_;
  std::size_t waypoint_ = 0;
  bool loop_ = false;
};

}  // namespace tarmac
