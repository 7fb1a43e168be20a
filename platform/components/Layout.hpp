#pragma once
// Where a panel of the user interface sits on the screen, for front ends that draw it (the
// browser client): an anchor corner, an offset from it and a size, in pixels of a landscape
// phone screen. Panels without one are laid out automatically. The game logic never reads it.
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
  }
  // "top-left", "top-right", "bottom-left", "bottom-right" or "center".
  std::string anchor = "top-left";
  // Pixels from the anchor (x, y; z unused).
  Vec3 offset;
  // Width and height in pixels (z unused); 0: as large as the content.
  Vec3 size;
};

}  // namespace tarmac
