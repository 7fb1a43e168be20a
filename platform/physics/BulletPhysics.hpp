#pragma once
// The physics world on Bullet: one class whose parts stand in a file each, named after what it
// holds (BulletAttach.cpp, BulletGround.cpp, BulletVolumes.cpp, BulletContacts.cpp; the step's
// order and each body's part in it in BulletPhysics.cpp). Nothing outside platform/physics
// includes this.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/physics/BulletSlots.hpp"
#include "platform/physics/Physics.hpp"

namespace tarmac {

class Scene;

namespace bullet {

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

inline void BulletPhysics::Trig(BodySlot& b, double heading) {
  if (std::memcmp(&heading, &b.trigFor, sizeof heading) == 0) return;
  b.trigFor = heading;
  b.cosine = std::cos(Radians(heading));
  b.sine = std::sin(Radians(heading));
}

}  // namespace bullet

}  // namespace tarmac
