#pragma once
// The physics layer behind an interface, so that a full physics library can replace it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"

namespace tarmac {

class Scene;
class GameObject;

struct PhysicsReport {
  enum class Kind { Enter, Stay, Exit, Collision };
  Kind kind;
  GameObject* body;   // the moving body
  GameObject* other;  // the volume it overlaps, or what it touched
};

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  // Advances every body by dt seconds and appends this step's reports, in delivery order.
  virtual void Step(Scene& scene, double dt, std::vector<PhysicsReport>& reports) = 0;
  // Forgets every overlap and contact (the scene is being replaced).
  virtual void Reset() = 0;
  // Forgets the overlap or contact an Enter or Collision report announced, so that it is reported
  // afresh by the first step that finds it again (the report was not delivered).
  virtual void Forget(const PhysicsReport& report) = 0;
};

// Axis-aligned boxes, no collision response: bodies move by their velocity; triggers report
// enter, stay and leave; solid contacts report once when they begin.
class SimplePhysics final : public PhysicsWorld {
 public:
  void Step(Scene& scene, double dt, std::vector<PhysicsReport>& reports) override;
  void Reset() override;
  void Forget(const PhysicsReport& report) override;

 private:
  struct Pair {
    std::uint32_t body;
    std::uint32_t other;
    friend bool operator==(const Pair&, const Pair&) = default;
    friend bool operator<(const Pair& a, const Pair& b) {
      return a.body != b.body ? a.body < b.body : a.other < b.other;
    }
  };
  std::vector<Pair> overlaps_, nextOverlaps_;
  std::vector<Pair> contacts_, nextContacts_;
  std::vector<Vec3> centres_;  // of the step's volumes, each computed once
};

}  // namespace tarmac
