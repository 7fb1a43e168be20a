#include "platform/packages/VehicleController.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Waypoints count as reached within this many metres (or one step and a half of travel).
constexpr double kReachMetres = 2.0;
// The heading error at which a route driver steers fully.
constexpr double kFullSteerDegrees = 5.0;
// How far ahead along the route's line a route driver aims: metres, or seconds of travel.
constexpr double kLookAheadMetres = 6.0;
constexpr double kLookAheadSeconds = 0.6;
// Below this speed, m/s, steering turns the car in proportion (a standing car cannot turn).
constexpr double kFullTurnSpeed = 5.0;
// A route driver takes turns sharper than this at the corner speed, straighter ones faster.
constexpr double kGentleTurnDegrees = 10.0;
constexpr double kSharpTurnDegrees = 45.0;

Vec3 RightOf(double headingDegrees) {
  double a = Radians(headingDegrees);
  return {std::cos(a), 0.0, -std::sin(a)};
}

// a - b as an angle in (-180, 180].
double AngleBetween(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

double HeadingOf(const Vec3& v) {
  return std::atan2(v.x, v.z) * 180.0 / kPi;
}

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}

}  // namespace

void VehicleController::Describe(Schema<VehicleController>& s) {
  s.Float("topSpeed", &VehicleController::topSpeed_);
  s.Float("acceleration", &VehicleController::acceleration_);
  s.Float("brakeDeceleration", &VehicleController::brakeDeceleration_);
  s.Float("grip", &VehicleController::grip_);
  s.Float("handbrakeGrip", &VehicleController::handbrakeGrip_);
  s.Float("steerRate", &VehicleController::steerRate_);
  s.Bool("engineRunning", &VehicleController::engineRunning_);
}

double VehicleController::speedKmh() const {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body || body->isKinematic()) return 0;
  // Moved by something else since the model last set it: read the body itself.
  if (!SetByModel(*body)) return Flat(body->velocity).Length() * 3.6;
  return std::hypot(forwardKmh_, sideMs_ * 3.6);
}

double VehicleController::sidewaysSpeed() const {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body || body->isKinematic()) return 0;
  if (!SetByModel(*body)) return Dot(body->velocity, RightOf(gameObject().WorldRotation().y));
  return sideMs_;
}

double VehicleController::forwardKmh() const {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body || body->isKinematic()) return 0;
  if (!SetByModel(*body)) return Dot(body->velocity, gameObject().forward()) * 3.6;
  return forwardKmh_;
}

void VehicleController::StopEngine() {
  if (!engineRunning_) return;
  engineRunning_ = false;
  Emit("engine", gameObject().TraceName(), "off");
}

void VehicleController::StartEngine() {
  if (engineRunning_) return;
  engineRunning_ = true;
  Emit("engine", gameObject().TraceName(), "on");
}

void VehicleController::ToggleEngine() {
  engineRunning_ ? StopEngine() : StartEngine();
}

void VehicleController::SetInput(double throttle, double brake, double steer) {
  if (!std::isfinite(throttle) || !std::isfinite(brake) || !std::isfinite(steer)) {
    Warn("driver input of " + gameObject().TraceName() + " refused: not finite");
    return;
  }
  throttle_ = std::clamp(throttle, -1.0, 1.0);
  brake_ = std::clamp(brake, 0.0, 1.0);
  steer_ = std::clamp(steer, -1.0, 1.0);
}

bool VehicleController::SetByModel(const Rigidbody& body) const {
  // The vertical part is the world's (gravity, a ramp); the model sets the other two.
  return body.velocity.x == lastSet_.x && body.velocity.z == lastSet_.z;
}

void VehicleController::Adopt(const Rigidbody& body) {
  if (SetByModel(body)) return;
  double heading = gameObject().WorldRotation().y;
  forwardKmh_ = Dot(body.velocity, ForwardOf({0, heading, 0})) * 3.6;
  sideMs_ = Dot(body.velocity, RightOf(heading));
}

void VehicleController::Cruise(double kmh) {
  if (std::isnan(kmh) || kmh == INFINITY) {
    Warn("speed of " + gameObject().TraceName() + " refused: not finite");
    return;
  }
  cruiseKmh_ = kmh;
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body || body->isKinematic()) return;
  forwardKmh_ = std::max(kmh, 0.0);
  sideMs_ = slideHeld_ ? slideMs_ : 0.0;
  double y = body->velocity.y;
  body->velocity = gameObject().forward() * (forwardKmh_ / 3.6) +
                   RightOf(gameObject().WorldRotation().y) * sideMs_ + Vec3{0, y, 0};
  lastSet_ = body->velocity;
}

