#pragma once
// The shapes a body or a piece of static geometry may take, and the checks a scene file's
// physics declarations must pass before anything reaches the physics library.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace tarmac {

class Component;
class GameObject;

// A box by its half extents; a sphere of radius halfSize.x; a capsule or cylinder standing on y,
// of radius halfSize.x and half height halfSize.y.
enum class ShapeKind { Box, Sphere, Capsule, Cylinder };
std::optional<ShapeKind> ShapeNamed(const std::string& name);

// The half extents of the box around a shape in its own frame.
Vec3 ShapeBox(ShapeKind kind, const Vec3& half);
// The half extents of the world box around a box of half extents half turned by euler degrees.
Vec3 TurnedExtent(const Vec3& euler, const Vec3& half);
// The same for a box turned by a heading alone, of that cosine and sine.
Vec3 HeadingExtent(double c, double s, const Vec3& half);

inline bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct FieldProblem {
  std::string field;  // "position", "Rigidbody.halfSize"
  std::string what;
};
// What is wrong with the object's transform and physics components, for the scene loader (empty
// when nothing is).
std::vector<FieldProblem> PhysicsProblems(const GameObject& object);

}  // namespace tarmac
