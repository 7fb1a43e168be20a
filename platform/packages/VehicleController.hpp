#pragma once
// The vehicle package's controller on each drivable car: an engine that pushes the car toward a
// target speed, slowed by the body's drag; steering that turns the heading as fast as the tyres
// can hold at that speed; tyres that hold the sideways part of the velocity and pull it back
// toward the heading as far as their grip allows (the handbrake breaks the rear's grip and slides
// the car, and while it slides the tyres slow the whole motion and the engine adds nothing); and
// optionally a route of waypoints it steers along by itself. The model is the hook of the car's
// physics body (BodyHook): it sets the body's velocity before each step, and the world moves the
// body and stops it against what it runs into. The car's own figures (acceleration, braking,
// grip, top speed) are scene data; the package's process-wide driving preset scales them.
#include <cmath>
#include <cstddef>

#include "platform/core/Component.hpp"
#include "platform/physics/BodyHook.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Rigidbody;

class VehicleController final : public BodyHook {
 public:
  static void Describe(Schema<VehicleController>& s);
  void OnEnable() override;
  void OnDisable() override;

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
  // brake 0..1, steer -1 (left) .. 1 (right). Full lock (-1 or 1, what keys and arrow buttons
  // give) is eased in over kSteerEaseSeconds; any other value (a wheel) acts as it stands.
  void SetInput(double throttle, double brake, double steer);
  // The steer the model applies now, after the easing of full lock.
  double appliedSteer() const { return appliedSteer_; }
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
  // cornerAhead: aim along the route by speed across the waypoints ahead, so the car begins each
  // turn before its corner (the computer driver); otherwise aim along the current leg only.
  void FollowRoute(GameObject& route, double kmh, bool loop = false, bool cornerAhead = false);
  void StopFollowing() { route_ = {}; }
  // Traffic, set by a computer driver: a cap on the route driver's speed (infinite: none) and
  // how far to the right of the route's line it drives (negative: left), to keep behind or pass
  // a car ahead.
  void SetTrafficCap(double kmh) { trafficCapKmh_ = kmh; }
  void SetLaneOffset(double metres) { laneOffset_ = metres; }
  double laneOffset() const { return laneOffset_; }
  double cruiseKmh() const { return cruiseKmh_; }
  bool following() const { return route_.IsValid(); }
  // The waypoint being driven to.
  std::size_t waypointIndex() const { return waypoint_; }

  // The model's step on the car's body: turns the heading and sets the velocity. grounded: the
  // wheels touch a road.
  void BeforeStep(Rigidbody& body, double dt, bool grounded) override;
  // Whether the model would move a car standing still.
  bool WantsToMove() const override;

  static constexpr double kReverseShare = 0.2;
  static constexpr double kSteerEaseSeconds = 0.2;

  // The car's figures as the driving preset makes them.
  struct Handling {
    double acceleration, reverseAcceleration, brakeDeceleration, grip, handbrakeGrip, steerRate;
  };
  Handling handling() const;

 private:
  // The route's waypoints in world space, each read at most once in a step.
  class Waypoints;
  // Takes the forward and sideways parts from the body's velocity when something other than
  // this model set it last (a contact, a script).
  void Adopt(const Rigidbody& body);
  bool SetByModel(const Rigidbody& body) const;
  // The steer toward the waypoint being driven to, advancing past those reached within this step
  // of dt seconds; lowers targetKmh ahead of a sharp turn.
  double SteerTowardRoute(const Vec3& position, double heading, double speedMs, double dt,
                          const Handling& h, double& targetKmh);
  // The point the route driver aims at, from the car: ahead along the route's line (shifted by
  // the lane offset), across the coming waypoints (the computer driver's way).
  // drivenTo: where the waypoint being driven to stands, flat.
  Vec3 RouteAim(Waypoints& points, const Vec3& position, const Vec3& drivenTo,
                double speedMs) const;
  // The heading of a leg between two waypoints, degrees (a leg stays the same for many steps).
  double LegHeading(const Vec3& leg);
  // The leg being driven runs from waypoint LegStart() to the one driven to, if there is one.
  bool HasLegBefore() const;
  std::size_t LegStart() const;
  double TargetKmh() const;
  // The driving model's parts of a step on the ground, in order.
  double EasedSteer(double dt);
  void Turn(GameObject& car, Vec3& turn, double steer, double speedMs, double dt,
            const Handling& h);
  bool HoldOrSlide(double dt, const Handling& h);
  void Drive(const Rigidbody& body, double dt, double target, bool sliding, const Handling& h);

  double topSpeed_ = 180;
  double acceleration_ = 6.0;         // m/s^2 at full throttle, with no drag
  double brakeDeceleration_ = 12.0;   // m/s^2 at full brake
  double grip_ = 9.0;                 // m/s^2 of sideways pull the tyres can give
  double handbrakeGrip_ = 0.3;        // share of the grip left with the rear wheels locked
  double steerRate_ = 60;             // degrees per second of heading change at full steer
  double reverseAcceleration_ = 4.0;  // m/s^2 backwards at full reverse throttle
  bool engineRunning_ = true;
  double throttle_ = 0, brake_ = 0, steer_ = 0;
  double appliedSteer_ = 0;
  double trafficCapKmh_ = INFINITY;
  double laneOffset_ = 0;
  mutable int presetSeen_ =
      0;  // the last preset index read, so an unknown one is warned about once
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
  // The last leg LegHeading was asked about, bit for bit, and its heading.
  Vec3 headedLeg_;
  double legHeading_ = 0;  // the heading of the zero leg
  std::size_t waypoint_ = 0;
  bool loop_ = false;
  bool cornerAhead_ = false;
};

}  // namespace tarmac
