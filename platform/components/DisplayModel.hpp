#pragma once
// A model the screen shows and nothing touches or moves: a vehicle on the garage's display
// stage, the stage itself, a parking bay's lines, a checkpoint's ring, a finish line. The game
// never reads it; the browser client draws it by its kind.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class DisplayModel : public Component {
 public:
  static void Describe(Schema<DisplayModel>& s);

  // "car" (drawn as a car of that size) or any other kind, drawn as its shape.
  std::string kind = "car";
  std::string shape = "box";
  Vec3 halfSize{0.9, 0.7, 2.1};
  // Offset of the shape's centre from the object's position.
  Vec3 center;
  // Its paint; alpha 0 (the default): the colour the client gives its kind.
  Color color{0, 0, 0, 0};
};

}  // namespace tarmac
