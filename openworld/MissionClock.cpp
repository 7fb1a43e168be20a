#include "openworld/MissionClock.hpp"

#include <cstdio>

#include "platform/core/Game.hpp"

namespace tarmac {

void MissionClock::Advance(const Game& game) {
  micros_ += game.clock().deltaMicros();
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace tarmac
