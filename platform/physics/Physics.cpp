#include "platform/physics/Physics.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/BodyHook.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"

namespace tarmac {

namespace {

// Two contacts of one pair this close in time are one touch: a car scraping along a barrier
// parts from it for a step now and then.
constexpr double kSameContactSeconds = 0.1;
// A contact point counts as a touch up to this gap, metres.
constexpr btScalar kTouchGap = 0.01f;
// Slower than this, m/s, a body with nothing driving it has come to rest and sleeps.
constexpr double kRestSpeed = 0.01;
constexpr btScalar kGravity = -9.81f;
// A volume nearer a body than this, metres, or under one, is looked at every step for a move; a
// farther one every kColdSteps steps (in which a body covers at most a few metres).
constexpr double kNearMetres = 60.0;
constexpr std::int64_t kColdSteps = 16;
// Near and far are sorted again every kSortSteps steps (0.64 s, in which even a car at 200 km/h
// covers less than kNearMetres) once a body has moved more than kResortMetres since.
constexpr std::int64_t kSortSteps = 32;
constexpr double kResortMetres = 1.0;
// Metres per second of change along the ground below which a body is taken not to have been
// pushed (a road's contact leaves a trace of single-precision rounding).
constexpr btScalar kVelocityNoise = 1e-4f;
// Radians per second of spin below which a body is taken not to have been turned by a contact.
constexpr btScalar kSpinNoise = 1e-3f;
// Metres by which Bullet may place a body off its own motion before that counts as a push out of
// an overlap (single precision rounds a position a few kilometres out to a few tenths of a mm).
constexpr btScalar kPlaceNoise = 1e-3f;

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
// A car's box in the physics world reaches this much higher and lower than its own, and a kerb's
// or building's this much (they stand on the ground and nothing drives over them): however deep a
// car runs into either, or into another car, the least way out is across, never up or down, so a
// contact pushes it back onto the road rather than through a low kerb, and cars placed into each
// other part sideways.
constexpr double kCarShapeReach = 0.5;
constexpr double kSolidReach = 20.0;
// A car faster than this share of its narrowest half width per step is swept from one step to the
// next (continuous collision detection) by a sphere of this share of it: nothing it meets can get
// past its centre within a step, so a contact always pushes it back the way it came.
constexpr double kSweptShare = 0.5;
constexpr double kSweepRadiusShare = 0.9;
// A car that a contact slows by more than this, m/s, has crashed: it bounces back by this share of
// what it lost, and turns this share of the way toward where it then goes.
constexpr double kCrashSpeed = 12.0;
constexpr double kBounce = 0.2;
constexpr double kCrashTurnShare = 0.3;

// Collision groups: kinematic bodies touch other bodies and solid obstacles, not roads; cars touch
// no road or ramp either (they stand on them by a look at the ground).
enum Group : int {
  kDynamicGroup = 1 << 0,
  kKinematicGroup = 1 << 1,
  kSolidGroup = 1 << 2,
  kSurfaceGroup = 1 << 3,
  kCarGroup = 1 << 4,
};
constexpr int kBodyGroups = kDynamicGroup | kKinematicGroup | kCarGroup;
// What a collision object stands for, in its user index.
enum Role : int { kBodyRole = 1, kSolidRole = 2, kSurfaceRole = 3 };

btVector3 ToBt(const Vec3& v) {
  return {btScalar(v.x), btScalar(v.y), btScalar(v.z)};
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

btMatrix3x3 ToBt(const Mat3& r) {
  const auto& m = r.m;
  return btMatrix3x3(btScalar(m[0][0]), btScalar(m[0][1]), btScalar(m[0][2]), btScalar(m[1][0]),
                     btScalar(m[1][1]), btScalar(m[1][2]), btScalar(m[2][0]), btScalar(m[2][1]),
                     btScalar(m[2][2]));
}

// Euler angles in degrees of a Bullet basis.
Vec3 EulerOfBasis(const btMatrix3x3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = b[i][j];
  return EulerOf(r);
}

bool HeadingOnly(const Vec3& euler) {
  return euler.x == 0 && euler.z == 0;
}

btTransform TransformOf(const Vec3& position, const Vec3& euler) {
  return btTransform(ToBt(RotationOf(euler)), ToBt(position));
}

// Places a body where it stands now, with no motion between (a teleport moves nothing on its way).
void SetTransform(btRigidBody& body, const Vec3& position, const btMatrix3x3& basis) {
  btTransform t(basis, ToBt(position));
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
}

std::unique_ptr<btCollisionShape> MakeShape(ShapeKind kind, const Vec3& half) {
  switch (kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(btScalar(half.x));
    case ShapeKind::Capsule: {
      double cylinder = std::max(0.0, 2 * (half.y - half.x));
      return std::make_unique<btCapsuleShape>(btScalar(half.x), btScalar(cylinder));
    }
    case ShapeKind::Cylinder:
      return std::make_unique<btCylinderShape>(ToBt(Vec3{half.x, half.y, half.x}));
    case ShapeKind::Box:
      break;
  }
  return std::make_unique<btBoxShape>(ToBt(half));
}

bool Overlap(const Vec3& a, const Vec3& ha, const Vec3& b, const Vec3& hb) {
  return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y &&
         std::abs(a.z - b.z) <= ha.z + hb.z;
}

// Bit for bit: cheaper than comparing as numbers, and stricter (a -0 for a 0 counts as a move,
// which only costs a recomputation).
bool SameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

btDbvtVolume BoxAround(const Vec3& centre, const Vec3& half) {
  // A little larger than the box, so that rounding to single precision never loses a touch; the
  // exact test follows in double precision.
  Vec3 pad = half + Vec3{0.01, 0.01, 0.01};
  return btDbvtVolume::FromCE(ToBt(centre), ToBt(pad));
}

struct Pair {
  std::uint32_t body;
  std::uint32_t other;
  GameObject* bodyObject;
  GameObject* otherObject;
  friend bool operator==(const Pair& a, const Pair& b) {
    return a.body == b.body && a.other == b.other;
  }
  friend bool operator<(const Pair& a, const Pair& b) {
    return a.body != b.body ? a.body < b.body : a.other < b.other;
  }
};

Pair MakePair(GameObject& body, GameObject& other) {
  return {body.id(), other.id(), &body, &other};
}

// The local transforms an object's world place is made of, from its own object up to the root, so
// that a step can tell it has not moved without computing where it is.
class Chain {
 public:
  void Take(const GameObject& object) {
    depth_ = 0;
    for (const GameObject* o = &object; o; o = o->parent()) {
      if (depth_ == kMaxDepth) {
        deep_ = true;
        return;
      }
      links_[depth_++] = {o, o->position, o->rotation};
    }
    deep_ = false;
  }
  bool Unchanged() const {
    if (deep_) return false;
    for (int i = 0; i < depth_; ++i)
      if (!(links_[i].object->position == links_[i].position) ||
          !(links_[i].object->rotation == links_[i].rotation))
        return false;
    return true;
  }

 private:
  static constexpr int kMaxDepth = 8;
  struct Link {
    const GameObject* object;
    Vec3 position, rotation;
  };
  std::array<Link, kMaxDepth> links_;
  int depth_ = 0;
  bool deep_ = false;
};

struct BodySlot;

// A Bullet body that knows its slot, so that a contact finds the body it involves at once.
struct SlotBody : btRigidBody {
  SlotBody(const btRigidBodyConstructionInfo& info, BodySlot* owner)
      : btRigidBody(info), slot(owner) {}
  BodySlot* slot;
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  BodyHook* hook = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<SlotBody> bt;
  btMatrix3x3 basis;
  bool kinematic = false;
  bool awake = true;
  bool grounded = false;
  // A car's stand on the ground: whether it was taken where the car now is, and how fast the
  // ground rose under it in the last step (it leaves a ramp's top at that speed).
  double groundHeight = 0;  // the ground's top under it when it last stood
  bool settled = false;
  double climbRate = 0;
  Vec3 half;  // of the box around its shape, its own frame
  // The turn Bullet's basis was last built for (an unturned body keeps it), and the cosine and
  // sine of a heading, kept for the ground look and the trigger box of the same heading.
  Vec3 basisFor;
  bool basisValid = false;
  double trigFor = 0, cosine = 1, sine = 0;
  // What the world last saw or set, to tell a script's move from the world's own; the chain
  // tells it without computing the world transform.
  Vec3 position, rotation, velocity;
  Chain chain;
  Vec3 sortedAt;  // where it stood when near and far volumes were last sorted
  btVector3 setVelocity{0, 0, 0}, setSpin{0, 0, 0};
  bool stepped = false;
  // A contact moved or turned it in the last step: it may still overlap what it met, so it stays
  // awake until the world has pushed them apart.
  bool pushed = false;
  // This body's trigger overlaps, sorted; kept while neither it nor any volume moves.
  std::vector<Pair> overlaps;
  Vec3 overlapsAt, overlapsTurn;
  bool overlapsValid = false;
};

// An object on the way from an attached volume up to the root, shared by every volume under it,
// so that a step looks at each such object once to tell that no volume has moved.
struct Node {
  const GameObject* object = nullptr;
  Vec3 position, rotation;
  int users = 0;
  bool changed = false;
  bool hot = true;
};

struct VolumeSlot {
  BoxVolume* volume = nullptr;
  GameObject* object = nullptr;
  static constexpr int kMaxDepth = 8;
  std::array<Node*, kMaxDepth> chain{};
  int depth = 0;
  bool deep = false;  // deeper than kMaxDepth: looked at every step
  Vec3 centre, half;
  btDbvtNode* leaf = nullptr;               // a trigger, in the trigger tree
  std::unique_ptr<btCollisionShape> shape;  // a solid obstacle, in the world
  std::unique_ptr<btCollisionObject> obstacle;
};

struct StaticSlot {
  StaticCollider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  // A road or ramp, in the tree of ground the cars stand on: its box's centre, turn and half
  // extents.
  btDbvtNode* leaf = nullptr;
  Vec3 centre, half;
  Mat3 turn;
  bool inWorld = false;  // in Bullet's world (a road or ramp only while a body other than a car is)
};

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

struct Contact {
  Pair pair;
  std::int64_t lastStep;
};

class BulletPhysics final : public PhysicsWorld {
 public:
  BulletPhysics()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity({0, 0, 0});
    // Penetration is mended by moving the bodies apart, never by giving them speed: a car pressed
    // against a barrier stands still rather than bouncing off it step after step.
    world_.getSolverInfo().m_splitImpulse = 1;
    world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // Only moving objects need their bounds refreshed each step.
    world_.setForceUpdateAllAabbs(false);
  }
  ~BulletPhysics() override { Reset(); }

  void Step(Scene& scene, double dt, std::vector<PhysicsReport>& reports) override;
  void Reset() override;
  void Forget(const PhysicsReport& report) override;
  void Attach(Rigidbody& body) override;
  void Detach(Rigidbody& body) override;
  void Attach(BoxVolume& volume) override;
  void Detach(BoxVolume& volume) override;
  void Attach(StaticCollider& collider) override;
  void Detach(StaticCollider& collider) override;
  bool SolidAt(const Vec3& centre, const Vec3& half) const override;

 private:
  // Whether the world is flat as its bodies were last configured (taken once a step, as it is
  // asked several times per body).
  bool flat() const { return flat_; }
  bool FlatNow() const { return gravity_ ? !*gravity_ : surfaces_ == 0; }
  void Configure(BodySlot& b);
  void MoveVolumes();
  bool Changed(Node& n);
  void SortNodes();
  bool BodiesMovedSinceSort() const;
  void TakeChain(VolumeSlot& v);
  void ReleaseChain(VolumeSlot& v);
  bool PrepareBody(BodySlot& b, double dt);
  void FinishBody(BodySlot& b, double dt);
  void CollectContacts();
  void Settle(BodySlot& b, const Vec3& at, double heading);
  std::optional<double> GroundUnder(BodySlot& b, const Vec3& at, double heading, double highest);
  void FollowGround(BodySlot& b, Vec3& at, double heading, double travelled, double dt);
  void PlaceInBullet(BodySlot& b, const Vec3& at, const Vec3& turn);
  static void Trig(BodySlot& b, double heading);
  static void Crash(BodySlot& b, Vec3& turn);
  void AddToWorld(StaticSlot& s);
  void KeepSurfacesFor(bool looseBodies);
  bool PlacedApart(const BodySlot& b, double dt) const;
  void CollectOverlaps(BodySlot& b);
  void Report(std::vector<PhysicsReport>& reports);
  void HoldContactsOfHiddenBodies();
  void RestoreHeldContacts(std::uint32_t id);
  void DropPairsOf(std::uint32_t id);
  void Detached(const GameObject& object);
  void Attached(const GameObject& object);

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btDbvt triggers_;
  btDbvt ground_;  // the roads and ramps
  btNodeStack queryStack_;
  std::optional<bool> gravity_;   // the scene's setting, unset: gravity where there is a road
  const Scene* scene_ = nullptr;  // the scene gravity_ was taken from

  std::vector<std::unique_ptr<BodySlot>> bodies_;
  std::vector<std::unique_ptr<VolumeSlot>> volumes_;
  std::vector<std::unique_ptr<StaticSlot>> statics_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> hotNodes_, coldNodes_;
  std::size_t coldCursor_ = 0;
  bool nodesSorted_ = false;
  bool idle_ = false;
  int deepVolumes_ = 0;
  int surfaces_ = 0;
  bool configured_ = true;
  bool volumesChanged_ = false;
  bool surfacesInWorld_ = false;
  bool flat_ = true;
  std::int64_t step_ = 0;
  double dt_ = 0;
  std::int64_t sameContactSteps_ = 0;

  std::vector<std::uint32_t> detached_;
  // Bodies hidden since the last step, and the touches they were in when hidden: a car hidden
  // while it rests against a barrier (a pause) and shown again is still in that touch, not in a
  // new one.
  std::vector<std::uint32_t> hiddenBodies_;
  std::vector<Contact> heldContacts_;
  std::vector<Pair> overlaps_, nextOverlaps_;
  std::vector<Contact> contacts_;
  std::vector<Pair> touching_;
};

void BulletPhysics::Reset() {
  for (auto& b : bodies_) world_.removeRigidBody(b->bt.get());
  for (auto& v : volumes_) {
    if (v->obstacle) world_.removeCollisionObject(v->obstacle.get());
    if (v->leaf) triggers_.remove(v->leaf);
  }
  surfacesInWorld_ = false;
  scene_ = nullptr;
  for (auto& s : statics_) {
    if (s->inWorld) world_.removeCollisionObject(s->object.get());
    if (s->leaf) ground_.remove(s->leaf);
  }
  bodies_.clear();
  volumes_.clear();
  statics_.clear();
  nodes_.clear();
  hotNodes_.clear();
  coldNodes_.clear();
  // Room for every node on either side, so a later sort that splits them otherwise allocates
  // nothing.
  hotNodes_.reserve(nodes_.size());
  coldNodes_.reserve(nodes_.size());
  nodesSorted_ = false;
  deepVolumes_ = 0;
  surfaces_ = 0;
  overlaps_.clear();
  contacts_.clear();
  touching_.clear();
  detached_.clear();
  hiddenBodies_.clear();
  heldContacts_.clear();
}

void BulletPhysics::Forget(const PhysicsReport& report) {
  if (!report.body || !report.other) return;
  Pair pair = MakePair(*report.body, *report.other);
  if (report.kind == PhysicsReport::Kind::Collision) {
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& c) { return c.pair == pair; }),
                    contacts_.end());
    return;
  }
  auto at = std::lower_bound(overlaps_.begin(), overlaps_.end(), pair);
  if (at != overlaps_.end() && *at == pair) overlaps_.erase(at);
}

