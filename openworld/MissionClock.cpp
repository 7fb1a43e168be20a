/*
 * Advances the missions' clocks and formats their numbers; neither function keeps state.
 */
#include "openworld/MissionClock.hpp"

#include <cstdio>

#include "platform/core/Clock.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

double AfterFrameTime(double seconds, const Game& game) {
  return static_cast<double>(ToMicros(seconds) + game.clock().deltaMicros()) / 1e6;
}

// The buffer holds 63 characters plus the terminator; snprintf cuts longer text.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace tarmac
