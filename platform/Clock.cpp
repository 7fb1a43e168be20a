#include "platform/Clock.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac {

std::int64_t ToMicros(double seconds) {
  return std::llround(seconds * 1e6);
}

void Clock::BeginFrame() {
  ++frame_;
  // Real time from the frame count, not from summed deltas, so it never drifts.
  std::int64_t real = frame_ * kMicrosPerSecond / fps_;
  std::int64_t realDelta = real - realMicros_;
  realMicros_ = real;
  // The part of a microsecond each rounding drops is carried to the next frame, so that game time
  // stays real time times the scale instead of drifting by up to half a microsecond a frame.
  // At time scale 0 game time stands still whatever is carried.
  if (timeScale_ > 0) {
    double scaled = static_cast<double>(realDelta) * timeScale_ + roundingCarry_;
    deltaMicros_ = std::max<std::int64_t>(0, std::llround(scaled));
    roundingCarry_ = scaled - static_cast<double>(deltaMicros_);
  } else {
    deltaMicros_ = 0;
  }
  gameMicros_ += deltaMicros_;
}

}  // namespace tarmac
