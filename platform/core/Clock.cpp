#include "platform/core/Clock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarmac {

std::int64_t ToMicros(double seconds) {
  constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max();
  // Compared before converting: rounding a double beyond the int64 range is undefined.
  double micros = seconds * 1e6;
  if (std::isnan(micros)) return 0;
  if (micros >= 9.2e18) return kLongest;
  if (micros <= -9.2e18) return -kLongest;
  return std::llround(micros);
}

std::int64_t AddMicros(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

void Clock::SetTimeScale(double scale) {
  timeScale_ = std::isnan(scale) || scale < 0 ? 0 : std::min(scale, kMaxTimeScale);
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
