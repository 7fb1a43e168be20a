/*
 * Maps the device's memory to a quality preset when the scene starts; 4096 MB, for example, gives
 * preset 2 and leaves the frame rate untouched.
 */
#include "frontend/QuaityChange.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

QuaityChange::Tier QuaityChange::TierFor(int memoryMB) {
  if (memoryMB > 4500) return {3, true, 120};
  if (memoryMB > 3500) return {2, false, 0};
  if (memoryMB > 2048) return {1, true, 60};
  return {0, true, 60};
}

void QuaityChange::Start() {
  Tier tier = TierFor(game().device().MemoryMB());
  game().render().SetQualityLevel(tier.quality);
  if (tier.setsFrameRate) game().device().SetTargetFrameRate(tier.frameRate);
}

}  // namespace tarmac
