// The order of a step, and a body before Bullet steps (what scripts did, its hook or drag) and
// after (its own motion or Bullet's result).
#include "platform/physics/BulletPhysics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/BodyHook.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

namespace bullet {

namespace {

// Slower than this, m/s, a body with nothing driving it has come to rest and sleeps.
constexpr double kRestSpeed = 0.01;
// Metres per second of change along the ground below which a body is taken not to have been
// pushed (a road's contact leaves a trace of single-precision rounding).
constexpr btScalar kVelocityNoise = 1e-4f;
// Radians per second of spin below which a body is taken not to have been turned by a contact.
constexpr btScalar kSpinNoise = 1e-3f;
// Metres by which Bullet may place a body off its own motion before that counts as a push out of
// an overlap (single precision rounds a position a few kilometres out to a few tenths of a mm).
constexpr btScalar kPlaceNoise = 1e-3f;

// Euler angles in degrees of a Bullet basis.
Vec3 EulerOfBasis(const btMatrix3x3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = b[i][j];
  return EulerOf(r);
}

// Places a body where it stands now, with no motion between (a teleport moves nothing on its way).
void SetTransform(btRigidBody& body, const Vec3& position, const btMatrix3x3& basis) {
  btTransform t(basis, ToBt(position));
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
}

}  // namespace

void BulletPhysics::Step(Scene& scene, double dt, std::vector<PhysicsReport>& reports) {
  ++step_;
  // No body, nothing to report: a menu's world does nothing.
  if (bodies_.empty() && detached_.empty() && overlaps_.empty() && contacts_.empty()) {
    idle_ = true;  // volumes went unwatched: the next step looks at all of them
    return;
  }
  // A scene's setting is fixed when it loads: looked at again only in a new scene.
  if (&scene != scene_) {
    scene_ = &scene;
    if (scene.gravity() != gravity_) {
      gravity_ = scene.gravity();
      configured_ = false;
    }
  }
  if (dt != dt_) {
    dt_ = dt;
    sameContactSteps_ = std::int64_t(std::llround(kSameContactSeconds / dt));
  }
  if (!configured_) {
    configured_ = true;
    flat_ = FlatNow();
    for (auto& b : bodies_) Configure(*b);
  }
  HoldContactsOfHiddenBodies();
  for (std::uint32_t id : detached_) DropPairsOf(id);
  detached_.clear();
  bool needed = false, looseBodies = false;
  for (auto& b : bodies_) {
    needed |= PrepareBody(*b, dt);
    looseBodies |= !b->hook && !b->kinematic;
  }
  if (needed) {
    KeepSurfacesFor(looseBodies);
    world_.stepSimulation(btScalar(dt), 0);
    for (auto& b : bodies_) FinishBody(*b, dt);
    CollectContacts();
  }
  // A world that did not step keeps last step's touches: nothing moved. Volumes are placed after
  // the bodies moved, so that a body's own (a car's door volume) has followed it before triggers
  // are tested; a solid one a script moved stops bodies from the next step on.
  MoveVolumes();

  nextOverlaps_.clear();
  for (auto& b : bodies_) {
    CollectOverlaps(*b);
    nextOverlaps_.insert(nextOverlaps_.end(), b->overlaps.begin(), b->overlaps.end());
  }
  volumesChanged_ = false;
  // Each body's list is sorted already; one body (the usual case) needs no more.
  if (!std::is_sorted(nextOverlaps_.begin(), nextOverlaps_.end()))
    std::sort(nextOverlaps_.begin(), nextOverlaps_.end());
  Report(reports);
  std::swap(overlaps_, nextOverlaps_);
}

// Before the world steps: takes what scripts did to the body, runs the body's hook or its drag,
// and hands the body to Bullet. Returns whether the body needs the world to step.
bool BulletPhysics::PrepareBody(BodySlot& b, double dt) {
  GameObject& o = *b.object;
  Rigidbody& rb = *b.rb;
  b.stepped = false;
  Vec3 at = b.position, turn = b.rotation;
  if (!b.chain.Unchanged()) {
    at = o.WorldPosition();
    turn = o.WorldRotation();
  }
  if (!Finite(at) || !Finite(turn)) {
    rb.Warn("position or rotation of " + o.TraceName() + " refused: not finite");
    o.SetWorldPosition(b.position);
    o.SetWorldRotation(b.rotation);
    b.chain.Take(o);
    at = b.position;
    turn = b.rotation;
  }
  if (!Finite(rb.velocity)) {
    rb.Warn("velocity of " + o.TraceName() + " refused: not finite");
    rb.velocity = b.velocity;
  }
  if (rb.isKinematic() != b.kinematic) {
    b.kinematic = rb.isKinematic();
    Configure(b);
  }
  if (b.kinematic) {
    // Frozen: physics moves it not, but a script may, and Bullet must see it where it stands.
    if (at == b.position && turn == b.rotation) return false;
    b.position = at;
    b.rotation = turn;
    b.chain.Take(o);
    PlaceInBullet(b, at, turn);
    world_.updateSingleAabb(b.bt.get());
    return true;
  }
  // A velocity other than the one the world last gave it was set by a script: it wakes the body.
  bool given = false;
  // A car a script placed, or one not yet stood on this world's ground, finds its ground first.
  const bool placed = !(at == b.position);
  if (b.hook && (placed || !b.settled) && !flat()) Settle(b, at, turn.y);
  if (b.hook) {
    b.hook->BeforeStep(rb, dt, flat() || b.grounded);
    if (!b.chain.Unchanged()) turn = o.WorldRotation();
  } else {
    given = !(rb.velocity == b.velocity);
    rb.velocity = rb.velocity * std::clamp(1.0 - rb.drag() * dt, 0.0, 1.0);
  }
  bool moved = placed || !(turn == b.rotation);
  bool driven = (b.hook && b.hook->WantsToMove()) || given;
  if (!moved && !driven && !b.bt->isActive()) {
    // Asleep, and nothing has touched it: it costs nothing.
    rb.velocity = {};
    b.velocity = {};
    return false;
  }
  Vec3 v = rb.velocity;
  if (flat()) v.y = 0;
  if (!moved && !driven && !b.pushed && v.Length() < kRestSpeed) {
    rb.velocity = {};
    b.velocity = {};
    if (flat() || b.grounded) {
      b.bt->setLinearVelocity({0, 0, 0});
      b.bt->setAngularVelocity({0, 0, 0});
      b.bt->forceActivationState(ISLAND_SLEEPING);
      return false;
    }
  }
  b.bt->forceActivationState(DISABLE_DEACTIVATION);
  b.position = at;
  b.rotation = turn;
  b.chain.Take(o);
  PlaceInBullet(b, at, turn);
  b.setVelocity = ToBt(rb.velocity);
  b.bt->setLinearVelocity(b.setVelocity);
  // The hook owns the heading; pitch and roll (on ramps) stay Bullet's.
  btVector3 spin = b.bt->getAngularVelocity();
  if (b.hook) spin.setY(0);
  b.setSpin = spin;
  b.bt->setAngularVelocity(spin);
  b.stepped = true;
  return true;
}

// After the world stepped: a body that nothing pushed moves by its own velocity in double
// precision (so a held speed stays exact and the timings of a world without obstacles stand);
// one that hit something takes Bullet's result.
void BulletPhysics::FinishBody(BodySlot& b, double dt) {
  GameObject& o = *b.object;
  Rigidbody& rb = *b.rb;
  const btRigidBody& bt = *b.bt;
  if (b.kinematic) return;
  if (!b.stepped && !bt.isActive()) return;
  btVector3 v = bt.getLinearVelocity();
  // Resting on a road, a body gets a trace of sideways speed, pitch or roll from its contacts each
  // step; only a real push or turn counts, or a sweep that stopped it short of what it would hit.
  btVector3 change = v - b.setVelocity;
  change.setY(0);
  bool pushed = !b.stepped || change.length2() > kVelocityNoise * kVelocityNoise ||
                (bt.getAngularVelocity() - b.setSpin).length2() > kSpinNoise * kSpinNoise ||
                bt.getHitFraction() < 1 || PlacedApart(b, dt);
  b.pushed = pushed && b.stepped;
  const bool standing = b.hook && !flat();  // stood on the ground by the world, not by Bullet
  const double rise = rb.velocity.y;
  Vec3 at = b.position, turn = b.rotation;
  if (!pushed) {
    at.x += rb.velocity.x * dt;
    at.z += rb.velocity.z * dt;
    if (flat()) {
      at.y += rb.velocity.y * dt;
    } else if (!standing) {
      at.y = bt.getWorldTransform().getOrigin().y();
      rb.velocity.y = v.y();
    }
  } else {
    at = FromBt(bt.getWorldTransform().getOrigin());
    Vec3 turned = EulerOfBasis(bt.getWorldTransform().getBasis());
    if (flat() || b.hook)
      turn.y = turned.y;
    else
      turn = turned;
    rb.velocity = FromBt(v);
    if (flat()) rb.velocity.y = 0;
    if (b.hook && b.stepped) Crash(b, turn);
    o.SetWorldRotation(turn);
  }
  if (standing) {
    at.y = b.position.y;
    rb.velocity.y = rise;
    double dx = at.x - b.position.x, dz = at.z - b.position.z;
    FollowGround(b, at, turn.y, std::sqrt(dx * dx + dz * dz), dt);
  }
  o.SetWorldPosition(at);
  b.position = at;
  b.rotation = turn;
  b.chain.Take(o);
  b.velocity = rb.velocity;
}

bool BulletPhysics::PlacedApart(const BodySlot& b, double dt) const {
  // Split impulse mends an overlap by moving the body, not by changing its velocity.
  btVector3 expected = ToBt(b.position) + b.setVelocity * btScalar(dt);
  btVector3 off = b.bt->getWorldTransform().getOrigin() - expected;
  off.setY(0);
  return off.length2() > kPlaceNoise * kPlaceNoise;
}

void BulletPhysics::PlaceInBullet(BodySlot& b, const Vec3& at, const Vec3& turn) {
  if (!b.basisValid || !SameBits(turn, b.basisFor)) {
    b.basisFor = turn;
    b.basisValid = true;
    if (HeadingOnly(turn)) {
      // Upright (cars always are): one sine and cosine instead of three and two products.
      Trig(b, turn.y);
      auto c = btScalar(b.cosine), s = btScalar(b.sine);
      b.basis = btMatrix3x3(c, 0, s, 0, 1, 0, -s, 0, c);
    } else {
      b.basis = ToBt(RotationOf(turn));
    }
  }
  SetTransform(*b.bt, at, b.basis);
}

}  // namespace bullet

std::unique_ptr<PhysicsWorld> MakeBulletPhysics() {
  return std::make_unique<bullet::BulletPhysics>();
}

}  // namespace tarmac
