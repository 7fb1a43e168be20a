#pragma once
// An axis-aligned box at its object's world position: a trigger volume (reports enter, stay, leave)
// or a solid obstacle (a static collider that stops bodies, reporting a collision when a body
// first touches it).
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
  // Offset of the box centre in the object's own frame.
  const Vec3& center() const { return center_; }
  // The box stays aligned with the world axes; only its centre follows the object's transform.
  Vec3 worldCenter() const { return gameObject().TransformPoint(center_); }

 private:
  bool trigger_ = true;
  Vec3 size_{2.0, 2.0, 2.0};
  Vec3 center_;
};

}  // namespace tarmac
