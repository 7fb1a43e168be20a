#include "frontend/QuaityChange.hpp"

#include "platform/Game.hpp"

namespace tarmac {

QuaityChange::Tier QuaityChange::TierFor(int memoryMB) {
  if (memoryMB > 4500) return {3, 120};
  if (memoryMB > 3500) return {2, kUnchanged};
  if (memoryMB > 2048) return {1, 60};
  return {0, 60};
}

void QuaityChange::Start() {
  Tier tier = TierFor(game().device().MemoryMB());
  game().render().SetQualityLevel(tier.quality);
  if (tier.frameRate != kUnchanged) game().device().SetTargetFrameRate(tier.frameRate);
}

}  // namespace tarmac
