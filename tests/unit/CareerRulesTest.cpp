// What the career scene does that a scenario cannot see: render settings of the memory tiers,
// the camera damping, a hit pedestrian's fall before its removal, and the skipped steps that keep
// a bad level number or a short checkpoint chain from indexing out of range.
#include <gtest/gtest.h>

#include <string>

#include "career/GameManager.hpp"
#include "career/Player.hpp"
#include "platform/Animator.hpp"
#include "platform/Camera.hpp"
#include "platform/Game.hpp"
#include "platform/MemoryPreferenceStore.hpp"
#include "platform/PathFollower.hpp"
#include "platform/Scene.hpp"
#include "platform/VehicleCamera.hpp"
#include "state/Selections.hpp"

namespace tarmac {
namespace {

class CareerScene : public ::testing::Test {
 protected:
  void Load(int levelNo, int memoryMB = 4096) {
    GameOptions options;
    options.memoryMB = memoryMB;
    game = std::make_unique<Game>(store, options);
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

TEST_F(CareerScene, CameraDampingIsSetTo3After6Point5Seconds) {
  Load(0);
  auto* chase = At("VHXCamera").GetComponent<VehicleCamera>();
  game->RunFrames(389);  // 6.48 s
  EXPECT_EQ(chase->rotationDamping(), 1);
  game->RunFrames(2);
  EXPECT_EQ(chase->rotationDamping(), 3);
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
  Checker().Checkpoints.resize(1);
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
