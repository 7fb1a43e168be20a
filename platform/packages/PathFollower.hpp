#pragma once
// The crowd package's path follower: walks its object along a route at a steady pace.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class PathFollower : public Component {
 public:
  static void Describe(Schema<PathFollower>& s);
  void Update() override;
  // Walking speed, m/s.
  double speed = 1.4;

 private:
  ObjectRef route_;
  bool loop_ = true;
  std::size_t next_ = 0;
};

}  // namespace tarmac
