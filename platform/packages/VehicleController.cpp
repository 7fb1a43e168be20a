#include "platform/packages/VehicleController.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

void VehicleController::Describe(Schema<VehicleController>& s) {
  s.Float("topSpeed", &VehicleController::topSpeed_);
  s.Float("acceleration", &VehicleController::acceleration_);
  s.Float("brakeDeceleration", &VehicleController::brakeDeceleration_);
  s.Bool("engineRunning", &VehicleController::engineRunning_);
}

double VehicleController::speedKmh() const {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body) return 0;
  return Dot(body->velocity, gameObject().forward()) * 3.6;
}

void VehicleController::StopEngine() {
  if (!engineRunning_) return;
  engineRunning_ = false;
  game().Emit("engine", gameObject().TraceName(), "off");
}

void VehicleController::StartEngine() {
  if (engineRunning_) return;
  engineRunning_ = true;
  game().Emit("engine", gameObject().TraceName(), "on");
}

void VehicleController::ToggleEngine() {
  engineRunning_ ? StopEngine() : StartEngine();
}

void VehicleController::SetInput(double throttle, double brake, double steer) {
  throttle_ = std::clamp(throttle, 0.0, 1.0);
  brake_ = std::clamp(brake, 0.0, 1.0);
  steer_ = std::clamp(steer, -1.0, 1.0);
}

void VehicleController::Cruise(double kmh) {
  cruiseKmh_ = kmh;
  if (auto* body = gameObject().GetComponent<Rigidbody>(); body && !body->isKinematic())
    body->velocity = gameObject().forward() * (std::max(kmh, 0.0) / 3.6);
}

namespace {

// The direction to the right of a heading, level.
Vec3 RightOf(const Vec3& euler) {
  return ForwardOf({0, euler.y + 90, 0});
}

}  // namespace

void VehicleController::Slide(double metresPerSecond) {
  slideTarget_ = metresPerSecond;
  side_ = metresPerSecond;
  if (auto* body = gameObject().GetComponent<Rigidbody>(); body && !body->isKinematic()) {
    Vec3 right = RightOf(gameObject().WorldRotation());
    body->velocity += right * (metresPerSecond - Dot(body->velocity, right));
  }
}

double VehicleController::sidewaysSpeed() const {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body) return 0;
  return Dot(body->velocity, RightOf(gameObject().WorldRotation()));
}

void VehicleController::FollowRoute(GameObject& route, double kmh, bool loop) {
  route_ = route.ref();
  waypoint_ = 0;
  loop_ = loop;
  // Start at the waypoint nearest ahead, so a car placed mid-route does not turn back.
  double best = 1e300;
  for (std::size_t i = 0; i < route.childCount(); ++i) {
    double d = (route.children()[i]->position - gameObject().position).Length();
    if (d < best) {
      best = d;
      waypoint_ = i;
    }
  }
  if (waypoint_ + 1 < route.childCount()) {
    Vec3 toNext = route.children()[waypoint_ + 1]->position - gameObject().position;
    Vec3 along = route.children()[waypoint_ + 1]->position - route.children()[waypoint_]->position;
    if (Dot(toNext, along) > 0 && best < along.Length()) ++waypoint_;
  }
  cruiseKmh_ = kmh;
}

void VehicleController::PhysicsStep(Rigidbody& body, double dt) {
  GameObject& car = gameObject();
  if (GameObject* route = route_.get(); route && isActiveAndEnabled()) {
    // Turn straight toward the next waypoint; advance when it is within reach of this step.
    while (waypoint_ < route->childCount()) {
      Vec3 to = route->children()[waypoint_]->position - car.position;
      to.y = 0;
      double reach = std::max(1.0, std::abs(speedKmh() / 3.6) * dt * 1.5);
      if (to.Length() > reach) {
        car.rotation.y = std::atan2(to.x, to.z) * 180.0 / 3.14159265358979323846;
        break;
      }
      ++waypoint_;
      if (waypoint_ >= route->childCount() && loop_) waypoint_ = 0;
    }
    if (waypoint_ >= route->childCount()) cruiseKmh_ = 0;
  } else if (steer_ != 0) {
    car.rotation.y += steer_ * 45.0 * dt * std::min(1.0, std::abs(speedKmh()) / 20.0);
  }

  double speed = Dot(body.velocity, ForwardOf(car.rotation));
  // Linear drag first, as the body would feel it with no engine.
  speed *= std::clamp(1.0 - body.drag() * dt, 0.0, 1.0);
  if (isActiveAndEnabled() && engineRunning_) {
    double target = cruiseKmh_ >= 0 ? cruiseKmh_ / 3.6 : throttle_ * topSpeed_ / 3.6;
    if (brake_ > 0) target = 0;
    // Heavy drag is the game's brake: it also holds the engine back, so a braked car stops.
    double push = acceleration_ * dt / (1.0 + body.drag());
    double slow = brakeDeceleration_ * dt * std::max(brake_, cruiseKmh_ >= 0 ? 1.0 : 0.2);
    if (speed < target)
      speed = std::min(target, speed + push);
    else if (speed > target)
      speed = std::max(target, speed - slow);
  }
  // The tyres hold no sideways part of their own: only a slide, slowed by drag and held as the
  // engine holds a cruise.
  side_ *= std::clamp(1.0 - body.drag() * dt, 0.0, 1.0);
  if (isActiveAndEnabled() && engineRunning_) {
    double push = acceleration_ * dt / (1.0 + body.drag());
    side_ = side_ < slideTarget_ ? std::min(slideTarget_, side_ + push)
                                 : std::max(slideTarget_, side_ - push);
  }
  body.velocity = ForwardOf(car.rotation) * speed;
  if (side_ != 0) body.velocity += RightOf(car.rotation) * side_;
}

}  // namespace tarmac
