#pragma once
// An axis-aligned box at its object's position: a trigger volume (reports enter, stay, leave) or
// a solid obstacle (a static collider that stops bodies, reporting a collision when a body first
// touches it).
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class BoxVolume : public Component {
 public:
  static void Describe(Schema<BoxVolume>& s);
  void OnEnable() override;
  void OnDisable() override;
  bool isTrigger() const { return trigger_; }
  // Half extents, metres.
  const Vec3& halfSize() const { return size_; }
  // Offset of the box centre from the object's position.
  const Vec3& center() const { return center_; }
  Vec3 worldCenter() const { return gameObject().position + center_; }

 private:
  bool trigger_ = true;
  Vec3 size_{2.0, 2.0, 2.0};
  Vec3 center_;
};

}  // namespace tarmac
