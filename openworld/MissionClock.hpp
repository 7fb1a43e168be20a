#pragma once
// What the open world's missions share: their clocks of scaled game time, counted in whole
// microseconds (so a count ends on the same frame-time whatever the frame rate, and two runs
// agree), and the fixed-decimal numbers their labels show.
#include <string>

namespace tarmac {

class Game;

// seconds plus the frame's scaled time, summed in whole microseconds. The count lives in the
// mission's own declared field, so a value the scene writes there is the one that counts on.
double AfterFrameTime(double seconds, const Game& game);

// value with exactly decimals places and a point: Fixed(7.04, 1) is "7.0".
std::string Fixed(double value, int decimals);

}  // namespace tarmac
