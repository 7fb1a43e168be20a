#pragma once
// Slides the texture of its object's material continuously (water, a conveyor, road markings).
// The offset is worked out from the game time itself rather than added up frame by frame, so it
// never drifts; the texture is expected to repeat.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class ScrollUV : public Component {
 public:
  static void Describe(Schema<ScrollUV>& s);
  void Start() override;
  void Update() override;

  // Texture widths per second of game time, along x and y, e.g. 0.5.
  double scrollSpeed_X = 0.5;
  double scrollSpeed_Y = 0.5;
};

}  // namespace tarmac
