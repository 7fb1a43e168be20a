#include "openworld/MissionClock.hpp"

#include "platform/core/Clock.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

double AfterFrameTime(double seconds, const Game& game) {
  return static_cast<double>(ToMicros(seconds) + game.clock().deltaMicros()) / 1e6;
}

}  // namespace tarmac