void BulletPhysics::HoldContactsOfHiddenBodies() {
  for (std::uint32_t id : hiddenBodies_) {
    // Shown again before this step: it never left its touches.
    if (std::find(detached_.begin(), detached_.end(), id) == detached_.end()) continue;
    for (const Contact& c : contacts_)
      if (c.pair.body == id || c.pair.other == id) heldContacts_.push_back(c);
  }
  hiddenBodies_.clear();
}

void BulletPhysics::RestoreHeldContacts(std::uint32_t id) {
  // Counted from now: still touching at the first step after it is shown, the touch goes on;
  // apart by then, it ends as any touch does.
  for (auto at = heldContacts_.begin(); at != heldContacts_.end();) {
    if (at->pair.body != id && at->pair.other != id) {
      ++at;
      continue;
    }
    Contact held = *at;
    held.lastStep = step_;
    at = heldContacts_.erase(at);
    auto same = std::find_if(contacts_.begin(), contacts_.end(),
                             [&](const Contact& c) { return c.pair == held.pair; });
    if (same == contacts_.end()) contacts_.push_back(held);
  }
}

void BulletPhysics::DropPairsOf(std::uint32_t id) {
  auto involves = [id](const Pair& p) { return p.body == id || p.other == id; };
  overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(), involves), overlaps_.end());
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [&](const Contact& c) { return involves(c.pair); }),
                  contacts_.end());
  for (auto& b : bodies_)
    b->overlaps.erase(std::remove_if(b->overlaps.begin(), b->overlaps.end(), involves),
                      b->overlaps.end());
}

