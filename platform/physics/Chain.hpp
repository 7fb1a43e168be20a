#pragma once
// Internal to platform/physics.
#include <array>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

namespace tarmac::bullet {

// The local transforms an object's world place is made of, from its own object up to the root, so
// that a step can tell it has not moved without computing where it is.
class Chain {
 public:
  void Take(const GameObject& object) {
    depth_ = 0;
    for (const GameObject* o = &object; o; o = o->parent()) {
      if (depth_ == kMaxDepth) {
        deep_ = true;
        return;
      }
      links_[depth_++] = {o, o->position, o->rotation};
    }
    deep_ = false;
  }
  bool Unchanged() const {
    if (deep_) return false;
    for (int i = 0; i < depth_; ++i)
      if (!(links_[i].object->position == links_[i].position) ||
          !(links_[i].object->rotation == links_[i].rotation))
        return false;
    return true;
  }

 private:
  static constexpr int kMaxDepth = 8;
  struct Link {
    const GameObject* object;
    Vec3 position, rotation;
  };
  std::array<Link, kMaxDepth> links_;
  int depth_ = 0;
  bool deep_ = false;
};

}  // namespace tarmac::bullet
