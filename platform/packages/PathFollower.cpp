/*
 * Spends each frame's travel distance along the route's children in order, carrying what is left
 * at a waypoint into the next leg, so corners cost no pace.
 */
#include "platform/packages/PathFollower.hpp"

#include <cmath>

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"

namespace tarmac {

void PathFollower::Describe(Schema<PathFollower>& s) {
  s.Object("route", &PathFollower::route_);
  s.Float("speed", &PathFollower::speed);
  s.Bool("loop", &PathFollower::loop_);
}

void PathFollower::Update() {
  GameObject* route = route_.get();
  if (!route || route->childCount() == 0) return;
  double step = speed * engine().clock().deltaTime();
  GameObject& self = gameObject();
  // At most one lap per frame, so waypoints on one spot cannot spin this loop forever.
  for (std::size_t hops = 0; step > 0 && next_ < route->childCount() && hops <= route->childCount();
       ++hops) {
    Vec3 here = self.WorldPosition();
    Vec3 waypoint = route->children()[next_]->WorldPosition();
    Vec3 to = waypoint - here;
    double distance = to.Length();
    if (distance > step) {
      // Here distance exceeds a positive step, so the division is safe from zero.
      self.SetWorldPosition(here + to * (step / distance));
      Vec3 heading = self.WorldRotation();
      // Yaw runs from +z toward +x: a leg along +x gives 90.
      heading.y = std::atan2(to.x, to.z) * 180.0 / 3.14159265358979323846;
      self.SetWorldRotation(heading);
      break;
    }
    self.SetWorldPosition(waypoint);
    step -= distance;
    ++next_;
    // Without looping, next_ stays at the child count, so later frames leave the object standing.
    if (next_ >= route->childCount() && loop_) next_ = 0;
  }
}

}  // namespace tarmac
