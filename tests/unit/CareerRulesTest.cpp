// What the career scene does that a scenario cannot see: render settings of the memory tiers,
// switches onto objects the scene builds on already, the camera damping, the engine's running
// flag, the glide's turn, a hit pedestrian's fall before its removal, what stays hidden under a
// shown panel, a single go signal, and the skipped steps that keep a bad level number or a short
// checkpoint chain from indexing out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComponents.hpp"
#include "career/GameManager.hpp"
#include "career/Player.hpp"
#include "platform/components/Animator.hpp"
#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/PathFollower.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "state/Selections.hpp"

namespace tarmac {
namespace {

class CareerScene : public ::testing::Test {
 protected:
  void Load(int levelNo, int memoryMB = 4096) {
    GameOptions options;
    options.memoryMB = memoryMB;
    game = std::make_unique<Game>(store, GameComponents(), options);
    CareerLevel(*game) = levelNo;
    ASSERT_TRUE(game->LoadSceneNow("GamePlay"));
    game->RunFrame();
  }
  GameObject& At(const std::string& path) {
    GameObject* o = game->scene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Player& Checker() { return *At("Vhxplayer/Car0").GetComponent<Player>(); }
  int Count(const std::string& kind, const std::string& subject = {}) const {
    int n = 0;
    for (const TraceEvent& e : game->trace().Events())
      if (e.kind == kind && (subject.empty() || e.subject == subject)) ++n;
    return n;
  }

  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

TEST_F(CareerScene, MemoryTiersSetViewDistanceLightAndBanners) {
  const Color built{0.5, 0.5, 0.5, 1};
  const Color tier{1, 1, 1, 1.0 / 255.0};
  struct Case {
    int memoryMB;
    double farClip;
    bool lightOn;
    Color ambient;
    int topBanners;
    bool vehicleCameraOn;
  } cases[] = {
      {5001, 300, true, built, 0, true},  {5000, 1000, true, built, 0, true},
      {4999, 150, false, tier, 0, true},  {2051, 150, false, tier, 0, true},
      {2050, 1000, true, built, 0, true}, {2049, 110, false, tier, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    Load(0, c.memoryMB);
    EXPECT_EQ(At("VHXCamera/Pivot/MainCamera").GetComponent<Camera>()->farClipPlane(), c.farClip);
    EXPECT_EQ(At("Directional_Light").activeSelf(), c.lightOn);
    EXPECT_EQ(game->render().ambientColor(), c.ambient);
    EXPECT_EQ(Count("banner top-left") + Count("banner top-right"), c.topBanners);
    EXPECT_EQ(At("VHXCamera").activeSelf(), c.vehicleCameraOn);
    // The intro hands the vehicle camera back in every tier.
    game->RunFrames(6 * 60 + 2);
    EXPECT_TRUE(At("VHXCamera").activeSelf());
  }
}

TEST_F(CareerScene, StartSwitchesOnWhatTheSceneBuiltOff) {
  // The scene builds its sun, music and sounds on, so only objects switched off before the start
  // show the high tier's sun and a "music" or "sound" of 1 switching them on.
  store.SetInt("music", 1);
  store.SetInt("sound", 1);
  GameOptions options;
  options.memoryMB = 5001;
  game = std::make_unique<Game>(store, GameComponents(), options);
  ASSERT_TRUE(game->LoadSceneNow("GamePlay"));
  for (const char* path : {"Directional_Light", "Music", "Sounds"}) At(path).SetActive(false);
  game->RunFrame();
  for (const char* path : {"Directional_Light", "Music", "Sounds"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(At(path).activeSelf());
  }
}

TEST_F(CareerScene, LevelFourWinTurnsTheVehicleCameraOnUnderItsEndingCamera) {
  Load(3);
  At("VHXCamera").SetActive(false);
  Checker().OnTriggerEnter(At("Levels/Level4/Finish"));
  game->RunFrames(89);
  EXPECT_FALSE(At("VHXCamera").activeSelf());
  game->RunFrames(2);
  EXPECT_TRUE(At("VHXCamera").activeSelf());
  EXPECT_TRUE(At("Levels/Level4/endingCam4").activeSelf());
}

TEST_F(CareerScene, CameraDampingIsSetTo3After6Point5Seconds) {
  Load(0);
  auto* chase = At("VHXCamera").GetComponent<VehicleCamera>();
  game->RunFrames(389);  // 6.48 s
  EXPECT_EQ(chase->rotationDamping(), 1);
  game->RunFrames(2);
  EXPECT_EQ(chase->rotationDamping(), 3);
}

TEST_F(CareerScene, AnIntroWhoseStartCameraIsGoneWarnsInThatCamerasNameAndHandsOver) {
  // Both intro forms share one sequence per form, so each level's camera must still name itself.
  struct Case {
    int levelNo;
    const char* camera;
    const char* warning;
  } cases[] = {
      {0, "Levels/Level1/StartCam_L1", "GameManager.StartCam_L1 is missing"},
      {4, "Levels/Level5/StartCam_L5", "GameManager.StartCam_L5 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNo);
    Load(c.levelNo);
    game->scene()->Destroy(At(c.camera));
    game->RunFrames(6 * 60 + 2);
    std::vector<std::string> warnings;
    for (const TraceEvent& e : game->trace().Events())
      if (e.kind == "warn") warnings.push_back(e.detail);
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_TRUE(At("VHXCamera").activeSelf());
    EXPECT_TRUE(At("Canvas/Vhxcanvas/VHXCanvas").activeSelf());
  }
}

TEST_F(CareerScene, CameraChangeFromAnyModeLandsOnTheNextOfTheCycle) {
  Load(0);
  auto* chase = At("VHXCamera").GetComponent<VehicleCamera>();
  for (auto [from, to] : {std::pair{0, 1}, {1, 2}, {2, 0}, {2147483647, 2}, {-1, 0}}) {
    chase->SetMode(from);
    game->scene()->FindByPath("GameManager")->GetComponent<GameManager>()->ChangeCamera();
    EXPECT_EQ(chase->mode(), to) << "from " << from;
  }
}

TEST_F(CareerScene, HitPedestrianStopsWalkingAndFallsBeforeItIsRemoved) {
  Load(3);
  At("Levels/Level4/PeopleW").SetActive(true);
  GameObject& pedestrian = At("Levels/Level4/PeopleW/Pedestrian1");
  ObjectRef ref = pedestrian.ref();
  Checker().OnCollisionEnter(pedestrian);
  EXPECT_FALSE(pedestrian.GetComponent<PathFollower>()->enabled());
  EXPECT_TRUE(pedestrian.GetComponent<Animator>()->GetBool("Fall"));
  game->RunFrame();
  EXPECT_FALSE(ref.IsValid());
}

TEST_F(CareerScene, StopCheckInsideEitherStopZoneNeverFails) {
  for (const char* zone : {"Levels/Level7/StopZone1", "Levels/Level7/StopZone2"}) {
    SCOPED_TRACE(zone);
    Load(6);
    Checker().OnTriggerEnter(At(zone));
    Checker().OnTriggerEnter(At("Levels/Level7/ExcellentBox"));
    game->RunFrames(7 * 60);
    EXPECT_FALSE(At("Canvas/LevelFailPanel1").activeSelf());
    EXPECT_EQ(Count("interstitial"), 0);
  }
}

TEST_F(CareerScene, CheckpointOutsideALevelOrBeyondTheChainIsSkippedAndReported) {
  Load(0);
  GameObject& marker = At("Levels/Level1/Checkpoint0");
  CareerLevel(*game) = 8;
  Checker().OnTriggerEnter(marker);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_EQ(At("GameManager").GetComponent<GameManager>()->check, 0);
  EXPECT_EQ(Count("warn"), 1);

  // A chain shorter than the level's range: the missing markers are skipped, never indexed.
  CareerLevel(*game) = 0;
  std::vector<ObjectRef> chain = Checker().Checkpoints.refs();
  chain.resize(1);
  Checker().Checkpoints.Assign(std::move(chain));
  Checker().OnTriggerEnter(marker);
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_EQ(At("GameManager").GetComponent<GameManager>()->check, 1);
  Checker().OnTriggerEnter(marker);
  EXPECT_EQ(At("GameManager").GetComponent<GameManager>()->check, 2);
  EXPECT_EQ(Count("warn"), 4);
}

TEST_F(CareerScene, FurtherCheckpointAfterTheLastOfTheLevelChangesNothing) {
  // The scene has no checkpoint volume left to enter once the last one is passed, so the
  // further entry is reported directly.
  Load(0);
  GameManager& manager = *At("GameManager").GetComponent<GameManager>();
  for (int i = 0; i <= 4; ++i)
    Checker().OnTriggerEnter(At("Levels/Level1/Checkpoint" + std::to_string(i)));
  EXPECT_EQ(manager.check, 4);
  int shownBefore = Count("show");
  Checker().OnTriggerEnter(At("Levels/Level1/Checkpoint4"));
  EXPECT_EQ(manager.check, 4);
  EXPECT_FALSE(At("Levels/Level1/Checkpoint4").activeSelf());
  EXPECT_EQ(Count("show"), shownBefore);
}

// The engine's running flag has no trace a scenario can count: the finish stops it at once, and
// of the failure sequences Fail, Levfail and delay clear it with their panel, Faill and delayy
// leave it.
TEST_F(CareerScene, FinishAndFailuresStopTheEngineAsEachSequenceSays) {
  struct Case {
    const char* name;
    int levelNo;
    const char* touched;  // a volume entered, or a pedestrian hit
    bool pedestrian;
    double speedKmh;
    bool stoppedAtOnce;
    bool stoppedWithPanel;
  } cases[] = {
      {"finish", 0, "Levels/Level1/Finish", false, 0, true, true},
      {"Fail", 6, "Levels/Level7/ExcellentBox", false, 0, false, true},
      {"Levfail", 3, "Levels/Level4/PeopleW/Pedestrian1", true, 0, false, true},
      {"delay", 2, "Levels/Level3/WrongTurn", false, 0, false, true},
      {"delayy", 2, "Levels/Level3/SpeedCamera", false, 60, false, false},
      {"Faill", 4, "Levels/Level5/NoStandstillZone", false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.levelNo);
    GameObject& car = At("Vhxplayer/Car0");
    auto* engine = car.GetComponent<VehicleController>();
    car.GetComponent<Rigidbody>()->velocity = car.forward() * (c.speedKmh / 3.6);
    if (c.pedestrian)
      Checker().OnCollisionEnter(At(c.touched));
    else
      Checker().OnTriggerEnter(At(c.touched));
    EXPECT_EQ(!engine->engineRunning(), c.stoppedAtOnce);
    game->RunFrames(8 * 60);
    EXPECT_TRUE(At("Canvas/LevelFailPanel1").activeSelf() ||
                At("Canvas/LevelCompletePanel/YouWinPanel").activeSelf());
    EXPECT_EQ(!engine->engineRunning(), c.stoppedWithPanel);
  }
}

TEST_F(CareerScene, CarGlidesOntoTheEndSpotsPositionAndTurn) {
  // Level 6's end spot faces back along the road.
  Load(5);
  At("Levels/Level6/FinishingTag").SetActive(true);
  Checker().OnTriggerEnter(At("Levels/Level6/FinishingTag/Finish"));
  game->RunFrames(45);
  GameObject& car = At("Vhxplayer/Car0");
  const GameObject& spot = At("Levels/Level6/EndSpot");
  EXPECT_GT(std::abs(car.rotation.y), 1.0);
  EXPECT_LT(std::abs(car.rotation.y), 179.0);
  // The glide lasts 1.5 s: not there a frame before, there on the frame 1.5 s have passed.
  game->RunFrames(43);
  EXPECT_GT(std::abs(car.position.z - spot.position.z), 1e-6);
  game->RunFrames(3);
  EXPECT_NEAR(std::fmod(car.rotation.y + 360.0, 360.0), spot.rotation.y, 1e-9);
  EXPECT_NEAR(car.position.z, spot.position.z, 1e-9);
  EXPECT_NEAR(car.position.x, spot.position.x, 1e-9);
}

TEST_F(CareerScene, OneStandingStepInAStopZoneGivesOneGoSignal) {
  // A scenario's standing car starts a go signal on every physics step; one step shows one run.
  store.SetInt("sound", 1);
  Load(6);
  Checker().OnTriggerStay(At("Levels/Level7/StopZone1"));
  auto active = [this](const char* path) { return At(path).activeSelf(); };
  game->RunFrames(4);  // 0.07 s
  EXPECT_TRUE(active("Levels/Level7/ExcellentBox"));
  game->RunFrames(4);  // 0.13 s
  EXPECT_FALSE(active("Levels/Level7/ExcellentBox"));
  game->RunFrames(115);  // 2.05 s
  EXPECT_FALSE(active("Levels/Level7/GoPanelLev7"));
  EXPECT_TRUE(active("Levels/Level7/InstructionNotFollow"));
  game->RunFrames(6);  // 2.15 s
  EXPECT_TRUE(active("Levels/Level7/GoPanelLev7"));
  EXPECT_TRUE(active("Levels/Level7/GoodJobBox7"));
  EXPECT_FALSE(active("Levels/Level7/InstructionNotFollow"));
  EXPECT_EQ(Count("play", "Player.GoAudio7"), 1);
  game->RunFrames(84);  // 3.55 s
  EXPECT_TRUE(active("Levels/Level7/GoPanelLev7"));
  game->RunFrames(6);  // 3.65 s
  EXPECT_FALSE(active("Levels/Level7/GoPanelLev7"));
}

TEST_F(CareerScene, LightDisplayShowsOnlyTheLightNowRunning) {
  // Scenarios can say that an image is shown, not that one stays hidden under a shown panel.
  Load(1);
  Player& checker = Checker();
  Checker().OnTriggerEnter(At("Levels/Level2/LightOn"));
  game->RunFrames(5 * 60 + 6);
  EXPECT_TRUE(checker.GreenPng.get()->activeInHierarchy());
  checker.OnTriggerEnter(At("Levels/Level2/StopLine1"));
  game->RunFrame();
  checker.OnTriggerEnter(At("Levels/Level2/LightOn2"));
  game->RunFrame();
  EXPECT_TRUE(checker.YellowPng1.get()->activeInHierarchy());
  // The first light stays green, out of sight.
  EXPECT_TRUE(checker.GreenPng.get()->activeSelf());
  EXPECT_FALSE(checker.GreenPng.get()->activeInHierarchy());
}

TEST_F(CareerScene, WinWithALevelNumberWithoutUnlockKeyWritesNone) {
  Load(0);
  CareerLevel(*game) = -1;
  Checker().OnTriggerEnter(At("Levels/Level1/Finish"));
  game->RunFrames(8 * 60);
  EXPECT_TRUE(At("Canvas/LevelCompletePanel/YouWinPanel").activeSelf());
  EXPECT_EQ(store.GetInt("Levels-1"), 0);
  EXPECT_EQ(Count("pref"), 1);  // only the start's coin credit
}

}  // namespace
}  // namespace tarmac
