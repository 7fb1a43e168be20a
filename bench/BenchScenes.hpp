#pragma once
// The scenes the benchmarks and the callgrind script measure, each brought to its steady state:
// the career's level 1 driven along its route, a car resting in level 7's stop zone, the main
// menu idle, the garage, the career with 10,000 inactive objects or 100 far volumes added, and
// the traffic map with 1 to 50 computer cars.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Game.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac::bench {

struct BenchScene {
  const char* name;
  const char* description;
};

// Every scene a bench game can be set up in, in the order they are reported.
const std::vector<BenchScene>& BenchScenes();

// A game set up in one of BenchScenes(), ready for its measured frames.
class BenchGame {
 public:
  explicit BenchGame(const std::string& scene);
  Game& game() { return *game_; }
  // Trace events so far; the game keeps none, as the shipped game runs.
  std::size_t events() const { return events_; }

 private:
  void SetUpCareer(int levelNo, int extraInactive, int extraVolumes);
  void SetUpMenu(bool garage);
  void SetUpIdle(const std::string& sceneName);
  void SetUpParkingDrive();
  void SetUpRacing(int levelNo);
  // mission: the open world's mission index to take on, or -1 for none.
  void SetUpOpenWorld(int mission);
  // The traffic map with that many computer cars (bench/TrafficScene.hpp).
  void SetUpTraffic(int cars);

  MemoryPreferenceStore store_;
  std::unique_ptr<Game> game_;
  std::size_t events_ = 0;
};

}  // namespace tarmac::bench
