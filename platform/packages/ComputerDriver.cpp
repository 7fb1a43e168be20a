#include "platform/packages/ComputerDriver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

// The car's body, as GetComponent finds it; the look at the type first spares the cast for the
// plain body a car has (the cells read every car's every frame).
const Rigidbody* BodyOf(const GameObject& car) {
  for (const auto& c : car.components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(Rigidbody)) return static_cast<const Rigidbody*>(&component);
    if (auto* body = dynamic_cast<const Rigidbody*>(&component)) return body;
  }
  return nullptr;
}

const Vec3& HalfSizeOf(const GameObject& car) {
  auto* body = BodyOf(car);
  return body ? body->halfSize() : kDefaultHalfSize;
}

// A car looks this far past the length of its lane window, metres (no car is 20 m long).
constexpr double kLongestCar = 20;

// The side of the square cells the cars are sorted into, metres: a lane window ahead at speed
// crosses a few of them.
constexpr double kCellMetres = 32;
// Cells are counted to this many either way of the origin; a car further out shares the last.
constexpr std::int64_t kCellLimit = std::int64_t{1} << 30;
// The key of a car that stands nowhere (a position that is not finite): after every cell.
constexpr std::uint64_t kNowhere = UINT64_MAX;

// The cell of a finite coordinate: its floor, by truncation (far cheaper than std::floor).
std::int64_t CellOf(double metres) {
  const double cell = std::clamp(metres * (1 / kCellMetres), static_cast<double>(-kCellLimit),
                                 static_cast<double>(kCellLimit));
  const auto truncated = static_cast<std::int64_t>(cell);
  return static_cast<double>(truncated) > cell ? truncated - 1 : truncated;
}

// Row by row (z), then along the row (x), so that the cells of one row are neighbours.
std::uint64_t KeyOf(std::int64_t x, std::int64_t z) {
  return static_cast<std::uint64_t>(z + 2 * kCellLimit) << 32 |
         static_cast<std::uint64_t>(x + 2 * kCellLimit);
}

}  // namespace

// The scene's listed cars sorted by the cell they stand in, so that a look at a lane examines the
// cars near it, not every car in the scene. The cars move in the physics steps, which are over
// before any driver looks, so the cells are filled once a frame, at its first look, and again if
// the list of cars changed since. Only the cells come from that fill: each car found is judged
// where it stands at the look, as before, and in the list's order, so the nearest of two cars at
// the same distance is the same one.
class ComputerDriver::Traffic {
 public:
  // The places in cars of those whose centres may lie in the window around `at`: from alongFrom
  // to alongTo metres along forward (flat, of length 1), and less than sideReach plus the widest
  // car's half width from the line `offset` metres to its right. In the list's order.
  const std::vector<std::uint32_t>& Near(const std::vector<Component*>& cars, std::int64_t frame,
                                         const Vec3& at, const Vec3& forward, double alongFrom,
                                         double alongTo, double offset, double sideReach) {
    const bool listChanged = cars != listed_;
    if (frame != frame_ || listChanged) Fill(cars, frame, listChanged);
    near_.clear();
    const Vec3 right{forward.z, 0.0, -forward.x};
    const double sideFrom = offset - sideReach - widest_, sideTo = offset + sideReach + widest_;
    double minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    bool finite = true;
    for (double along : {alongFrom, alongTo})
      for (double side : {sideFrom, sideTo}) {
        double x = at.x + forward.x * along + right.x * side;
        double z = at.z + forward.z * along + right.z * side;
        finite = finite && std::isfinite(x) && std::isfinite(z);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
      }
    if (!finite) {
      // A window without bounds (a car or a lane that is nowhere) holds every car.
      for (std::uint32_t i = 0; i < listed_.size(); ++i) near_.push_back(i);
      return near_;
    }
    // The driver's own test rounds: a car on the window's edge stays in.
    const double slack =
        1.0 + 1e-9 * (std::abs(at.x) + std::abs(at.z) + alongTo - alongFrom + sideTo - sideFrom);
    const std::int64_t x0 = CellOf(minX - slack), x1 = CellOf(maxX + slack);
    const std::int64_t z0 = CellOf(minZ - slack), z1 = CellOf(maxZ + slack);
    auto byKey = [](const Entry& e, std::uint64_t key) { return e.key < key; };
    if (static_cast<std::uint64_t>(z1 - z0) < entries_.size()) {
      for (std::int64_t z = z0; z <= z1; ++z) {
        const std::uint64_t last = KeyOf(x1, z);
        for (auto e = std::lower_bound(entries_.begin(), entries_.end(), KeyOf(x0, z), byKey);
             e != entries_.end() && e->key <= last; ++e)
          near_.push_back(e->index);
      }
    } else {
      // More rows than cars: one pass over the cars is cheaper.
      for (const Entry& e : entries_) {
        std::int64_t x = static_cast<std::int64_t>(e.key & 0xffffffff) - 2 * kCellLimit;
        std::int64_t z = static_cast<std::int64_t>(e.key >> 32) - 2 * kCellLimit;
        if (e.key != kNowhere && x >= x0 && x <= x1 && z >= z0 && z <= z1) near_.push_back(e.index);
      }
    }
    for (auto e = std::lower_bound(entries_.begin(), entries_.end(), kNowhere, byKey);
         e != entries_.end(); ++e)
      near_.push_back(e->index);
    std::sort(near_.begin(), near_.end());
    return near_;
  }

