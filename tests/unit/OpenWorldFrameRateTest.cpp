// The open world's missions count scaled game time, not frames: the same scenario played at 30,
// 60 and 120 frames a second reaches the same outcome within one frame's time.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"

namespace tarmac {
namespace {

// The scenario files pin their timings to the frame at 60 frames a second, so they cannot play
// at other rates; these scripts wait in seconds only, which every rate can play.
constexpr const char* kCheckpointsTimeOut = R"(
value LevelSelection_Openworld.LevelNo 1
load Gamemanager_Openworld
enter tag:CheckPointTimer
wait 0.1
press Gamemanager_Openworld.level_pnle[0]/StartBtn
within 10.1 expect shown Gamemanager_Openworld.Instruction_Panles[0]
press Gamemanager_Openworld.Instruction_Panles[0]/OkBtn
enter Missions/CheckpointCourse/Checkpoint0
wait 0.1
enter Missions/CheckpointCourse/Checkpoint1
wait 0.1
call Gamemanager_Openworld.Pause
within 6.1 expect shown Gamemanager_Openworld.pause_p
wait 10
press Gamemanager_Openworld.pause_p/ResumeBtn
wait 60
expect count log "Level Failed!" 1
)";

constexpr const char* kMaintainSpeedWon = R"(
value LevelSelection_Openworld.LevelNo 1
load Gamemanager_Openworld
enter tag:MaintainSpeedL
wait 0.1
press Gamemanager_Openworld.level_pnle[2]/StartBtn
within 6.1 expect shown Gamemanager_Openworld.Instruction_Panles[2]
press Gamemanager_Openworld.Instruction_Panles[2]/OkBtn
speed 60
wait 5
speed 80
wait 3
speed 60
wait 16
expect field VHXMaintainSpeedMission.missionCompleted true
)";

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

// Plays the script at fps; returns the game time from the mission's enable to its outcome.
double OutcomeAfterStart(const std::string& script, int fps, const std::string& mission,
                         const std::string& outcomeLog) {
  std::ostringstream trace;
  RunOptions options;
  options.framesPerSecond = fps;
  options.trace = &trace;
  RunResult result = RunScenario(ParseScenario(script, mission), options);
  EXPECT_TRUE(result.passed) << fps << " fps: " << result.failure;
  auto start = FirstEvent(trace.str(), "enable", mission);
  auto outcome = FirstEvent(trace.str(), "log", outcomeLog);
  if (!start || !outcome) {
    ADD_FAILURE() << mission << " at " << fps << " fps: no enable of " << mission << " or no log "
                  << outcomeLog;
    return 0;
  }
  return (*outcome - *start) / 1e6;
}

TEST(OpenWorldFrameRate, MissionsReachTheirOutcomeWithinOneFrameAtEveryRate) {
  struct Case {
    const char* script;
    const char* mission;
    const char* outcome;
  } cases[] = {
      {kCheckpointsTimeOut, "mission_2CheckPointTimer", "Level Failed!"},
      {kMaintainSpeedWon, "VHXMaintainSpeedMission", "Mission Completed! You maintained"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    double reference = OutcomeAfterStart(c.script, 60, c.mission, c.outcome);
    for (int fps : {30, 120}) {
      SCOPED_TRACE(fps);
      double at = OutcomeAfterStart(c.script, fps, c.mission, c.outcome);
      EXPECT_NEAR(at, reference, 1.0 / fps + 1e-6);
    }
  }
  // The checkpoint clock fails at 60 s of game time after its start, to the frame.
  for (int fps : {30, 60, 120}) {
    double at =
        OutcomeAfterStart(kCheckpointsTimeOut, fps, "mission_2CheckPointTimer", "Level Failed!");
    EXPECT_GE(at, 60.0 - 1e-6) << fps;
    EXPECT_LE(at, 60.0 + 1.0 / fps + 1e-6) << fps;
  }
}

}  // namespace
}  // namespace tarmac