void BulletPhysics::Detached(const GameObject& object) {
  // Its pairs go at the next step, unless it is back by then: an object hidden and shown again
  // between two steps never left anything (and is never looked at again if it was removed).
  detached_.push_back(object.id());
}

void BulletPhysics::Attached(const GameObject& object) {
  detached_.erase(std::remove(detached_.begin(), detached_.end(), object.id()), detached_.end());
}

void BulletPhysics::Configure(BodySlot& b) {
  flat_ = FlatNow();
  btRigidBody& bt = *b.bt;
  if (b.kinematic) {
    bt.setMassProps(0, {0, 0, 0});
    bt.setCollisionFlags(bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    b.shape->calculateLocalInertia(btScalar(b.rb->mass()), inertia);
    bt.setMassProps(btScalar(b.rb->mass()), inertia);
    bt.setCollisionFlags(bt.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  bt.updateInertiaTensor();
  // A flat world: bodies keep their height and turn only about y. With gravity, it holds them on
  // the ground and ramps tip them over, all but hooked bodies (cars): Bullet moves those along
  // the ground only and turns them only about y, and the world stands them on the ground itself
  // (they climb a ramp level, and never roll over).
  bt.setLinearFactor(flat_ || b.hook ? btVector3(1, 0, 1) : btVector3(1, 1, 1));
  bt.setAngularFactor(flat_ || b.hook ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
  bt.setLinearVelocity({0, 0, 0});
  bt.setAngularVelocity({0, 0, 0});
  // A body turning about one axis only has no gyroscopic torque to integrate.
  if (flat_ || b.hook) bt.setFlags(bt.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  world_.removeRigidBody(&bt);
  if (b.kinematic)
    world_.addRigidBody(&bt, kKinematicGroup, kBodyGroups | kSolidGroup);
  else if (b.hook)
    world_.addRigidBody(&bt, kCarGroup, kBodyGroups | kSolidGroup);
  else
    world_.addRigidBody(&bt, kDynamicGroup, kBodyGroups | kSolidGroup | kSurfaceGroup);
  // After adding: the world gives each body it adds its own gravity.
  bt.setGravity(flat_ || b.kinematic || b.hook ? btVector3(0, 0, 0) : btVector3(0, kGravity, 0));
  if (b.hook && !b.kinematic) {
    double narrowest = std::min(b.half.x, b.half.z);
    bt.setCcdMotionThreshold(btScalar(kSweptShare * narrowest));
    bt.setCcdSweptSphereRadius(
        btScalar(kSweepRadiusShare * std::min(narrowest, b.half.y + kCarShapeReach)));
  }
  b.settled = false;
  // The world decides who sleeps; Bullet wakes a sleeper that an awake body runs into.
  bt.forceActivationState(DISABLE_DEACTIVATION);
  b.awake = true;
}

void BulletPhysics::Attach(Rigidbody& rb) {
  auto b = std::make_unique<BodySlot>();
  b->rb = &rb;
  b->object = &rb.gameObject();
  b->hook = b->object->GetComponent<BodyHook>();
  b->half = ShapeBox(rb.shape(), rb.halfSize());
  Vec3 shapeHalf = rb.halfSize();
  if (b->hook && rb.shape() == ShapeKind::Box) shapeHalf.y += kCarShapeReach;
  b->shape = MakeShape(rb.shape(), shapeHalf);
  btRigidBody::btRigidBodyConstructionInfo info(btScalar(rb.mass()), nullptr, b->shape.get());
  // A hook's tyres grip for it and drag is the game's own, so Bullet adds neither.
  info.m_friction = b->hook ? 0.0f : 0.5f;
  info.m_restitution = 0;
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  b->bt = std::make_unique<SlotBody>(info, b.get());
  b->bt->setUserPointer(b->object);
  b->bt->setUserIndex(kBodyRole);
  b->kinematic = rb.isKinematic();
  b->position = b->object->WorldPosition();
  b->rotation = b->object->WorldRotation();
  b->chain.Take(*b->object);
  b->velocity = rb.velocity;
  b->bt->setWorldTransform(TransformOf(b->position, b->rotation));
  world_.addRigidBody(b->bt.get());
  Configure(*b);
  Attached(*b->object);
  RestoreHeldContacts(b->object->id());
  bodies_.push_back(std::move(b));
  nodesSorted_ = false;
}

void BulletPhysics::Detach(Rigidbody& rb) {
  auto at = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& b) { return b->rb == &rb; });
  if (at == bodies_.end()) return;
  world_.removeRigidBody((*at)->bt.get());
  Detached(*(*at)->object);
  hiddenBodies_.push_back((*at)->object->id());
  bodies_.erase(at);
  nodesSorted_ = false;
}

void BulletPhysics::Attach(BoxVolume& volume) {
  auto v = std::make_unique<VolumeSlot>();
  v->volume = &volume;
  v->object = &volume.gameObject();
  TakeChain(*v);
  v->centre = volume.worldCenter();
  v->half = volume.halfSize();
  if (volume.isTrigger()) {
    v->leaf = triggers_.insert(BoxAround(v->centre, v->half), v.get());
  } else {
    v->shape = std::make_unique<btBoxShape>(ToBt(v->half));
    v->obstacle = std::make_unique<btCollisionObject>();
    v->obstacle->setCollisionShape(v->shape.get());
    v->obstacle->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(v->centre)));
    v->obstacle->setUserPointer(v->object);
    v->obstacle->setUserIndex(kSolidRole);
    v->obstacle->setFriction(0.3f);
    // Asleep, so the world does not recompute its box every step; a move updates it explicitly.
    v->obstacle->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(v->obstacle.get(), kSolidGroup, kBodyGroups);
  }
  Attached(*v->object);
  volumes_.push_back(std::move(v));
  volumesChanged_ = true;
}

void BulletPhysics::Detach(BoxVolume& volume) {
  auto at =
      std::find_if(volumes_.begin(), volumes_.end(), [&](auto& v) { return v->volume == &volume; });
  if (at == volumes_.end()) return;
  if ((*at)->leaf) triggers_.remove((*at)->leaf);
  if ((*at)->obstacle) world_.removeCollisionObject((*at)->obstacle.get());
  ReleaseChain(**at);
  // Bodies resting against it must feel it gone.
  for (auto& b : bodies_) b->bt->activate(true);
  Detached(*(*at)->object);
  volumes_.erase(at);
  volumesChanged_ = true;
}

void BulletPhysics::Attach(StaticCollider& collider) {
  auto s = std::make_unique<StaticSlot>();
  s->collider = &collider;
  GameObject& o = collider.gameObject();
  bool surface = collider.isSurface();
  Vec3 shapeHalf = collider.halfSize();
  bool prism =
      collider.shape() == ShapeKind::Box && (collider.kind() == StaticCollider::Kind::Kerb ||
                                             collider.kind() == StaticCollider::Kind::Building);
  if (prism) shapeHalf.y += kSolidReach;
  s->shape = MakeShape(collider.shape(), shapeHalf);
  s->object = std::make_unique<btCollisionObject>();
  s->object->setCollisionShape(s->shape.get());
  s->centre = o.TransformPoint(collider.center());
  Vec3 turn = o.WorldRotation();
  s->object->setWorldTransform(TransformOf(s->centre, turn));
  s->object->setUserPointer(&o);
  if (surface) {
    s->turn = RotationOf(turn);
    s->half = ShapeBox(collider.shape(), collider.halfSize());
    s->leaf = ground_.insert(BoxAround(s->centre, TurnedExtent(turn, s->half)), s.get());
  }
  s->object->setUserIndex(surface ? kSurfaceRole : kSolidRole);
  // Roads give no friction: tyres grip through a body's hook (the vehicle model).
  s->object->setFriction(surface ? 0.0f : 0.3f);
  // Static geometry never moves: asleep, the world does not recompute its box every step (a
  // moving body still collides with it).
  s->object->setActivationState(ISLAND_SLEEPING);
  if (!surface || surfacesInWorld_) AddToWorld(*s);
  if (surface && surfaces_++ == 0) configured_ = false;
  if (surface)
    for (auto& b : bodies_) b->settled = false;
  Attached(o);
  statics_.push_back(std::move(s));
}

void BulletPhysics::Detach(StaticCollider& collider) {
  auto at = std::find_if(statics_.begin(), statics_.end(),
                         [&](auto& s) { return s->collider == &collider; });
  if (at == statics_.end()) return;
  if ((*at)->inWorld) world_.removeCollisionObject((*at)->object.get());
  if ((*at)->leaf) ground_.remove((*at)->leaf);
  if (collider.isSurface() && --surfaces_ == 0) configured_ = false;
  for (auto& b : bodies_) b->settled = false;
  for (auto& b : bodies_) b->bt->activate(true);
  Detached(collider.gameObject());
  statics_.erase(at);
}

void BulletPhysics::AddToWorld(StaticSlot& s) {
  bool surface = s.collider->isSurface();
  world_.addCollisionObject(s.object.get(), surface ? kSurfaceGroup : kSolidGroup,
                            surface ? kDynamicGroup : kBodyGroups);
  s.inWorld = true;
}

void BulletPhysics::KeepSurfacesFor(bool looseBodies) {
  // Only a body that is neither a car nor frozen touches roads and ramps: without one they stay
  // out of Bullet's world, and the cars' boxes (which the ground's spans) need not be checked
  // against them every step.
  if (looseBodies == surfacesInWorld_) return;
  surfacesInWorld_ = looseBodies;
  for (auto& s : statics_) {
    if (!s->collider->isSurface()) continue;
    if (looseBodies)
      AddToWorld(*s);
    else if (s->inWorld) {
      world_.removeCollisionObject(s->object.get());
      s->inWorld = false;
    }
  }
}

bool BulletPhysics::SolidAt(const Vec3& centre, const Vec3& half) const {
  struct Find : btBroadphaseAabbCallback {
    btVector3 low, high;
    bool found = false;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() != kSolidRole) return true;
      // Bullet's box around it (a kerb's or building's reaches far up and down: what walks on the
      // ground meets it all the same).
      btVector3 a, b;
      o->getCollisionShape()->getAabb(o->getWorldTransform(), a, b);
      found = TestAabbAgainstAabb2(low, high, a, b);
      return !found;
    }
  } find;
  find.low = ToBt(centre - half);
  find.high = ToBt(centre + half);
  const_cast<btDbvtBroadphase&>(broadphase_).aabbTest(find.low, find.high, find);
  return find.found;
}