 private:
  struct Entry {
    std::uint64_t key;
    std::uint32_t index;  // the car's place in the list
    bool operator<(const Entry& other) const {
      return key != other.key ? key < other.key : index < other.index;
    }
  };

  void Fill(const std::vector<Component*>& cars, std::int64_t frame, bool fresh) {
    frame_ = frame;
    if (fresh) {
      listed_ = cars;
      entries_.resize(cars.size());
      for (std::uint32_t i = 0; i < entries_.size(); ++i) entries_[i].index = i;
    }
    widest_ = 0;
    for (Entry& e : entries_) {
      const GameObject& car = listed_[e.index]->gameObject();
      const Vec3 at = car.WorldPosition();
      e.key =
          std::isfinite(at.x) && std::isfinite(at.z) ? KeyOf(CellOf(at.x), CellOf(at.z)) : kNowhere;
      // A width that is not a number passes the driver's side test at any distance.
      const double half = HalfSizeOf(car).x;
      if (!(half <= widest_)) widest_ = std::isnan(half) ? INFINITY : half;
    }
    if (fresh) {
      std::sort(entries_.begin(), entries_.end());
      return;
    }
    // The cars keep their cells from frame to frame, so the last order is nearly right.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      Entry e = entries_[i];
      std::size_t j = i;
      for (; j > 0 && e < entries_[j - 1]; --j) entries_[j] = entries_[j - 1];
      entries_[j] = e;
    }
  }

  std::vector<Component*> listed_;  // the list the cells were filled from
  std::vector<Entry> entries_;      // by key, then by place in the list
  std::vector<std::uint32_t> near_;
  std::int64_t frame_ = -1;
  double widest_ = 0;  // the largest half width of a listed car, metres
};

void ComputerDriver::Describe(Schema<ComputerDriver>& s) {
  s.Object("route", &ComputerDriver::route_);
  s.Float("speed", &ComputerDriver::speed);
  s.Bool("loop", &ComputerDriver::loop_);
}

void ComputerDriver::OnEnable() {
  // One set of cells for the scene's drivers, so it is filled once a frame.
  Scene& scene = gameObject().scene();
  traffic_ = nullptr;
  for (Component* other : scene.Enlisted(typeid(ComputerDriver)))
    if (other != this) {
      traffic_ = static_cast<ComputerDriver*>(other)->traffic_;
      break;
    }
  if (!traffic_) traffic_ = std::make_shared<Traffic>();
  scene.Enlist(typeid(ComputerDriver), *this);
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
  gameObject().scene().Delist(typeid(ComputerDriver), *this);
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
  const std::vector<Component*>& cars = car.scene().Enlisted(typeid(VehicleController));
  const double alongFrom = -behind - kLongestCar, alongTo = range + kLongestCar;
  for (std::uint32_t i : traffic_->Near(cars, engine().clock().frame(), at, forward, alongFrom,
                                        alongTo, offset, size.x + kSideMargin)) {
    Component* listed = cars[i];
    if (listed == own_) continue;
    const GameObject& other = listed->gameObject();
    Vec3 to = other.WorldPosition() - at;
    to.y = 0;
    double along = Dot(to, forward);
    // Far ahead or behind: not worth a closer look.
    if (along > alongTo || along < alongFrom) continue;
    const Vec3& otherSize = HalfSizeOf(other);
    if (std::abs(Dot(to, right) - offset) >= size.x + otherSize.x + kSideMargin) continue;
    double gap = std::abs(along) - size.z - otherSize.z;
    if (along > 0 ? gap > range : gap > behind) continue;
    found.any = true;
    if (along <= 0 || (found.inFront && gap >= found.gap)) continue;
    auto* body = BodyOf(other);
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
