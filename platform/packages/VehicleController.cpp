#include "platform/packages/VehicleController.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/EngineServices.hpp"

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
// The share of the full brake that the handbrake's locked rear wheels give.
constexpr double kHandbrakeBrakeShare = 0.3;
// How much faster than its grip holds the heading turns with the handbrake on.
constexpr double kHandbrakeSwing = 2.5;

// The driving presets the modes select by index: each scales the car's own figures.
struct Preset {
  double grip, acceleration, braking, steerRate;
};
constexpr Preset kPresets[] = {
    {1.0, 1.0, 1.0, 1.0},  // 0 standard: the car as its scene gives it (career, parking)
    {1.0, 1.0, 1.0, 1.0},  // 1 standard as well
    {1.2, 1.1, 1.1, 1.0},  // 2 race: tyres that hold a fifth more, a tenth more pull and braking
    {1.1, 1.0, 1.0, 1.1},  // 3 open world: a tenth more grip and a tighter turn for the streets
};
constexpr int kPresetCount = static_cast<int>(sizeof(kPresets) / sizeof(kPresets[0]));

double Degrees(double radians) {
  return radians * 180.0 / kPi;
}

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

bool SameBits(const Vec3& a, const Vec3& b) {
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
         std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
}

}  // namespace

// A waypoint's world position walks up the route's parents; a step asks for the same few several
// times (the one driven to, the leg's start, the ones after), so the route's pose is read once
// and each waypoint placed in it once.
class VehicleController::Waypoints {
 public:
  explicit Waypoints(const GameObject& route) : route_(route), frame_(route.WorldPose()) {}
  std::size_t count() const { return route_.childCount(); }
  Vec3 at(std::size_t i) {
    for (std::size_t k = 0; k < read_; ++k)
      if (index_[k] == i) return place_[k];
    // The waypoint's WorldPosition, from the route's pose read once.
    Vec3 place = frame_.Place(route_.children()[i]->position);
    if (read_ < kKept) {
      index_[read_] = i;
      place_[read_++] = place;
    }
    return place;
  }

 private:
  static constexpr std::size_t kKept = 6;
  const GameObject& route_;
  const GameObject::Pose frame_;
  std::size_t read_ = 0;
  std::size_t index_[kKept];
  Vec3 place_[kKept];
};

void VehicleController::Describe(Schema<VehicleController>& s) {
  s.Float("topSpeed", &VehicleController::topSpeed_);
  s.Float("acceleration", &VehicleController::acceleration_);
  s.Float("brakeDeceleration", &VehicleController::brakeDeceleration_);
  s.Float("grip", &VehicleController::grip_);
  s.Float("handbrakeGrip", &VehicleController::handbrakeGrip_);
  s.Float("steerRate", &VehicleController::steerRate_);
  s.Float("reverseAcceleration", &VehicleController::reverseAcceleration_);
  s.Bool("engineRunning", &VehicleController::engineRunning_);
}

void VehicleController::OnEnable() {
  // Listed while on the road, so computer drivers see the cars around them at the cost of their
  // number, not the scene's size.
  gameObject().scene().Enlist(typeid(VehicleController), *this);
}

