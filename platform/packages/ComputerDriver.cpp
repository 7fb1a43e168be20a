#include "platform/packages/ComputerDriver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

namespace {

// Bumper to bumper, metres, that a driver keeps to a standing car ahead.
constexpr double kStandGap = 3.0;
// Where the route leaves room to pass: enough to pull out past it from a standstill.
constexpr double kPassStandGap = 8.0;
// Seconds of the car ahead's travel kept free on top, at speed.
constexpr double kHeadwaySeconds = 0.8;
// The deceleration, m/s^2, a driver plans to brake with for a car ahead (the brakes give more).
constexpr double kFollowBraking = 5.0;
// A car this much slower than the driver's cruise speed, km/h, is worth passing.
constexpr double kPassMarginKmh = 8.0;
// How far beside its line a driver moves out to pass, and how fast, m/s.
constexpr double kPassOffset = 3.0;
constexpr double kLaneChangeMs = 2.0;
// Two cars share a lane when their sides are closer than this, metres.
constexpr double kSideMargin = 0.4;
// Pulling out past a car close ahead: at a walking pace, and not nearer than this, metres.
constexpr double kCreepKmh = 12.0;
constexpr double kCreepGap = 1.0;
// A lane is free to move into with this much room behind the car, metres.
constexpr double kFreeBehind = 8.0;

const Vec3 kDefaultHalfSize{1.0, 0.75, 2.2};

const Vec3& HalfSizeOf(const GameObject& car) {
  auto* body = car.GetComponent<Rigidbody>();
  return body ? body->halfSize() : kDefaultHalfSize;
}

}  // namespace

void ComputerDriver::Describe(Schema<ComputerDriver>& s) {
  s.Object("route", &ComputerDriver::route_);
  s.Float("speed", &ComputerDriver::speed);
  s.Bool("loop", &ComputerDriver::loop_);
}

void ComputerDriver::OnEnable() {
  own_ = gameObject().GetComponent<VehicleController>();
  GameObject* route = route_.get();
  if (!own_ || !route) {
    Warn("computer driver on " + gameObject().TraceName() + " has no controller or route");
    return;
  }
  own_->FollowRoute(*route, speed, loop_, true);
  passOffset_ = 0;
  // Drivers side by side look at the road in different frames.
  frame_ = gameObject().id();
}

void ComputerDriver::OnDisable() {
  if (auto* controller = gameObject().GetComponent<VehicleController>()) {
    controller->StopFollowing();
    controller->SetInput(0, 0, 0);
    controller->Cruise(-1);
    controller->SetTrafficCap(INFINITY);
    controller->SetLaneOffset(0);
  }
}

void ComputerDriver::Update() {
  if (!own_ || !own_->following()) return;
  if (frame_++ % kLookEvery == 0) LookAtTraffic();
  // Out to pass and back, a little each frame, so the car changes lanes rather than jumps.
  double now = own_->laneOffset();
  double step = kLaneChangeMs * engine().clock().deltaTime();
  own_->SetLaneOffset(now + std::clamp(passOffset_ - now, -step, step));
}

ComputerDriver::Ahead ComputerDriver::InLane(double offset, double behind, double range) const {
  const GameObject& car = own_->gameObject();
  const Vec3 at = car.WorldPosition();
  const Vec3 forward = ForwardOf({0, car.WorldRotation().y, 0});
  const Vec3 right{forward.z, 0.0, -forward.x};
  const Vec3& size = HalfSizeOf(car);
  Ahead found;
  for (Component* listed : car.scene().Enlisted(typeid(VehicleController))) {
    if (listed == own_) continue;
    const GameObject& other = listed->gameObject();
    Vec3 to = other.WorldPosition() - at;
    to.y = 0;
    double along = Dot(to, forward);
    // Far ahead or behind: not worth a closer look (no car is 20 m long).
    if (along > range + 20 || along < -behind - 20) continue;
    const Vec3& otherSize = HalfSizeOf(other);
    if (std::abs(Dot(to, right) - offset) >= size.x + otherSize.x + kSideMargin) continue;
    double gap = std::abs(along) - size.z - otherSize.z;
    if (along > 0 ? gap > range : gap > behind) continue;
    found.any = true;
    if (along <= 0 || (found.inFront && gap >= found.gap)) continue;
    auto* body = other.GetComponent<Rigidbody>();
    found.inFront = true;
    found.gap = gap;
    found.speedMs = body && !body->isKinematic() ? Dot(body->velocity, forward) : 0.0;
  }
  return found;
}

double ComputerDriver::FollowingKmh(const Ahead& ahead, double standGap) {
  if (!ahead.inFront) return INFINITY;
  // Slow enough to stop standGap behind the car ahead, with its headway kept at speed.
  double other = std::max(0.0, ahead.speedMs);
  double free = ahead.gap - standGap - kHeadwaySeconds * other;
  return 3.6 * (free <= 0 ? other : std::sqrt(other * other + 2 * kFollowBraking * free));
}

bool ComputerDriver::LaneFree(double offset, double ahead) const {
  return !InLane(offset, kFreeBehind, ahead).any;
}

void ComputerDriver::LookAtTraffic() {
  const double v = std::max(0.0, own_->forwardKmh() / 3.6);
  const double range = std::max(30.0, v * 3 + 15);
  const double toTarget = passOffset_ - own_->laneOffset();
  const auto* route = route_.get() ? route_.get()->GetComponent<Route>() : nullptr;
  const bool mayPass = route && std::max(route->roomLeft, route->roomRight) >= kPassOffset;
  const double standGap = mayPass ? kPassStandGap : kStandGap;
  // Behind the car ahead in its lane, and, pulling out or back in, in the lane it moves into; the
  // car it is pulling out past it may creep up to while their sides still overlap.
  Ahead ahead = InLane(0, 0, range);
  double cap = FollowingKmh(ahead, standGap);
  if (std::abs(toTarget) > 0.1) {
    if (ahead.inFront && ahead.gap > kCreepGap) cap = std::max(cap, kCreepKmh);
    cap = std::min(cap, FollowingKmh(InLane(toTarget, 0, range), standGap));
  }
  own_->SetTrafficCap(cap);

  if (passOffset_ == 0) {
    bool worthPassing =
        ahead.inFront && ahead.speedMs * 3.6 < speed - kPassMarginKmh && ahead.gap < v * 2.5 + 20;
    if (!worthPassing || !mayPass) return;
    // The left first, as traffic passes; the right when the left has no room or is taken.
    for (double side : {-1.0, 1.0}) {
      double room = side < 0 ? route->roomLeft : route->roomRight;
      if (room < kPassOffset) continue;
      double offset = side * kPassOffset;
      if (LaneFree(offset - own_->laneOffset(), ahead.gap + 25)) {
        passOffset_ = offset;
        return;
      }
    }
  } else if (LaneFree(-own_->laneOffset(), range)) {
    // Past it and its lane free again: back onto the route's line.
    passOffset_ = 0;
  }
}

}  // namespace tarmac
