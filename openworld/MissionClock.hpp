#pragma once
// What the open world's missions share: a clock of scaled game time kept in whole microseconds
// (so a count ends on the same frame-time whatever the frame rate, and two runs agree), and the
// fixed-decimal numbers their labels show.
#include <cstdint>
#include <string>

namespace tarmac {

class Game;

class MissionClock {
 public:
  // Adds the frame's scaled time.
  void Advance(const Game& game);
  void Reset() { micros_ = 0; }
  double seconds() const { return micros_ / 1e6; }

 private:
  std::int64_t micros_ = 0;
};

// value with exactly decimals places and a point: Fixed(7.04, 1) is "7.0".
std::string Fixed(double value, int decimals);

}  // namespace tarmac
