// What the racing scene does that a scenario cannot see: the view distance and ambient colour of
// the memory tiers, the driving-behaviour preset and screen sleep, the level set-up's top speed
// and following distance, and a drift score that found no car when it started.
#include <gtest/gtest.h>

#include <string>

#include "app/GameComponents.hpp"
#include "platform/components/Camera.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "racing/DriftScoreDisplay.hpp"
#include "state/Selections.hpp"

namespace tarmac {
namespace {

class RacingScene : public ::testing::Test {
 protected:
  // Loads the racing scene for a level and vehicle; the first frame (the starts) is left to run.
  void Open(int level, int vehicle = 0, int memoryMB = 4096) {
    GameOptions options;
    options.memoryMB = memoryMB;
    game = std::make_unique<Game>(store, GameComponents(), options);
    RacingLevel(*game) = level;
    SelectedVehicle(*game) = vehicle;
    ASSERT_TRUE(game->LoadSceneNow("Gameplay_racing"));
  }
  void Load(int level, int vehicle = 0, int memoryMB = 4096) {
    Open(level, vehicle, memoryMB);
    game->RunFrame();
  }
  GameObject& At(const std::string& path) {
    GameObject* o = game->scene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  double FarClip() {
    return At("DriveCameraRig/Pivot/DriveCamera").GetComponent<Camera>()->farClipPlane();
  }
  VehicleCamera& Chase() { return *At("DriveCameraRig").GetComponent<VehicleCamera>(); }

  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

// The sun and the top banners of each tier are a scenario's (tests/scenarios/racing/start.scn).
TEST_F(RacingScene, MemoryTiersSetViewDistanceAndAmbient) {
  const Color built{0.5, 0.5, 0.5, 1};
  const Color tier{1, 1, 1, 1.0 / 255.0};
  struct Case {
    int memoryMB;
    double farClip;
    Color ambient;
  } cases[] = {{5001, 300, built}, {5000, 1000, built}, {4999, 150, tier},
               {2051, 150, tier},  {2050, 1000, built}, {2049, 110, tier}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    Load(0, 0, c.memoryMB);
    EXPECT_EQ(FarClip(), c.farClip);
    EXPECT_EQ(game->render().ambientColor(), c.ambient);
  }
}

TEST_F(RacingScene, StartSelectsPresetTwoAndKeepsTheScreenOn) {
  Load(2);
  EXPECT_EQ(game->vehicles().behaviourPreset(), 2);
  EXPECT_EQ(game->headlessDevice().sleepTimeout(), -1);
}

TEST_F(RacingScene, LevelSetUpSetsTopSpeedAndFollowingDistance) {
  struct Case {
    int level;
    double topSpeed;  // of the chosen car, Player[1] (built 180 km/h)
    double distance;  // of the vehicle camera (built 6 m)
  } cases[] = {{0, 180, 6}, {1, 250, 6}, {2, 180, 8.5}, {3, 180, 6}, {4, 180, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Load(c.level, 1);
    EXPECT_EQ(At("Player/Sedan").GetComponent<VehicleController>()->topSpeed(), c.topSpeed);
    EXPECT_EQ(At("Player/Hatchback").GetComponent<VehicleController>()->topSpeed(), 170);
    EXPECT_EQ(Chase().distance(), c.distance);
  }
}

TEST_F(RacingScene, LevelZeroPullsTheCameraBackWhenItsIntroEnds) {
  Load(0);
  game->RunFrames(30 * 60 + 29);  // 30.5 s after the start, less a frame
  EXPECT_EQ(Chase().distance(), 6);
  game->RunFrames(2);
  EXPECT_EQ(Chase().distance(), 8.5);
}

TEST_F(RacingScene, DriftScoreWithoutACarAtItsStartNeverScores) {
  // No player car (index 9 names none) and the computer cars away: no active controller.
  Open(3, 9);
  At("AIcars").SetActive(false);
  auto& label = *At("Levels/Level3/DriftHud/Score").GetComponent<Text>();
  label.SetText("as built");
  game->RunFrame();
  auto& score = *At("Levels/Level3/DriftScore").GetComponent<DriftScoreDisplay>();
  EXPECT_FALSE(score.carController);
  // A controller that appears later is not searched for again.
  At("AIcars").SetActive(true);
  game->RunFrames(120);
  EXPECT_FALSE(score.carController);
  EXPECT_EQ(label.text(), "as built");
  EXPECT_EQ(score.totalDriftScore, 0);
}

}  // namespace
}  // namespace tarmac
