#pragma once
// Where a piece of the user interface sits on the screen, for front ends that draw it (the
// browser client): an anchor (a corner, an edge's middle or the centre), an offset from it and a
// size, in pixels of a 1280x720 landscape reference screen that the front end scales to its
// viewport. An object without one flows inside the nearest laid-out object above it. The game
// logic never reads it; the front ends and `tarmac check-scenes` do.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Layout : public Component {
 public:
  static void Describe(Schema<Layout>& s) {
    s.String("anchor", &Layout::anchor);
    s.Vector("offset", &Layout::offset);
    s.Vector("size", &Layout::size);
    s.Bool("modal", &Layout::modal);
    s.Bool("drivingControls", &Layout::drivingControls);
  }
  // "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom" or
  // "bottom-right".
  std::string anchor = "top-left";
  // Reference pixels from the anchor towards the screen's middle (x, y; z unused); from "center",
  // right and down.
  Vec3 offset;
  // Width and height in reference pixels (z unused); 0: as large as the content.
  Vec3 size;
  // Drawn over a dimmed view that takes every touch: instruction, pause and result panels.
  bool modal = false;
  // The scene's in-level driving controls: driving input counts only while this object is shown.
  bool drivingControls = false;
};

}  // namespace tarmac