void BulletPhysics::TakeChain(VolumeSlot& v) {
  v.depth = 0;
  v.deep = false;
  for (const GameObject* o = v.object; o; o = o->parent()) {
    if (v.depth == VolumeSlot::kMaxDepth) {
      v.deep = true;
      ++deepVolumes_;
      break;
    }
    auto at = std::find_if(nodes_.begin(), nodes_.end(), [&](auto& n) { return n->object == o; });
    if (at == nodes_.end()) {
      nodes_.push_back(std::make_unique<Node>());
      at = nodes_.end() - 1;
      (*at)->object = o;
      (*at)->position = o->position;
      (*at)->rotation = o->rotation;
    }
    ++(*at)->users;
    v.chain[v.depth++] = at->get();
    nodesSorted_ = false;
  }
}

void BulletPhysics::ReleaseChain(VolumeSlot& v) {
  if (v.deep) --deepVolumes_;
  for (int i = 0; i < v.depth; ++i) --v.chain[i]->users;
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [](auto& n) { return n->users == 0; }),
               nodes_.end());
  nodesSorted_ = false;
  v.depth = 0;
}

bool BulletPhysics::Changed(Node& n) {
  if (SameBits(n.object->position, n.position) && SameBits(n.object->rotation, n.rotation))
    return false;
  n.position = n.object->position;
  n.rotation = n.object->rotation;
  n.changed = true;
  return true;
}

