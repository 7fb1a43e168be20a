// The rules every mode shares (state/): the memory tier with each mode's low-tier extras, the
// start switches and the outcome guards.
#include "platform/components/Camera.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "state/MemoryTier.hpp"
#include "state/OutcomeGuards.hpp"
#include "state/StartSwitches.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

// Both gaps are probed from either side: 2049 is Low and 2051 Middle, 4999 is Middle and 5001
// High, while 2050 and 5000 themselves match no tier. A reading of 0 MB still counts as Low.
TEST(MemoryTierTest, TheTiersLeaveExactly2050And5000Out) {
  struct Case {
    int memoryMB;
    MemoryTier tier;
  };
  for (const Case& c :
       {Case{6000, MemoryTier::High}, Case{5001, MemoryTier::High}, Case{5000, MemoryTier::None},
        Case{4999, MemoryTier::Middle}, Case{2051, MemoryTier::Middle},
        Case{2050, MemoryTier::None}, Case{2049, MemoryTier::Low}, Case{0, MemoryTier::Low}})
    EXPECT_EQ(MemoryTierOf(c.memoryMB), c.tier) << c.memoryMB << " MB";
}

// Opens a small scene holding what the shared rules act on, and hands out references bound to the
// manager's fields, so that a rule can be called directly and its effects read from the scene, the
// device and the recorded events.
class ModeRulesTest : public EngineTest {
 protected:
  void SetUp() override {
    Open([&](Scene& s) {
      manager = &Add<Recorder>(s, Object(s, "Manager"), "Recorder");
      GameObject& rig = Object(s, "Rig");
      // The nesting matters: the camera has to be the first child of the rig's first child, the
      // "child 0/0" that the warning for a rig without one names.
      GameObject& mount = Object(s, "Mount", &rig);
      camera = &Add<Camera>(s, Object(s, "Lens", &mount), "Camera");
      Object(s, "Sun");
      // Hidden from the outset, so a switch that shows it makes a visible change.
      Object(s, "Music").SetActive(false);
    });
    game->RunFrame();
  }
  // The object at path, through a reference bound as the manager's field, as a scene fills one.
  ObjectRef Field(const char* field, const char* path = nullptr) {
    // A given path must exist in the scene, as the result is used at once; no path gives an empty
    // reference.
    ObjectRef ref = path ? game->scene()->FindByPath(path)->ref() : ObjectRef();
    // An empty reference is bound too: the binding supplies the "Recorder.soundd" part of a
    // warning when there is no object to name.
    ref.Bind(FieldBinding{game.get(), &manager->TypeName(), field});
    return ref;
  }
  Recorder* manager = nullptr;
  Camera* camera = nullptr;
};

TEST_F(ModeRulesTest, TheLowTierAddsOnlyTheExtrasItsModeAsksFor) {
  game->headlessDevice().SetMemoryMB(1024);
  ObjectRef rig = Field("VHXCamera", "Rig"), sun = Field("Directional_Light", "Sun");
  ApplyMemoryTier(*manager, rig, sun, {.cutsShadowsAndFrameRate = true});
  EXPECT_EQ(camera->farClipPlane(), kLowTierFarClip);
  EXPECT_FALSE(sun->activeSelf());
  EXPECT_TRUE(rig->activeSelf()) << "the open world keeps its vehicle camera";
  EXPECT_EQ(Kinds("shadows"), std::vector<std::string>{"render 50"});
  EXPECT_EQ(game->headlessDevice().targetFrameRate(), kLowTierFrameRate);
  EXPECT_TRUE(Kinds("banner top-left").empty());

  // The same game goes on, so the earlier events still count: a single "shadows" entry afterwards
  // means this call, which doesn't ask for that extra, added none.
  ApplyMemoryTier(*manager, rig, sun, {.hidesVehicleCamera = true, .showsTopBanners = true});
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(Kinds("banner top-left").size(), 1u);
  EXPECT_EQ(Kinds("shadows").size(), 1u);
}

TEST_F(ModeRulesTest, AMissingObjectIsSkippedWithAWarningNamingItsField) {
  game->headlessDevice().SetMemoryMB(8000);
  // Missing objects don't change the result: 8000 MB still comes back as High, with one warning
  // for each empty reference, the rig's first.
  EXPECT_EQ(ApplyMemoryTier(*manager, Field("VHXCamera"), Field("Directional_Light"), {}),
            MemoryTier::High);
  game->prefs().SetInt("sound", 1);
  EXPECT_EQ(ApplyStartSwitch(*manager, "sound", Field("soundd")), 1);
  EXPECT_EQ(Kinds("warn"), (std::vector<std::string>{
                               "engine Recorder.VHXCamera has no rendering camera at child 0/0",
                               "engine Recorder.Directional_Light is missing",
                               "engine Recorder.soundd is missing"}));
}

TEST_F(ModeRulesTest, OnlyAStoredZeroOrOneSwitches) {
  ObjectRef music = Field("musicc", "Music");
  struct Case {
    int stored;
    bool shownAfter;  // from hidden
  };
  // The stored value is returned as it is, even 2 or -1, which switch nothing.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    music->SetActive(false);
    game->prefs().SetInt("music", c.stored);
    EXPECT_EQ(ApplyStartSwitch(*manager, "music", music), c.stored);
    EXPECT_EQ(music->activeSelf(), c.shownAfter) << "stored " << c.stored;
  }
  // Starting from shown tells "left alone" apart from "hidden", which the hidden start above can't
  // do for 2 and -1.
  music->SetActive(true);
  game->prefs().SetInt("music", 7);
  ApplyStartSwitch(*manager, "music", music);
  EXPECT_TRUE(music->activeSelf()) << "any other value leaves the object as it was";
}

TEST(OutcomeGuardsTest, OnlyTheFirstSceneChangeGoesAhead) {
  PendingSceneChange guard;
  EXPECT_FALSE(guard.pending());
  EXPECT_TRUE(guard.Begin());
  EXPECT_TRUE(guard.pending());
  EXPECT_FALSE(guard.Begin());
}

// Failures are remembered by their name, so "Levfail" having run doesn't use up "Fail".
TEST(OutcomeGuardsTest, EachKindOfFailureStartsOnce) {
  FailureOnce failures;
  EXPECT_TRUE(failures.First("Levfail"));
  EXPECT_FALSE(failures.First("Levfail"));
  EXPECT_TRUE(failures.First("Fail")) << "another kind still runs";
  EXPECT_FALSE(failures.First("Fail"));
}

}  // namespace
}  // namespace tarmac::testing
