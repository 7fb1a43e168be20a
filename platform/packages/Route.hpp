#pragma once
// A route: its object's children, in order, are the waypoints a car or pedestrian follows.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Route : public Component {
 public:
  static void Describe(Schema<Route>&) {}
};

}  // namespace tarmac