void BulletPhysics::SortNodes() {
  // Hot: on the way up from a volume that is under a body (it moves with the body) or near one.
  for (auto& n : nodes_) n->hot = false;
  for (auto& v : volumes_) {
    bool hot = v->deep;
    for (int i = 0; i < v->depth && !hot; ++i)
      for (auto& b : bodies_) hot |= v->chain[i]->object == b->object;
    double reach = kNearMetres + std::max({v->half.x, v->half.y, v->half.z});
    for (auto& b : bodies_) {
      Vec3 d = b->position - v->centre;
      hot |= Dot(d, d) < reach * reach;
    }
    if (hot)
      for (int i = 0; i < v->depth; ++i) v->chain[i]->hot = true;
  }
  hotNodes_.clear();
  coldNodes_.clear();
  for (auto& n : nodes_) (n->hot ? hotNodes_ : coldNodes_).push_back(n.get());
  for (auto& b : bodies_) b->sortedAt = b->position;
  coldCursor_ = 0;
  nodesSorted_ = true;
}

bool BulletPhysics::BodiesMovedSinceSort() const {
  for (auto& b : bodies_) {
    Vec3 d = b->position - b->sortedAt;
    if (Dot(d, d) > kResortMetres * kResortMetres) return true;
  }
  return false;
}

