#pragma once
// Graphics quality and frame rate by the device's memory, once per scene start.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class QuaityChange : public Component {
 public:
  static void Describe(Schema<QuaityChange>&) {}
  void Start() override;

  struct Tier {
    int quality;         // index into the quality presets, 0 lightest
    bool setsFrameRate;  // false: the frame rate is left as it was
    int frameRate;       // target frames per second
  };
  // The tier of a device with memoryMB megabytes. A boundary size belongs to the lower tier, as
  // 2048 MB does: 3500 MB gets quality 1, 4500 MB quality 2, so every device gets a setting.
  static Tier TierFor(int memoryMB);
};

}  // namespace tarmac
