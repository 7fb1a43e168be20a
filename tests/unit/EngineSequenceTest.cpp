// Timed sequences: scaled waits at frame precision, ordering, and when they end.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

class SequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    Open([&](Scene& s) {
      GameObject& parent = Object(s, "Parent");
      r = &Add<Recorder>(s, Object(s, "R", &parent), "Recorder");
      other = &Add<Recorder>(s, Object(s, "Other"), "Recorder");
    });
    game->RunFrame();
    log.clear();
  }
  // Frames run until the log has an entry, at most limit.
  std::int64_t FramesUntilLogged(int limit) {
    for (int i = 1; i <= limit; ++i) {
      game->RunFrame();
      if (!log.empty()) return i;
    }
    return -1;
  }
  Recorder* r = nullptr;
  Recorder* other = nullptr;
};

struct ScaledWaitCase {
  double timeScale;
  double seconds;
  int expectedFrames;  // at 60 frames per second; -1: never within the limit
};

class ScaledWaitTest : public SequenceTest, public ::testing::WithParamInterface<ScaledWaitCase> {};

TEST_P(ScaledWaitTest, AWaitEndsOnTheFrameItsScaledTimeIsReached) {
  const ScaledWaitCase& c = GetParam();
  game->SetTimeScale(c.timeScale);
  r->Blink(c.seconds, "done");
  EXPECT_EQ(FramesUntilLogged(1000), c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ScaledWaitTest,
    ::testing::Values(ScaledWaitCase{1.0, 2.0, 120},
                      ScaledWaitCase{0.6, 2.0, 200},                              // 2 / 0.6 s real
                      ScaledWaitCase{0.0, 2.0, -1}, ScaledWaitCase{1.0, 0.0, 1},  // next frame
                      ScaledWaitCase{0.0, 0.0, 1}, ScaledWaitCase{1.0, 0.001, 1},
                      ScaledWaitCase{1.0, 7.5, 450},
                      // Too long to count is never, not at once.
                      ScaledWaitCase{1.0, 1e300, -1}, ScaledWaitCase{1.0, 9.3e12, -1},
                      ScaledWaitCase{1.0, HUGE_VAL, -1}, ScaledWaitCase{1.0, -3.0, 1},
                      ScaledWaitCase{1.0, std::nan(""), 1}));

TEST_F(SequenceTest, StartingRunsTheFirstStepAtOnceAndNextFrameWaitsOneFrame) {
  r->Frames("f");
  EXPECT_EQ(log, std::vector<std::string>{"R:f 0@1"});
  game->RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"R:f 0@1", "R:f 1@2"}));
}

TEST_F(SequenceTest, DueSequencesResumeInTheOrderTheyBecameDue) {
  other->Blink(0.5, "late");
  r->Blink(0.25, "early");
  r->Blink(0.5, "late-second");
  game->RunFrames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"R:early@16", "Other:late@31", "R:late-second@31"}));
}

TEST_F(SequenceTest, SeveralCopiesOfOneSequenceRunSideBySide) {
  r->Blink(0.1, "a", 3);
  r->Blink(0.1, "b", 3);
  game->RunFrames(20);
  // Started at frame 1; 0.1 s is 6 frames.
  EXPECT_EQ(log,
            (std::vector<std::string>{"R:a@7", "R:b@7", "R:a@13", "R:b@13", "R:a@19", "R:b@19"}));
}

struct EndCase {
  const char* name;
  void (*end)(SequenceTest&, Recorder&);
  bool ends;
};

class SequenceEndTest : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEndTest, ASequenceLivesAsLongAsItsObjectIsActive) {
  r->Blink(0.1, "step", 3);
  game->RunFrames(7);  // one step done
  GetParam().end(*this, *r);
  game->RunFrames(30);
  auto steps = std::count_if(log.begin(), log.end(), [](const std::string& e) {
    return e.find("step") != std::string::npos;
  });
  EXPECT_EQ(steps, GetParam().ends ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SequenceEndTest,
    ::testing::Values(
        EndCase{"ObjectHidden", [](SequenceTest&, Recorder& r) { r.gameObject().SetActive(false); },
                true},
        EndCase{"ParentHidden",
                [](SequenceTest&, Recorder& r) { r.gameObject().parent()->SetActive(false); },
                true},
        EndCase{"HiddenAndShownAgain",
                [](SequenceTest&, Recorder& r) {
                  r.gameObject().SetActive(false);
                  r.gameObject().SetActive(true);
                },
                true},
        EndCase{"Removed",
                [](SequenceTest&, Recorder& r) { r.gameObject().scene().Destroy(r.gameObject()); },
                true},
        EndCase{"ComponentDisabledOnly", [](SequenceTest&, Recorder& r) { r.SetEnabled(false); },
                false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(SequenceTest, SceneReplacementEndsEverySequence) {
  r->Blink(0.1, "step", 5);
  game->RunFrames(7);
  game->LoadScene("First");
  game->RunFrames(30);
  EXPECT_EQ(log, std::vector<std::string>{"R:step@7"});
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

TEST_F(SequenceTest, AHandleStopsOneCopyOnly) {
  Task first = r->Blink(0.1, "a", 3);
  Task second = r->Blink(0.1, "b", 3);
  game->RunFrames(7);
  first.Stop();
  EXPECT_FALSE(first.Running());
  EXPECT_TRUE(second.Running());
  game->RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"R:a@7", "R:b@7", "R:b@13", "R:b@19"}));
  EXPECT_FALSE(second.Running());
  first.Stop();  // stopping an ended sequence does nothing
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnObjectFinishesTheStepAndRunsNoFurther) {
  r->HideSelf();
  game->RunFrames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"R:before@1", "R:disable@1", "R:after@1"}));
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

TEST_F(SequenceTest, AFailingStepReachesItsCallerOrTheFrameAndEndsOnlyItsSequence) {
  r->Blink(0.1, "kept", 2);
  EXPECT_THROW(r->Fail(-1), std::runtime_error);  // the first step runs inside the call
  r->Fail(0.05);
  EXPECT_THROW(game->RunFrames(6), std::runtime_error);  // due at frame 4
  EXPECT_EQ(Frame(), 4);
  game->RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"R:kept@7", "R:kept@13"}));
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

TEST_F(SequenceTest, AnEndingSequenceMayStartAnotherAsItsFrameGoes) {
  r->Guarded(*other);
  r->gameObject().SetActive(false);  // ends it; its guard starts a sequence on Other
  game->RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"R:disable@1", "Other:after guard@2"}));
}

TEST_F(SequenceTest, ASequenceOnAnInactiveObjectDoesNotStart) {
  r->gameObject().SetActive(false);
  log.clear();
  Task t = r->Frames("never");
  EXPECT_FALSE(t.Running());
  game->RunFrames(3);
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(Kinds("warn").size(), 1u);
}

}  // namespace
}  // namespace tarmac::testing