void BulletPhysics::MoveVolumes() {
  // Every step the objects that carry or hold a volume near a body; those of far volumes a share
  // at a time, all of them within kColdSteps steps: a body cannot get near a far volume sooner,
  // so only a script's jump of a far volume onto a body is seen that much later.
  if (!nodesSorted_ || (step_ % kSortSteps == 0 && BodiesMovedSinceSort())) SortNodes();
  bool changed = false;
  if (idle_) {
    idle_ = false;
    for (auto& n : nodes_) changed |= Changed(*n);
  }
  for (Node* n : hotNodes_) changed |= Changed(*n);
  std::size_t share = (coldNodes_.size() + kColdSteps - 1) / kColdSteps;
  for (std::size_t i = 0; i < share && !coldNodes_.empty(); ++i) {
    changed |= Changed(*coldNodes_[coldCursor_]);
    if (++coldCursor_ == coldNodes_.size()) coldCursor_ = 0;
  }
  if (!changed && deepVolumes_ == 0) return;
  for (auto& v : volumes_) {
    bool moved = v->deep;
    for (int i = 0; i < v->depth && !moved; ++i) moved = v->chain[i]->changed;
    if (!moved) continue;
    Vec3 centre = v->volume->worldCenter();
    if (centre == v->centre || !Finite(centre)) continue;
    v->centre = centre;
    volumesChanged_ = true;
    if (v->leaf) {
      btDbvtVolume box = BoxAround(centre, v->half);
      triggers_.update(v->leaf, box);
    } else {
      v->obstacle->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(centre)));
      world_.updateSingleAabb(v->obstacle.get());
      for (auto& b : bodies_) b->bt->activate(true);
    }
  }
  for (auto& n : nodes_) n->changed = false;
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

