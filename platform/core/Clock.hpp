#pragma once
// Game time in integer microseconds, so that waits end on an exact frame and two runs of the same
// input are bit-identical.
#include <cstdint>

namespace tarmac {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// Seconds to whole microseconds, rounded to nearest. A duration too long to count (or infinite)
// becomes the longest one, so that it never ends; NaN counts as 0.
std::int64_t ToMicros(double seconds);
// a + b, held at the int64 limits instead of overflowing: "now + a very long wait" is "never".
std::int64_t AddMicros(std::int64_t a, std::int64_t b);
// The highest time scale; a larger one is held at it (as on the phone's engine).
constexpr double kMaxTimeScale = 100;

class Clock {
 public:
  explicit Clock(int framesPerSecond = 60) : fps_(framesPerSecond > 0 ? framesPerSecond : 60) {}
  // Moves to the next frame: real time by one frame, game time by that times the time scale.
  void BeginFrame();

  std::int64_t frame() const { return frame_; }
  int framesPerSecond() const { return fps_; }
  std::int64_t realMicros() const { return realMicros_; }
  std::int64_t gameMicros() const { return gameMicros_; }
  std::int64_t deltaMicros() const { return deltaMicros_; }
  // Scaled seconds of this frame (0 while the time scale is 0), typically 1/60.
  double deltaTime() const { return deltaMicros_ / 1e6; }
  // Scaled seconds since the game started.
  double time() const { return gameMicros_ / 1e6; }
  double realTime() const { return realMicros_ / 1e6; }
  double timeScale() const { return timeScale_; }
  // Takes effect from the next frame on; negative values and NaN are treated as 0, values above
  // kMaxTimeScale as kMaxTimeScale.
  void SetTimeScale(double scale);

 private:
  int fps_;
  std::int64_t frame_ = 0;
  std::int64_t realMicros_ = 0;
  std::int64_t gameMicros_ = 0;
  std::int64_t deltaMicros_ = 0;
  double timeScale_ = 1.0;
  double roundingCarry_ = 0;
};

}  // namespace tarmac
