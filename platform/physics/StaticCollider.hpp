#pragma once
// Static geometry: a road or ramp to drive on, or a kerb, wall or building to run into, or a
// pavement: a slab drawn as a street and never collided with (what streets were in scenes written
// before a scene could have gravity without its cars touching the road). It never moves; its shape turns
// with its object's rotation (a ramp is a box pitched about x).
#include <optional>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/physics/Shape.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class StaticCollider : public Component {
 public:
  enum class Kind { Road, Ramp, Kerb, Wall, Building, Pavement };
  static std::optional<Kind> KindNamed(const std::string& name);

  static void Describe(Schema<StaticCollider>& s);
  void OnEnable() override;
  void OnDisable() override;

  const std::string& kindName() const { return kind_; }
  Kind kind() const { return KindNamed(kind_).value_or(Kind::Wall); }
  // Roads and ramps are driven on: touching them is no collision to report, and a scene that has
  // one and says nothing of gravity is a world with gravity.
  bool isSurface() const { return kind() == Kind::Road || kind() == Kind::Ramp; }
  const std::string& shapeName() const { return shape_; }
  ShapeKind shape() const { return ShapeNamed(shape_).value_or(ShapeKind::Box); }
  const Vec3& halfSize() const { return size_; }
  // Offset of the shape's centre from the object's position, turned with the object.
  const Vec3& center() const { return center_; }

 private:
  std::string kind_ = "wall";
  std::string shape_ = "box";
  Vec3 size_{1.0, 1.0, 1.0};
  Vec3 center_;
};

}  // namespace tarmac