void BulletPhysics::Crash(BodySlot& b, Vec3& turn) {
  // Bullet stops a car along the contact's normal (no friction against a car: its tyres grip for
  // it); a hard hit also throws it back a little, and turns it a share of the way toward where it
  // now goes (along a wall it met at an angle).
  Rigidbody& rb = *b.rb;
  Vec3 lost = rb.velocity - FromBt(b.setVelocity);
  lost.y = 0;
  if (lost.Length() <= kCrashSpeed) return;
  rb.velocity = rb.velocity + lost * kBounce;
  Vec3 going{rb.velocity.x, 0, rb.velocity.z};
  Vec3 ahead = ForwardOf(turn);
  if (going.Length() < kCrashSpeed * kBounce || Dot(going, ahead) <= 0) return;
  double off = std::atan2(going.x, going.z) * 180 / 3.14159265358979323846 - turn.y;
  off = std::remainder(off, 360.0);
  turn.y += kCrashTurnShare * off;
}

void BulletPhysics::Trig(BodySlot& b, double heading) {
  if (std::memcmp(&heading, &b.trigFor, sizeof heading) == 0) return;
  b.trigFor = heading;
  b.cosine = std::cos(Radians(heading));
  b.sine = std::sin(Radians(heading));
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

void BulletPhysics::CollectContacts() {
  touching_.clear();
  // A car's ground is the world's look under it (FollowGround), never a contact.
  for (auto& b : bodies_)
    if (!b->hook) b->grounded = false;
  for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    bool touches = false;
    for (int p = 0; p < m->getNumContacts() && !touches; ++p)
      touches = m->getContactPoint(p).getDistance() <= kTouchGap;
    if (!touches) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* c = m->getBody1();
    if (a->getUserIndex() != kBodyRole) std::swap(a, c);
    if (a->getUserIndex() != kBodyRole) continue;
    auto* first = static_cast<GameObject*>(a->getUserPointer());
    auto* second = static_cast<GameObject*>(c->getUserPointer());
    if (c->getUserIndex() == kSurfaceRole) {
      static_cast<const SlotBody*>(a)->slot->grounded = true;
      continue;
    }
    // Each touching pair of bodies once, from the body earlier in scene order.
    if (c->getUserIndex() == kBodyRole && second->id() < first->id()) std::swap(first, second);
    touching_.push_back(MakePair(*first, *second));
  }
  std::sort(touching_.begin(), touching_.end());
  touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

void BulletPhysics::CollectOverlaps(BodySlot& b) {
  // b.position and b.rotation are where the body stands after this step (a kinematic or sleeping
  // one where PrepareBody found it).
  if (b.overlapsValid && !volumesChanged_ && b.position == b.overlapsAt &&
      b.rotation == b.overlapsTurn)
    return;
  b.overlaps.clear();
  b.overlapsAt = b.position;
  b.overlapsTurn = b.rotation;
  b.overlapsValid = true;
  Vec3 half;
  if (HeadingOnly(b.rotation)) {
    Trig(b, b.rotation.y);
    half = HeadingExtent(b.cosine, b.sine, b.half);
  } else {
    half = b.rb->WorldExtent(b.rotation);
  }
  struct Collect : btDbvt::ICollide {
    BodySlot* body;
    Vec3 centre, half;
    void Process(const btDbvtNode* leaf) override {
      auto* v = static_cast<VolumeSlot*>(leaf->data);
      if (!Overlap(centre, half, v->centre, v->half)) return;
      // A volume on the body's own object or under it (a car's door volume) is part of it.
      for (const GameObject* o = v->object; o; o = o->parent())
        if (o == body->object) return;
      body->overlaps.push_back(MakePair(*body->object, *v->object));
    }
  } collect;
  collect.body = &b;
  collect.centre = b.position;
  collect.half = half;
  if (triggers_.m_root)
    triggers_.collideTVNoStackAlloc(triggers_.m_root, BoxAround(b.position, half), queryStack_,
                                    collect);
  std::sort(b.overlaps.begin(), b.overlaps.end());
}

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

void BulletPhysics::Report(std::vector<PhysicsReport>& reports) {
  auto has = [](const std::vector<Pair>& list, const Pair& p) {
    return std::binary_search(list.begin(), list.end(), p);
  };
  // Every pair here is between attached objects: a detached one took its pairs with it, so a
  // volume hidden or removed while overlapped reports no leave.
  for (const Pair& p : overlaps_)
    if (!has(nextOverlaps_, p))
      reports.push_back({PhysicsReport::Kind::Exit, p.bodyObject, p.otherObject});
  for (const Pair& p : nextOverlaps_)
    if (!has(overlaps_, p))
      reports.push_back({PhysicsReport::Kind::Enter, p.bodyObject, p.otherObject});
  for (const Pair& p : nextOverlaps_)
    if (has(overlaps_, p))
      reports.push_back({PhysicsReport::Kind::Stay, p.bodyObject, p.otherObject});

  // A touch is one contact from its first step until the pair has been apart for longer than
  // kSameContactSeconds.
  const std::int64_t sameContactSteps = sameContactSteps_;
  for (const Pair& p : touching_) {
    auto at = std::find_if(contacts_.begin(), contacts_.end(),
                           [&](const Contact& c) { return c.pair == p; });
    if (at != contacts_.end() && step_ - at->lastStep <= sameContactSteps) {
      at->lastStep = step_;
      continue;
    }
    if (at != contacts_.end())
      at->lastStep = step_;
    else
      contacts_.push_back({p, step_});
    reports.push_back({PhysicsReport::Kind::Collision, p.bodyObject, p.otherObject});
  }
  contacts_.erase(
      std::remove_if(contacts_.begin(), contacts_.end(),
                     [&](const Contact& c) { return step_ - c.lastStep > sameContactSteps; }),
      contacts_.end());
}

}  // namespace

std::unique_ptr<PhysicsWorld> MakeBulletPhysics() {
  return std::make_unique<BulletPhysics>();
}

}  // namespace tarmac
