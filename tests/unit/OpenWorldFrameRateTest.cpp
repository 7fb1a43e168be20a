// The open world's missions count scaled game time, not frames: the same scenario played at 30,
// 60 and 120 frames a second reaches the same outcome within one frame's time.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/Scenario.hpp"
#include "app/ScenarioRunner.hpp"

namespace tarmac {
namespace {

std::string ScenarioText(const std::string& name) {
  std::ifstream in(std::string(TARMAC_TEST_DATA_DIR) + "/../scenarios/openworld/" + name);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// Game time, in microseconds, of the first trace event of that kind whose subject or detail
// contains what.
std::optional<std::int64_t> FirstEvent(const std::string& trace, const std::string& kind,
                                       const std::string& what) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    if (event["kind"] != kind) continue;
    std::string subject = event["subject"], detail = event["detail"];
    if (subject.find(what) != std::string::npos || detail.find(what) != std::string::npos)
      return event["game"].get<std::int64_t>();
  }
  return std::nullopt;
}

// Plays the file at fps; returns the game time from the mission's enable to its outcome.
double OutcomeAfterStart(const std::string& file, int fps, const std::string& mission,
                         const std::string& outcomeLog) {
  std::ostringstream trace;
  RunOptions options;
  options.framesPerSecond = fps;
  options.trace = &trace;
  RunResult result = RunScenario(ParseScenario(ScenarioText(file), file), options);
  EXPECT_TRUE(result.passed) << fps << " fps: " << result.failure;
  auto start = FirstEvent(trace.str(), "enable", mission);
  auto outcome = FirstEvent(trace.str(), "log", outcomeLog);
  if (!start || !outcome) {
    ADD_FAILURE() << file << " at " << fps << " fps: no enable of " << mission << " or no log "
                  << outcomeLog;
    return 0;
  }
  return (*outcome - *start) / 1e6;
}

TEST(OpenWorldFrameRate, MissionsReachTheirOutcomeWithinOneFrameAtEveryRate) {
  struct Case {
    const char* file;
    const char* mission;
    const char* outcome;
  } cases[] = {
      {"checkpoints_time.scn", "mission_2CheckPointTimer", "Level Failed!"},
      {"maintain_speed.scn", "VHXMaintainSpeedMission", "Mission Completed! You maintained"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    double reference = OutcomeAfterStart(c.file, 60, c.mission, c.outcome);
    for (int fps : {30, 120}) {
      SCOPED_TRACE(fps);
      double at = OutcomeAfterStart(c.file, fps, c.mission, c.outcome);
      EXPECT_NEAR(at, reference, 1.0 / fps + 1e-6);
    }
  }
  // The checkpoint clock fails at 60 s of game time after its start, to the frame.
  for (int fps : {30, 60, 120}) {
    double at =
        OutcomeAfterStart("checkpoints_time.scn", fps, "mission_2CheckPointTimer", "Level Failed!");
    EXPECT_GE(at, 60.0 - 1e-6) << fps;
    EXPECT_LE(at, 60.0 + 1.0 / fps + 1e-6) << fps;
  }
}

}  // namespace
}  // namespace tarmac