void VehicleController::Slide(double metresPerSecond) {
  if (!std::isfinite(metresPerSecond)) {
    Warn("slide of " + gameObject().TraceName() + " refused: not finite");
    return;
  }
  slideHeld_ = true;
  slideMs_ = metresPerSecond;
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body || body->isKinematic()) return;
  Adopt(*body);
  sideMs_ = metresPerSecond;
  double y = body->velocity.y;
  body->velocity = gameObject().forward() * (forwardKmh_ / 3.6) +
                   RightOf(gameObject().WorldRotation().y) * sideMs_ + Vec3{0, y, 0};
  lastSet_ = body->velocity;
}

void VehicleController::FollowRoute(GameObject& route, double kmh, bool loop) {
  route_ = route.ref();
  waypoint_ = 0;
  loop_ = loop;
  // Start at the waypoint nearest ahead, so a car placed mid-route does not turn back.
  double best = 1e300;
  Vec3 at = gameObject().WorldPosition();
  for (std::size_t i = 0; i < route.childCount(); ++i) {
    double d = (route.children()[i]->WorldPosition() - at).Length();
    if (d < best) {
      best = d;
      waypoint_ = i;
    }
  }
  if (waypoint_ + 1 < route.childCount()) {
    Vec3 next = route.children()[waypoint_ + 1]->WorldPosition();
    Vec3 toNext = next - at;
    Vec3 along = next - route.children()[waypoint_]->WorldPosition();
    if (Dot(toNext, along) > 0 && best < along.Length()) ++waypoint_;
  }
  cruiseKmh_ = kmh;
}

double VehicleController::TargetKmh() const {
  if (brake_ > 0 || handbrake_) return 0;
  if (cruiseKmh_ >= 0) return cruiseKmh_;
  return throttle_ >= 0 ? throttle_ * topSpeed_ : throttle_ * topSpeed_ * kReverseShare;
}

bool VehicleController::WantsToMove() const {
  if (slideHeld_ && slideMs_ != 0) return true;
  if (!isActiveAndEnabled() || !engineRunning_) return false;
  // A route driver's target is its cruise speed, so one held at 0 stands still too.
  return TargetKmh() != 0;
}

double VehicleController::SteerTowardRoute(const Vec3& position, double heading, double speedMs,
                                           double dt, double& targetKmh) {
  GameObject* route = route_.get();
  const std::size_t count = route->childCount();
  // At most one lap of advances per step, so waypoints on one spot cannot spin this loop.
  for (std::size_t hops = 0; waypoint_ < count && hops <= count; ++hops) {
    Vec3 at = route->children()[waypoint_]->WorldPosition();
    Vec3 to = Flat(at - position);
    double reach = std::max(kReachMetres, speedMs * dt * 1.5);
    // Past the line across the route at the waypoint: reached, even if a little off to the side
    // (so a car that cannot turn tightly enough never circles it).
    bool passed = false;
    if (waypoint_ > 0) {
      Vec3 along = Flat(at - route->children()[waypoint_ - 1]->WorldPosition());
      passed = Dot(to, along) < 0 && to.Length() < along.Length();
    }
    if (to.Length() > reach && !passed) break;
    ++waypoint_;
    if (waypoint_ >= count && loop_) waypoint_ = 0;
  }
  if (waypoint_ >= count) {
    cruiseKmh_ = 0;
    targetKmh = 0;
    return 0;
  }
  Vec3 at = route->children()[waypoint_]->WorldPosition();
  Vec3 to = Flat(at - position);
  // Slow down ahead of a sharp turn at the waypoint, braking in time to take it at corner speed.
  if (waypoint_ + 1 < count || loop_) {
    Vec3 next = route->children()[(waypoint_ + 1) % count]->WorldPosition();
    double turn = std::abs(AngleBetween(HeadingOf(Flat(next - at)), HeadingOf(to)));
    if (turn > kGentleTurnDegrees) {
      double cornerMs = grip_ * 0.7 / Radians(steerRate_);
      double share =
          std::min(1.0, (turn - kGentleTurnDegrees) / (kSharpTurnDegrees - kGentleTurnDegrees));
      double cornerKmh = targetKmh + (cornerMs * 3.6 - targetKmh) * share;
      double v = speedMs, vc = cornerKmh / 3.6;
      double braking = v > vc ? (v * v - vc * vc) / brakeDeceleration_ + v * 0.3 : 0;
      if (to.Length() < braking + kReachMetres) targetKmh = std::min(targetKmh, cornerKmh);
    }
  }
  // Aim a little ahead along the route's line rather than straight at the waypoint, so that the
  // car keeps to the road between waypoints (the volumes a route passes lie on that line) and
  // comes back to it after a wide turn.
  Vec3 aim = to;
  if (waypoint_ > 0) {
    Vec3 from = route->children()[waypoint_ - 1]->WorldPosition();
    Vec3 along = Flat(at - from);
    double length = along.Length();
    if (length > 1e-9) {
      Vec3 dir = along * (1.0 / length);
      double t = std::clamp(Dot(Flat(position - from), dir), 0.0, length);
      double ahead = std::max(kLookAheadMetres, speedMs * kLookAheadSeconds);
      if (length - t > ahead) aim = Flat(from + dir * (t + ahead) - position);
    }
  }
  double error = AngleBetween(HeadingOf(aim), heading);
  return std::clamp(error / kFullSteerDegrees, -1.0, 1.0);
}