void VehicleController::OnDisable() {
  gameObject().scene().Delist(typeid(VehicleController), *this);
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

VehicleController::Handling VehicleController::handling() const {
  int index = engine().vehicles().behaviourPreset();
  if (index < 0 || index >= kPresetCount) {
    if (index != presetSeen_)
      Warn("driving preset " + std::to_string(index) + " does not exist (0 to " +
           std::to_string(kPresetCount - 1) + "): " + gameObject().TraceName() +
           " drives on the standard one");
    presetSeen_ = index;
    index = 0;
  } else {
    presetSeen_ = index;
  }
  const Preset& p = kPresets[index];
  return {acceleration_ * p.acceleration,
          reverseAcceleration_ * p.acceleration,
          brakeDeceleration_ * p.braking,
          grip_ * p.grip,
          handbrakeGrip_,
          steerRate_ * p.steerRate};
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

void VehicleController::FollowRoute(GameObject& route, double kmh, bool loop, bool cornerAhead) {
  route_ = route.ref();
  waypoint_ = 0;
  loop_ = loop;
  cornerAhead_ = cornerAhead;
  trafficCapKmh_ = INFINITY;
  laneOffset_ = 0;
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
                                           double dt, const Handling& h, double& targetKmh) {
  Waypoints points(*route_.get());
  targetKmh = std::min(targetKmh, trafficCapKmh_);
  const std::size_t count = points.count();
  // At most one lap of advances per step, so waypoints on one spot cannot spin this loop.
  for (std::size_t hops = 0; waypoint_ < count && hops <= count; ++hops) {
    Vec3 at = points.at(waypoint_);
    Vec3 to = Flat(at - position);
    double reach = std::max(kReachMetres, speedMs * dt * 1.5);
    // Past the line across the route at the waypoint: reached, even if a little off to the side
    // (so a car that cannot turn tightly enough never circles it).
    bool passed = false;
    if (HasLegBefore()) {
      Vec3 along = Flat(at - points.at(LegStart()));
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
  Vec3 at = points.at(waypoint_);
  Vec3 to = Flat(at - position);
  // Slow down ahead of a sharp turn at the waypoint, braking in time to take it at corner speed.
  if (waypoint_ + 1 < count || loop_) {
    Vec3 next = points.at((waypoint_ + 1) % count);
    double turn = std::abs(AngleBetween(LegHeading(Flat(next - at)), HeadingOf(to)));
    if (turn > kGentleTurnDegrees) {
      double cornerMs = h.grip * 0.7 / Radians(h.steerRate);
      double share =
          std::min(1.0, (turn - kGentleTurnDegrees) / (kSharpTurnDegrees - kGentleTurnDegrees));
      double cornerKmh = targetKmh + (cornerMs * 3.6 - targetKmh) * share;
      double v = speedMs, vc = cornerKmh / 3.6;
      double braking = v > vc ? (v * v - vc * vc) / h.brakeDeceleration + v * 0.3 : 0;
      // Aiming ahead, the car begins the turn that far before the corner.
      if (cornerAhead_) braking += std::max(kLookAheadMetres, vc * kLookAheadSeconds);
      if (to.Length() < braking + kReachMetres) targetKmh = std::min(targetKmh, cornerKmh);
    }
  }
  // Aim a little ahead along the route's line rather than straight at the waypoint, so that the
  // car keeps to the road between waypoints (the volumes a route passes lie on that line) and
  // comes back to it after a wide turn.
  Vec3 aim = to;
  if (cornerAhead_) {
    aim = RouteAim(points, position, Flat(at), speedMs);
  } else if (HasLegBefore()) {
    Vec3 from = points.at(LegStart());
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

bool VehicleController::HasLegBefore() const {
  return waypoint_ > 0 || (loop_ && route_.get() && route_.get()->childCount() > 1);
}

std::size_t VehicleController::LegStart() const {
  // On a loop the leg into the first waypoint comes from the last.
  return waypoint_ > 0 ? waypoint_ - 1 : route_.get()->childCount() - 1;
}

Vec3 VehicleController::RouteAim(Waypoints& points, const Vec3& position, const Vec3& drivenTo,
                                 double speedMs) const {
  const std::size_t count = points.count();
  auto point = [&](std::size_t i) { return Flat(points.at(i % count)); };
  auto shifted = [&](const Vec3& at, const Vec3& dir) {
    return at + Vec3{dir.z, 0.0, -dir.x} * laneOffset_ - Flat(position);
  };
  Vec3 from = HasLegBefore() ? point(LegStart()) : Flat(position);
  double ahead = std::max(kLookAheadMetres, speedMs * kLookAheadSeconds);
  // From the car's place on its leg, walk the route's line ahead, round the corners to come.
  double t = 0;
  for (std::size_t leg = 0; leg <= count; ++leg) {
    std::size_t end = waypoint_ + leg;
    if (end >= count && !loop_) break;
    Vec3 to = leg == 0 ? drivenTo : point(end);
    Vec3 along = to - from;
    double length = along.Length();
    if (length > 1e-9) {
      Vec3 dir = along * (1.0 / length);
      if (leg == 0) t = std::clamp(Dot(Flat(position) - from, dir), 0.0, length);
      if (length - t > ahead) return shifted(from + dir * (t + ahead), dir);
      ahead -= length - t;
    }
    t = 0;
    from = to;
  }
  // Past the end of an open route: the last waypoint.
  Vec3 last = point(count - 1);
  Vec3 dir = count > 1 ? Flat(last - point(count - 2)) : Vec3{};
  double length = dir.Length();
  return shifted(last, length > 1e-9 ? dir * (1.0 / length) : Vec3{});
}

double VehicleController::LegHeading(const Vec3& leg) {
  if (!SameBits(leg, headedLeg_)) {
    headedLeg_ = leg;
    legHeading_ = HeadingOf(leg);
  }
  return legHeading_;
}

double VehicleController::EasedSteer(double dt) {
  // Keys and arrow buttons only know full lock: it comes in over kSteerEaseSeconds, as a driver's
  // hands would turn the wheel, and the other lock starts again from the centre. A wheel's own
  // angle is the driver's already.
  if (std::abs(steer_) != 1.0) return appliedSteer_ = steer_;
  if (appliedSteer_ * steer_ < 0) appliedSteer_ = 0;
  double next = std::abs(appliedSteer_) + dt / kSteerEaseSeconds;
  appliedSteer_ = std::copysign(next >= 1.0 - 1e-9 ? 1.0 : next, steer_);
  return appliedSteer_;
}

void VehicleController::Turn(GameObject& car, Vec3& turn, double steer, double speedMs, double dt,
                             const Handling& h) {
  // The heading turns; the velocity keeps its direction in the world, so the turn shows as a
  // sideways part that the tyres then pull back toward the heading as far as their grip goes.
  double rate = h.steerRate * std::min(1.0, speedMs / kFullTurnSpeed);
  // At speed the heading turns no faster than the tyres can hold: turning at w rad/s at v m/s
  // asks v * w of sideways pull. With the rear wheels locked the tail swings out further, faster
  // than the tyres hold, and the car slides: that is the drift.
  if (speedMs > 0)
    rate = std::min(rate, Degrees(h.grip * (handbrake_ ? kHandbrakeSwing : 1.0) / speedMs));
  double yaw = steer * rate * dt;
  if (std::abs(forwardKmh_) < 1e-9 && sideMs_ == 0) yaw = 0;
  if (yaw == 0) return;
  double a = forwardKmh_ >= 0 ? yaw : -yaw;
  turn.y += a;
  car.SetWorldRotation(turn);
  a = Radians(a);
  double f = forwardKmh_ * std::cos(a) + sideMs_ * 3.6 * std::sin(a);
  sideMs_ = -forwardKmh_ / 3.6 * std::sin(a) + sideMs_ * std::cos(a);
  forwardKmh_ = f;
}

bool VehicleController::HoldOrSlide(double dt, const Handling& h) {
  if (sideMs_ == 0 || slideHeld_) return false;
  double pull = h.grip * (handbrake_ ? h.handbrakeGrip : 1.0) * dt;
  if (std::abs(sideMs_) <= pull) {
    // Held: the sideways part is turned into the heading, the speed kept.
    forwardKmh_ = std::copysign(std::hypot(forwardKmh_, sideMs_ * 3.6), forwardKmh_);
    sideMs_ = 0;
    return false;
  }
  sideMs_ -= std::copysign(pull, sideMs_);
  return true;
}

void VehicleController::Drive(const Rigidbody& body, double dt, double target, bool sliding,
                              const Handling& h) {
  // Heavy drag is the game's brake: it also holds the engine back, so a braked car stops.
  const double push = h.acceleration * dt * 3.6 / (1.0 + body.drag());
  const double reversePush = h.reverseAcceleration * dt * 3.6 / (1.0 + body.drag());
  double slowShare = std::max(brake_, cruiseKmh_ >= 0 ? 1.0 : 0.2);
  if (handbrake_) slowShare = std::max(slowShare, kHandbrakeBrakeShare);
  // Reverse chosen while still rolling forward brakes first.
  if (target < 0 && forwardKmh_ > 0) slowShare = 1.0;
  const double slow = h.brakeDeceleration * dt * 3.6 * slowShare;
  double& v = forwardKmh_;
  if (sliding) {
    // In a slide the driven wheels spin, so the engine adds nothing, and what slows the car
    // (brakes, handbrake, coasting) slows its whole motion along its path: the speed never rises.
    bool slowing = (v > target && v > 0) || (v < target && v < 0);
    if (!slowing) return;
    double speed = std::hypot(v, sideMs_ * 3.6);
    double keep = std::max(0.0, 1.0 - slow / speed);
    if (target * v > 0) keep = std::max(keep, target / v);  // not below the target
    v *= keep;
    sideMs_ *= keep;
    return;
  }
  if (v < target) {
    // Forward the engine pushes; a reversing car coasts or brakes back toward a standstill.
    v = v >= 0 || target > 0 ? std::min(target, v + push) : std::min(target, v + slow);
  } else if (v > target) {
    v = v <= 0 ? std::max(target, v - reversePush) : std::max(target, v - slow);
  }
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

  const Handling h = handling();
  double target = TargetKmh();
  double steer = EasedSteer(dt);
  Vec3 turn = car.WorldRotation();
  if (route_.get() && isActiveAndEnabled())
    steer = SteerTowardRoute(car.WorldPosition(), turn.y, speedMs, dt, h, target);

  if (grounded) {
    Turn(car, turn, steer, speedMs, dt, h);
    bool sliding = HoldOrSlide(dt, h);
    if (driving) Drive(body, dt, target, sliding, h);
  }
  if (slideHeld_) {
    // A held slide is pushed back to its value as the engine pushes the forward part: at once
    // under light drag, while heavy drag (the game's brake) stops the slide too.
    const double push = h.acceleration * dt / (1.0 + body.drag());
    sideMs_ = sideMs_ < slideMs_ ? std::min(slideMs_, sideMs_ + push)
                                 : std::max(slideMs_, sideMs_ - push);
  }

  double y = body.velocity.y;
  body.velocity = ForwardOf(turn) * (forwardKmh_ / 3.6) + RightOf(turn.y) * sideMs_ + Vec3{0, y, 0};
  lastSet_ = body.velocity;
}

}  // namespace tarmac
