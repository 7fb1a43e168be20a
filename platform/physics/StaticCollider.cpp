#include "platform/physics/StaticCollider.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace tarmac {

std::optional<StaticCollider::Kind> StaticCollider::KindNamed(const std::string& name) {
  if (name == "road") return Kind::Road;
  if (name == "ramp") return Kind::Ramp;
  if (name == "kerb") return Kind::Kerb;
  if (name == "wall") return Kind::Wall;
  if (name == "building") return Kind::Building;
  if (name == "pavement") return Kind::Pavement;
  return std::nullopt;
}

void StaticCollider::Describe(Schema<StaticCollider>& s) {
  s.String("kind", &StaticCollider::kind_);
  s.String("shape", &StaticCollider::shape_);
  s.Vector("halfSize", &StaticCollider::size_);
  s.Vector("center", &StaticCollider::center_);
}

void StaticCollider::OnEnable() {
  // A pavement is never within reach of a wheel, so the physics world need not know it: kept
  // out, it costs the car nothing per step (its box would lie within a car's contact margin).
  if (kind() == Kind::Pavement) return;
  engine().physics().Attach(*this);
}

void StaticCollider::OnDisable() {
  engine().physics().Detach(*this);
}

}  // namespace tarmac
