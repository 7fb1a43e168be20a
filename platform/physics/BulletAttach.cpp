// What takes part in the world: attaching and detaching, each body's set-up in Bullet, and the
// question what walks by script asks (SolidAt).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BodyHook.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/BulletPhysics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"

namespace tarmac::bullet {

namespace {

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

btTransform TransformOf(const Vec3& position, const Vec3& euler) {
  return btTransform(ToBt(RotationOf(euler)), ToBt(position));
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

}  // namespace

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

}  // namespace tarmac::bullet