void VehicleController::BeforeStep(Rigidbody& body, double dt, bool grounded) {
  GameObject& car = gameObject();
  Adopt(body);
  // Standing with nothing to do: nothing changes (a route driver cannot turn a standing car).
  if (forwardKmh_ == 0 && sideMs_ == 0 && !WantsToMove() && SetByModel(body)) return;
  const bool driving = isActiveAndEnabled() && engineRunning_;
  const double speedMs = std::hypot(forwardKmh_ / 3.6, sideMs_);

  // Linear drag first, as the body would feel it with no engine.
  double keep = std::clamp(1.0 - body.drag() * dt, 0.0, 1.0);
  forwardKmh_ *= keep;
  sideMs_ *= keep;

  double target = TargetKmh();
  double steer = steer_;
  Vec3 turn = car.WorldRotation();
  if (route_.get() && isActiveAndEnabled())
    steer = SteerTowardRoute(car.WorldPosition(), turn.y, speedMs, dt, target);

  if (grounded) {
    // The heading turns; the velocity keeps its direction in the world, so the turn shows as a
    // sideways part that the tyres then pull back toward the heading as far as their grip goes.
    double yaw = steer * steerRate_ * dt * std::min(1.0, speedMs / kFullTurnSpeed);
    if (std::abs(forwardKmh_) < 1e-9 && sideMs_ == 0) yaw = 0;
    if (yaw != 0) {
      double a = forwardKmh_ >= 0 ? yaw : -yaw;
      turn.y += a;
      car.SetWorldRotation(turn);
      a = Radians(a);
      double f = forwardKmh_ * std::cos(a) + sideMs_ * 3.6 * std::sin(a);
      sideMs_ = -forwardKmh_ / 3.6 * std::sin(a) + sideMs_ * std::cos(a);
      forwardKmh_ = f;
    }
    double pull = grip_ * (handbrake_ ? handbrakeGrip_ : 1.0) * dt;
    if (sideMs_ != 0 && !slideHeld_) {
      if (std::abs(sideMs_) <= pull) {
        // Held: the sideways part is turned into the heading, the speed kept.
        forwardKmh_ = std::copysign(std::hypot(forwardKmh_, sideMs_ * 3.6), forwardKmh_);
        sideMs_ = 0;
      } else {
        sideMs_ -= std::copysign(pull, sideMs_);
      }
    }
    if (driving) {
      // Heavy drag is the game's brake: it also holds the engine back, so a braked car stops.
      double push = acceleration_ * dt * 3.6 / (1.0 + body.drag());
      double slowShare = std::max(brake_, cruiseKmh_ >= 0 ? 1.0 : 0.2);
      if (handbrake_) slowShare = std::max(slowShare, 0.6);
      double slow = brakeDeceleration_ * dt * 3.6 * slowShare;
      if (forwardKmh_ < target)
        forwardKmh_ = std::min(target, forwardKmh_ + push);
      else if (forwardKmh_ > target)
        forwardKmh_ = std::max(target, forwardKmh_ - slow);
    }
  }
  if (slideHeld_) {
    // A held slide is pushed back to its value as the engine pushes the forward part: at once
    // under light drag, while heavy drag (the game's brake) stops the slide too.
    const double push = acceleration_ * dt / (1.0 + body.drag());
    sideMs_ = sideMs_ < slideMs_ ? std::min(slideMs_, sideMs_ + push)
                                 : std::max(slideMs_, sideMs_ - push);
  }

  double y = body.velocity.y;
  body.velocity = ForwardOf(turn) * (forwardKmh_ / 3.6) + RightOf(turn.y) * sideMs_ + Vec3{0, y, 0};
  lastSet_ = body.velocity;
}

}  // namespace tarmac
