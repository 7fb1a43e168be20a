#include "platform/packages/PathFollower.hpp"

#include <cmath>

#include "platform/core/Game.hpp"

namespace tarmac {

void PathFollower::Describe(Schema<PathFollower>& s) {
  s.Object("route", &PathFollower::route_);
  s.Float("speed", &PathFollower::speed);
  s.Bool("loop", &PathFollower::loop_);
}

void PathFollower::Update() {
  GameObject* route = route_.get();
  if (!route || route->childCount() == 0) return;
  double step = speed * game().deltaTime();
  GameObject& self = gameObject();
  // At most one lap per frame, so waypoints on one spot cannot spin this loop forever.
  for (std::size_t hops = 0; step > 0 && next_ < route->childCount() && hops <= route->childCount();
       ++hops) {
    Vec3 to = route->children()[next_]->position - self.position;
    double distance = to.Length();
    if (distance > step) {
      self.position += to * (step / distance);
      self.rotation.y = std::atan2(to.x, to.z) * 180.0 / 3.14159265358979323846;
      break;
    }
    self.position = route->children()[next_]->position;
    step -= distance;
    ++next_;
    if (next_ >= route->childCount() && loop_) next_ = 0;
  }
}

}  // namespace tarmac
