#pragma once
// The traffic benchmark's map, written as a scene file: a ground road with gravity, 100 buildings
// in a grid, 20 trigger volumes, and cars each lapping its own loop of 40 waypoints between the
// buildings at 50 km/h under the computer driver, touching nothing.
#include <string>

namespace tarmac::bench {

// The scene file's text with that many cars (at most kTrafficLoops).
std::string TrafficSceneJson(int cars);
constexpr int kTrafficLoops = 81;

}  // namespace tarmac::bench
