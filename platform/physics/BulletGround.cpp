// How cars stand on roads and ramps: a look at the ground under their box.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/physics/BulletPhysics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac::bullet {

namespace {

// Cars (hooked bodies) stand on roads and ramps by a look at the ground under their box, not by a
// resting contact: the model needs only whether the wheels touch and the height, and a box resting
// on a box costs four contact points solved ten times a step. The wheels reach this far below the
// box: a car whose box stands that little above the road is on its wheels and stays at its height.
constexpr double kWheelReach = 0.1;
// Per step a standing car follows the ground up by at most this plus its travel (a 45 degree
// slope), and down by at most this plus half its travel; more is a wall's side or a drop.
constexpr double kStepHeight = 0.1;
// How far below a car the ground is looked for, metres.
constexpr double kGroundDepth = 100.0;

// The height of a road's or ramp's top face over the point (x, z), if the face lies over it and is
// no steeper than a wall.
std::optional<double> TopAt(const StaticSlot& s, double x, double z) {
  const auto& m = s.turn.m;
  // The box's own axes in the world.
  Vec3 ax{m[0][0], m[1][0], m[2][0]}, up{m[0][1], m[1][1], m[2][1]}, az{m[0][2], m[1][2], m[2][2]};
  if (up.y < 0.2) return std::nullopt;
  double dx = x - s.centre.x, dz = z - s.centre.z;
  double dy = (s.half.y - up.x * dx - up.z * dz) / up.y;
  Vec3 d{dx, dy, dz};
  if (std::abs(Dot(d, ax)) > s.half.x || std::abs(Dot(d, az)) > s.half.z) return std::nullopt;
  return s.centre.y + dy;
}

}  // namespace

std::optional<double> BulletPhysics::GroundUnder(BodySlot& b, const Vec3& at, double heading,
                                                 double highest) {
  // The highest top of a road or ramp under the box's corners or centre that is not above
  // highest.
  Trig(b, heading);
  const double c = b.cosine, s = b.sine;
  const double hx = b.half.x, hz = b.half.z;
  struct Look : btDbvt::ICollide {
    std::array<double, 10> points;  // x, z of the centre and the four corners
    double highest;
    std::optional<double> best;
    void Process(const btDbvtNode* leaf) override {
      auto* slot = static_cast<const StaticSlot*>(leaf->data);
      for (std::size_t i = 0; i < points.size(); i += 2) {
        std::optional<double> top = TopAt(*slot, points[i], points[i + 1]);
        if (top && *top <= highest && (!best || *top > *best)) best = top;
      }
    }
  } look;
  look.points[0] = at.x;
  look.points[1] = at.z;
  for (int i = 0; i < 4; ++i) {
    double lx = i & 1 ? hx : -hx, lz = i & 2 ? hz : -hz;
    look.points[2 + 2 * i] = at.x + c * lx + s * lz;
    look.points[3 + 2 * i] = at.z - s * lx + c * lz;
  }
  look.highest = highest;
  if (!ground_.m_root) return std::nullopt;
  double ex = std::abs(c) * hx + std::abs(s) * hz, ez = std::abs(s) * hx + std::abs(c) * hz;
  btVector3 low(btScalar(at.x - ex), btScalar(highest - kGroundDepth), btScalar(at.z - ez));
  btVector3 high(btScalar(at.x + ex), btScalar(highest), btScalar(at.z + ez));
  ground_.collideTVNoStackAlloc(ground_.m_root, btDbvtVolume::FromMM(low, high), queryStack_, look);
  return look.best;
}

void BulletPhysics::Settle(BodySlot& b, const Vec3& at, double heading) {
  double bottom = at.y - b.half.y;
  std::optional<double> ground = GroundUnder(b, at, heading, bottom + kStepHeight);
  b.settled = true;
  b.climbRate = 0;
  b.grounded = ground && bottom - *ground <= kWheelReach;
  // Sunk a little into it, it stands on it from the next step.
  if (b.grounded) b.groundHeight = *ground + std::min(0.0, bottom - *ground);
}

void BulletPhysics::FollowGround(BodySlot& b, Vec3& at, double heading, double travelled,
                                 double dt) {
  // at: where the step left the car along the ground, at the height it stood; its rigid body's
  // vertical speed is the world's own.
  Rigidbody& rb = *b.rb;
  double y = at.y, rise = rb.velocity.y;
  double bottom = y - b.half.y;
  std::optional<double> ground = GroundUnder(b, at, heading, bottom + kStepHeight + travelled);
  if (b.grounded) {
    if (ground) {
      // It follows the ground's rise or fall, keeping its height above it (on flat ground, its
      // height to the bit).
      double lift = *ground - b.groundHeight;
      if (lift >= -(kStepHeight + 0.5 * travelled)) {
        b.climbRate = lift / dt;
        b.groundHeight = *ground;
        if (lift != 0) at.y = y + lift;
        rb.velocity.y = 0;
        return;
      }
    }
    // The ground falls away: off a ramp's top, the car flies on at the speed it climbed.
    b.grounded = false;
    rise = std::max(0.0, b.climbRate);
    b.climbRate = 0;
  }
  rise += kGravity * dt;
  y += rise * dt;
  if (ground && y - b.half.y <= *ground) {
    // Lands on its wheels.
    y = *ground + b.half.y;
    rise = 0;
    b.grounded = true;
    b.groundHeight = *ground;
  }
  at.y = y;
  rb.velocity.y = rise;
}

}  // namespace tarmac::bullet
