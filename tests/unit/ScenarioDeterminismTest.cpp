/*
 * Plays one fixture scenario repeatedly and compares the traces as whole strings, first run after
 * run, then on four threads at once. A difference in any byte fails, so state shared between games
 * or an unstable order would show here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"

namespace tarmac {
namespace {

// Sequences, physics, the route follower, loads and preference writes in one scenario, on the
// game's own classes and the runner's fixture scenes.
constexpr const char* kScenario = R"(
device memory 2048
pref TotalCash 500
launch
player Car
speed 36
wait 1.5
teleport Start
drive to Corner at 54
press Canvas/Menu/Retry
wait 7
expect scene GamePlay
)";

std::string TraceOfOneRun() {
  std::ostringstream trace;
  RunOptions options;
  options.scenesDir = TARMAC_TEST_DATA_DIR "/runner";
  options.trace = &trace;
  RunResult result = RunScenario(ParseScenario(kScenario, "determinism.scn"), options);
  EXPECT_TRUE(result.passed) << result.failure;
  return trace.str();
}

TEST(ScenarioDeterminism, TheSameScenarioGivesTheSameTrace) {
  std::string first = TraceOfOneRun();
  // Two empty traces would also be equal, so the first must hold at least six lines.
  EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 5);
  EXPECT_EQ(TraceOfOneRun(), first);
}

TEST(ScenarioDeterminism, GamesOnSeveralThreadsGiveTheSameTrace) {
  std::string reference = TraceOfOneRun();
  // Sized before the threads start, because each thread writes through a reference to its own
  // element; the joins come before any read.
  std::vector<std::string> traces(4);
  std::vector<std::thread> threads;
  for (std::string& trace : traces) threads.emplace_back([&trace] { trace = TraceOfOneRun(); });
  for (std::thread& t : threads) t.join();
  for (const std::string& trace : traces) EXPECT_EQ(trace, reference);
}

}  // namespace
}  // namespace tarmac
