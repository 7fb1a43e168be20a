#pragma once
// A route: its object's children, in order, are the waypoints a car or pedestrian follows. Beside
// a car's route lies road of its own width: roomLeft and roomRight metres of it either side of
// the line, into which a computer driver may move out to pass a slower car (0: it waits behind).
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Route : public Component {
 public:
  static void Describe(Schema<Route>& s) {
    s.Float("roomLeft", &Route::roomLeft);
    s.Float("roomRight", &Route::roomRight);
  }
  double roomLeft = 0;
  double roomRight = 0;
};

}  // namespace tarmac
