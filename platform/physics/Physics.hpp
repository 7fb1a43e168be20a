#pragma once
// The physics layer behind an interface, so that the game never sees the physics library.
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"

namespace tarmac {

class Scene;
class GameObject;
class Rigidbody;
class BoxVolume;
class StaticCollider;

struct PhysicsReport {
  enum class Kind { Enter, Stay, Exit, Collision };
  Kind kind;
  GameObject* body;   // the moving body
  GameObject* other;  // the volume it overlaps, or what it touched
};

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  // Advances every awake body by dt seconds and appends this step's reports, in delivery order:
  // leaves, enters, stays, then collisions.
  virtual void Step(Scene& scene, double dt, std::vector<PhysicsReport>& reports) = 0;
  // Forgets every overlap, contact and registration (the scene is being replaced).
  virtual void Reset() = 0;
  // Forgets the overlap or contact an Enter or Collision report announced, so that it is reported
  // afresh by the first step that finds it again (the report was not delivered).
  virtual void Forget(const PhysicsReport& report) = 0;
  // Only what is attached takes part: components attach when they become active and enabled and
  // detach when they stop being so, so that hidden content costs nothing per step. Detaching drops
  // the pair's overlaps and contacts without a report.
  virtual void Attach(Rigidbody& body) = 0;
  virtual void Detach(Rigidbody& body) = 0;
  virtual void Attach(BoxVolume& volume) = 0;
  virtual void Detach(BoxVolume& volume) = 0;
  virtual void Attach(StaticCollider& collider) = 0;
  virtual void Detach(StaticCollider& collider) = 0;
  // Whether a world-aligned box of those half extents at centre would overlap a kerb, wall,
  // building or solid volume (what walks by script, not by physics, asks before each step).
  virtual bool SolidAt(const Vec3& centre, const Vec3& half) const = 0;
};

// The world on the Bullet physics library (see docs/engine.md, Physics).
std::unique_ptr<PhysicsWorld> MakeBulletPhysics();

}  // namespace tarmac
