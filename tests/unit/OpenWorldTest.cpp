// What the open-world scene does that a scenario cannot see: the render and device settings of
// the memory tiers, the never-sleeping screen and the vehicle preset, where the minimap renderer
// looks, the engine switched off on leaving the car, the stick walking the character, the boxes
// mission's 32-bit health, its texts with their line break, a lower red limit and the fire, the
// radius's boundary, the speed check's pictures, a short list skipped instead of indexed, and the
// checkpoint mission with a "checkpoint" volume the scene does not have (one outside its list).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.hpp"
#include "openworld/Gamemanager_Openworld.hpp"
#include "openworld/PlayerStayInRadiusMeters.hpp"
#include "openworld/SpeedCheckerr.hpp"
#include "openworld/mission6_BlueYellowBoxes.hpp"
#include "openworld/mission_2CheckPointTimer.hpp"
#include "platform/components/Camera.hpp"
#include "platform/components/Image.hpp"
#include "platform/components/ParticleEffect.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/MinimapRenderer.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "state/Selections.hpp"

namespace tarmac {
namespace {

class OpenWorldScene : public ::testing::Test {
 protected:
  void Load(int levelNo, int memoryMB = 4096) {
    GameOptions options;
    options.memoryMB = memoryMB;
    game = std::make_unique<Game>(store, GameComponents(), options);
    OpenWorldLevel(*game) = levelNo;
    ASSERT_TRUE(game->LoadSceneNow("Gamemanager_Openworld"));
    game->RunFrame();
  }
  GameObject& At(const std::string& path) {
    GameObject* o = game->scene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Gamemanager_Openworld& Manager() {
    return *At("GameManager").GetComponent<Gamemanager_Openworld>();
  }
  GameObject* MinimapCamera() {
    return At("Minimap/MinimapRender").GetComponent<MinimapRenderer>()->camera();
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> found;
    for (const TraceEvent& e : game->trace().Events())
      if (e.kind == "warn") found.push_back(e.detail);
    return found;
  }
  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

TEST_F(OpenWorldScene, MemoryTiersSetViewDistanceLightShadowsAndFrameRate) {
  const Color built{0.5, 0.5, 0.5, 1};
  const Color tier{1, 1, 1, 1.0 / 255.0};
  struct Case {
    int memoryMB;
    double farClip;
    bool lightOn;
    Color ambient;
    double shadowDistance;
    int frameRate;
  } cases[] = {
      {5001, 300, true, built, 150, -1},  {5000, 1000, true, built, 150, -1},
      {4999, 150, false, tier, 150, -1},  {2051, 150, false, tier, 150, -1},
      {2050, 1000, true, built, 150, -1}, {2049, 110, false, tier, 50, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    Load(1, c.memoryMB);
    EXPECT_EQ(At("DriveCameraRig/Pivot/MainCamera").GetComponent<Camera>()->farClipPlane(),
              c.farClip);
    EXPECT_EQ(At("Directional_Light").activeSelf(), c.lightOn);
    EXPECT_EQ(game->render().ambientColor(), c.ambient);
    EXPECT_EQ(game->render().shadowDistance(), c.shadowDistance);
    EXPECT_EQ(game->headlessDevice().targetFrameRate(), c.frameRate);
    // Every tier: the screen never sleeps and the vehicle package uses preset 3.
    EXPECT_EQ(game->headlessDevice().sleepTimeout(), -1);
    EXPECT_EQ(game->vehicles().behaviourPreset(), 3);
  }
}

TEST_F(OpenWorldScene, MinimapFollowsWhoeverThePlayerIs) {
  Load(1);
  EXPECT_EQ(MinimapCamera(), &At("Player/Car0/MinimapCamera"));
  Load(0);
  EXPECT_EQ(MinimapCamera(), &At("stridercontroller/MinimapCamera"));
  // Into the car and out again.
  Manager().ShowEnterCarButton(*At("Player/Car0/Door").GetComponent<BoxVolume>());
  Manager().OnEnterCarButtonClicked();
  EXPECT_EQ(MinimapCamera(), &At("Player/Car0/MinimapCamera"));
  game->RunFrames(100);
  Manager().ExitCarRoutine();
  EXPECT_EQ(MinimapCamera(), &At("stridercontroller/MinimapCamera"));
}

TEST_F(OpenWorldScene, LeavingTheCarTogglesTheRegisteredVehiclesEngine) {
  Load(2);
  auto* engine = At("Player/Car0").GetComponent<VehicleController>();
  ASSERT_EQ(game->vehicles().playerVehicle(), &At("Player/Car0"));
  ASSERT_TRUE(engine->engineRunning());
  Manager().ExitCarRoutine();
  EXPECT_FALSE(engine->engineRunning());
  EXPECT_FALSE(engine->enabled());
}

TEST_F(OpenWorldScene, TheStickWalksAndTurnsTheCharacterOnScaledTime) {
  Load(0);
  GameObject& character = At("stridercontroller");
  Vec3 start = character.position;
  game->input().BeginTouch(0, {300, 300});
  game->RunFrame();
  // Full forward travel for one second of game time: 2 m along the heading (west).
  game->input().MoveTouch(0, {300, 400});
  game->RunFrames(60);
  EXPECT_NEAR(character.position.x, start.x - 2.0, 1e-6);
  EXPECT_NEAR(character.position.z, start.z, 1e-6);
  // Stopped time: the character stands.
  Vec3 before = character.position;
  game->SetTimeScale(0);
  game->RunFrames(30);
  EXPECT_EQ(character.position, before);
  game->SetTimeScale(1);
  // Half sideways travel turns at half the rate: 60 degrees a second.
  game->input().MoveTouch(0, {350, 300});
  double heading = character.rotation.y;
  game->RunFrames(60);
  EXPECT_NEAR(character.rotation.y, heading + 60.0, 1e-6);
}

TEST_F(OpenWorldScene, TenRedBoxesEmptyTheHealthInThirtyTwoBits) {
  Load(3);
  auto& boxes = *At("Player/Car0").GetComponent<mission6_BlueYellowBoxes>();
  boxes.SetEnabled(true);
  auto& bar = *At("Canvas/BoxesHud/HealthLine").GetComponent<Image>();
  EXPECT_EQ(At("Canvas/BoxesHud/StatusText").GetComponent<Text>()->text(),
            "Blue Boxes: 0/20\nYellow Boxes: 0/10");
  GameObject& red = At("Missions/BoxField/Red0");
  for (int hit = 1; hit <= 9; ++hit) boxes.OnTriggerEnter(red);
  // About a tenth left after nine: still alive.
  EXPECT_GT(boxes.playerHealth, 0.0);
  EXPECT_NEAR(bar.fillAmount(), 0.1, 1e-6);
  boxes.OnTriggerEnter(red);
  EXPECT_EQ(boxes.playerHealth, 0.0);
  EXPECT_EQ(bar.fillAmount(), 0.0);
  // "You Died!" is written and at once replaced by the counts.
  EXPECT_EQ(At("Canvas/BoxesHud/StatusText").GetComponent<Text>()->text(),
            "Blue Boxes: 0/20\nYellow Boxes: 0/10");
}

TEST_F(OpenWorldScene, ARedLimitBelowTenFailsWithItsOwnWordsAndTheFireGrowsPerBox) {
  Load(3);
  auto& boxes = *At("Player/Car0").GetComponent<mission6_BlueYellowBoxes>();
  boxes.redBoxesLimit = 3;
  boxes.SetEnabled(true);
  At("Canvas/BoxesHud").SetActive(true);
  GameObject& red = At("Missions/BoxField/Red0");
  auto& fire = *At("Player/Car0/Fire").GetComponent<ParticleEffect>();
  for (int hit = 1; hit <= 2; ++hit) {
    boxes.OnTriggerEnter(red);
    EXPECT_EQ(fire.maxParticles(), hit);
  }
  EXPECT_TRUE(At("Canvas/BoxesHud").activeSelf());
  boxes.OnTriggerEnter(red);
  EXPECT_EQ(fire.maxParticles(), 3);
  EXPECT_EQ(At("Canvas/BoxesHud/StatusText").GetComponent<Text>()->text(), "Mission Failed!");
  EXPECT_FALSE(At("Canvas/BoxesHud").activeSelf());
  EXPECT_TRUE(At("Canvas/LoadingPanel").activeSelf());
}

TEST_F(OpenWorldScene, ExactlyTheRadiusCountsAsInside) {
  Load(4);
  OpenWorldLevel(*game) = 4;
  At("Missions/RadiusArea").SetActive(true);
  auto& radius = *At("Missions/RadiusArea/RadiusCentre").GetComponent<PlayerStayInRadiusMeters>();
  GameObject& car = At("Player/Car0");
  struct Case {
    double distance;
    bool pending;
    const char* label;
  } cases[] = {
      {25.0, false, "Distance from center: 25.00 meters"},
      {25.001, true, "Distance from center: 25.00 meters"},
      {24.0, false, "Distance from center: 24.00 meters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    car.GetComponent<Rigidbody>()->SetKinematic(true);
    car.SetWorldPosition(At("Missions/RadiusArea/RadiusCentre").WorldPosition() +
                         Vec3{c.distance, 0, 0});
    game->RunFrame();
    EXPECT_EQ(radius.exitSequence.Running(), c.pending);
    EXPECT_EQ(At("Canvas/RadiusHud/DistanceText").GetComponent<Text>()->text(), c.label);
  }
}

TEST_F(OpenWorldScene, TheSpeedCheckShowsTheWarningOverPraiseAtOnce) {
  Load(5);
  auto& check = *At("Player/Car0").GetComponent<SpeedCheckerr>();
  check.SetEnabled(true);
  auto& picture = *At("Canvas/SpeedCheckHud/Message").GetComponent<Image>();
  auto& controller = *At("Player/Car0").GetComponent<VehicleController>();
  controller.Cruise(40);
  game->RunFrames(2);
  EXPECT_EQ(picture.sprite(), "goodjob");
  EXPECT_TRUE(check.goodJobSequence.Running());
  controller.Cruise(70);
  game->RunFrames(2);
  EXPECT_EQ(picture.sprite(), "warning");
  EXPECT_TRUE(picture.enabled());
  EXPECT_FALSE(check.goodJobSequence.Running());
  EXPECT_TRUE(check.warningSequence.Running());
}

TEST_F(OpenWorldScene, TheCheckpointCountNotTheListDecides) {
  struct Case {
    const char* what;
    bool lastOfTheListToo;
    bool won;
  } cases[] = {
      // Four of the list and one outside it: five, as many as the list holds.
      {"a volume outside the list counts", false, true},
      // The list's last and the one outside it between two updates carry the count from 4 to 6:
      // the equality is never seen, and the clock fails the mission.
      {"two between two updates step over the count", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(1);
    auto& mission = *At("Player/Car0").GetComponent<mission_2CheckPointTimer>();
    mission.SetEnabled(true);
    GameObject& outside = game->scene()->CreateObject("OutsideTheList");
    outside.SetTag("checkpoint");
    for (int i = 0; i < 4; ++i) {
      mission.OnTriggerEnter(At("Missions/CheckpointCourse/Checkpoint" + std::to_string(i)));
      game->RunFrame();
    }
    if (c.lastOfTheListToo) mission.OnTriggerEnter(At("Missions/CheckpointCourse/Checkpoint4"));
    mission.OnTriggerEnter(outside);
    EXPECT_FALSE(outside.activeSelf());
    game->RunFrame();
    EXPECT_EQ(CheckpointIndex(*game), c.won ? 5 : 6);
    EXPECT_EQ(mission.enabled(), !c.won);
    game->RunFrames(60 * 60);
    EXPECT_EQ(mission.levelFailed, !c.won);
    EXPECT_FALSE(mission.enabled());
  }
}

TEST_F(OpenWorldScene, ACarWithoutTheMissionComponentsIsSkippedNamingEachClass) {
  Load(2);
  // The player's car replaced by an object that carries nothing.
  Manager().Player.Assign({game->scene()->CreateObject("Bare").ref()});
  Manager().Congratulation();
  Manager().ExitCarRoutine();
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "Gamemanager_Openworld: Bare has no VHXMaintainSpeedMission",
                            "Gamemanager_Openworld: Bare has no mission6_BlueYellowBoxes",
                            "Gamemanager_Openworld: Bare has no SpeedCheckerr",
                            "Gamemanager_Openworld: Bare has no Rigidbody",
                            "Gamemanager_Openworld: Bare has no VehicleController",
                            "Gamemanager_Openworld: Bare has no Player_OpenWorld",
                            "Gamemanager_Openworld: Bare has no Rigidbody",
                        }));
}

TEST_F(OpenWorldScene, AManagerPanelGoneWarnsInTheManagersNameFromTheCar) {
  Load(2);
  game->scene()->Destroy(*Manager().CloseDoorButton.get());
  game->RunFrames(2);
  // The car's triggers show the exit button every frame.
  std::vector<std::string> warnings = Warnings();
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.front(), "Gamemanager_Openworld.CloseDoorButton is missing");
}

TEST_F(OpenWorldScene, ACarIndexBeyondTheListIsSkippedWithAWarning) {
  GameOptions options;
  game = std::make_unique<Game>(store, GameComponents(), options);
  SelectedVehicle(*game) = 9;
  OpenWorldLevel(*game) = 0;
  ASSERT_TRUE(game->LoadSceneNow("Gamemanager_Openworld"));
  game->RunFrames(2);
  int warnings = 0;
  for (const TraceEvent& e : game->trace().Events())
    if (e.kind == "warn") ++warnings;
  EXPECT_GT(warnings, 0);
  EXPECT_TRUE(At("stridercontroller").activeSelf());
  EXPECT_FALSE(At("Player/Car0").activeSelf());
}

}  // namespace
}  // namespace tarmac
