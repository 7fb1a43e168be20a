#include "platform/Clock.hpp"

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
  deltaMicros_ = std::llround(static_cast<double>(realDelta) * timeScale_);
  gameMicros_ += deltaMicros_;
}

}  // namespace tarmac
