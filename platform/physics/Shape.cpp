/*
 * Turns shape names and half sizes into boxes, and checks an object's physics fields. A name
 * becomes a kind, ShapeBox gives the box around that kind, and TurnedExtent widens it to a
 * world-aligned box once it is rotated. PhysicsProblems gathers its findings in a list, which is
 * empty when there are none, and changes nothing on the object.
 */
#include "platform/physics/Shape.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"

namespace tarmac {

std::optional<ShapeKind> ShapeNamed(const std::string& name) {
  if (name == "box") return ShapeKind::Box;
  if (name == "sphere") return ShapeKind::Sphere;
  if (name == "capsule") return ShapeKind::Capsule;
  if (name == "cylinder") return ShapeKind::Cylinder;
  return std::nullopt;
}

// A sphere reads only x, as its radius. Capsules and cylinders take x as radius and y as half
// height, raised to at least x: {0.5, 0.2, 0.9} becomes {0.5, 0.5, 0.5}.
Vec3 ShapeBox(ShapeKind kind, const Vec3& half) {
  switch (kind) {
    case ShapeKind::Sphere:
      return {half.x, half.x, half.x};
    case ShapeKind::Capsule:
    case ShapeKind::Cylinder:
      return {half.x, std::max(half.x, half.y), half.x};
    case ShapeKind::Box:
      break;
  }
  return half;
}

// Signs are dropped because a half extent reaches equally both ways. With h {1, 0.75, 2.2}, a
// quarter turn (c 0, s 1) swaps x and z and gives {2.2, 0.75, 1}.
Vec3 HeadingExtent(double c, double s, const Vec3& h) {
  c = std::abs(c);
  s = std::abs(s);
  return {c * h.x + s * h.z, h.y, s * h.x + c * h.z};
}

Vec3 TurnedExtent(const Vec3& euler, const Vec3& h) {
  if (euler.x == 0 && euler.y == 0 && euler.z == 0) return h;
  // A heading alone (the usual turn) from one sine and cosine; the same numbers as the matrix.
  if (euler.x == 0 && euler.z == 0)
    return HeadingExtent(std::cos(Radians(euler.y)), std::sin(Radians(euler.y)), h);
  // Each row adds up how far the three turned half axes reach along one world axis, so the result
  // encloses the box at any tilt.
  const auto& m = RotationOf(euler).m;
  return {std::abs(m[0][0]) * h.x + std::abs(m[0][1]) * h.y + std::abs(m[0][2]) * h.z,
          std::abs(m[1][0]) * h.x + std::abs(m[1][1]) * h.y + std::abs(m[1][2]) * h.z,
          std::abs(m[2][0]) * h.x + std::abs(m[2][1]) * h.y + std::abs(m[2][2]) * h.z};
}

namespace {

void CheckSize(const std::string& field, const Vec3& half, std::vector<FieldProblem>& problems) {
  // NaN compares false with every number, so the tests against 0 alone would let it through.
  if (!Finite(half) || half.x <= 0 || half.y <= 0 || half.z <= 0)
    problems.push_back({field, "must be three finite numbers above 0"});
}

void CheckShape(const std::string& field, const std::string& shape,
                std::vector<FieldProblem>& problems) {
  // Rigidbody::shape() falls back to a box for an unknown name without a word, so a misspelling
  // has to be reported here.
  if (!ShapeNamed(shape))
    problems.push_back(
        {field, "unknown shape \"" + shape + "\" (box, sphere, capsule or cylinder)"});
}

}  // namespace

std::vector<FieldProblem> PhysicsProblems(const GameObject& object) {
  std::vector<FieldProblem> problems;
  if (!Finite(object.position)) problems.push_back({"position", "must be finite"});
  if (!Finite(object.rotation)) problems.push_back({"rotation", "must be finite"});
  for (const auto& c : object.components()) {
    if (auto* body = dynamic_cast<const Rigidbody*>(c.get())) {
      CheckSize("Rigidbody.halfSize", body->halfSize(), problems);
      CheckShape("Rigidbody.shape", body->shapeName(), problems);
      if (!std::isfinite(body->mass()) || body->mass() <= 0)
        problems.push_back({"Rigidbody.mass", "must be a finite number above 0"});
      // Zero is accepted here, unlike for mass.
      if (!std::isfinite(body->drag()) || body->drag() < 0)
        problems.push_back({"Rigidbody.drag", "must be a finite number, 0 or above"});
    } else if (auto* volume = dynamic_cast<const BoxVolume*>(c.get())) {
      CheckSize("BoxVolume.halfSize", volume->halfSize(), problems);
      if (!Finite(volume->center())) problems.push_back({"BoxVolume.center", "must be finite"});
    } else if (auto* geometry = dynamic_cast<const StaticCollider*>(c.get())) {
      CheckSize("StaticCollider.halfSize", geometry->halfSize(), problems);
      CheckShape("StaticCollider.shape", geometry->shapeName(), problems);
      if (!Finite(geometry->center()))
        problems.push_back({"StaticCollider.center", "must be finite"});
      if (!StaticCollider::KindNamed(geometry->kindName()))
        problems.push_back({"StaticCollider.kind", "unknown kind \"" + geometry->kindName() +
                                                       "\" (road, ramp, kerb, wall or building)"});
    }
  }
  return problems;
}

}  // namespace tarmac
