// Timed sequences: scaled waits at frame precision, ordering, and when they end.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

// Starts coroutine sequences on the Recorders of a small scene, advances the game frame by frame
// and checks which steps were logged, in what order and on which frame. SetUp spends frame 1 and
// clears the log, so a sequence begun in a test body starts at frame 1 and its wait of 0.1 s (6
// frames) falls due at frame 7. Log entries read "owner:text@frame", which lets one comparison
// check content, order and timing. The later tests use the coroutines Child and Parent to check
// how an awaiting sequence comes back when the awaited one finishes, fails or is ended.
class SequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    Open([&](Scene& s) {
      // R hangs under a parent so that a case can hide it through the parent; Other stands alone,
      // so hiding or removing one Recorder's object leaves the other's untouched.
      GameObject& parent = Object(s, "Parent");
      r = &Add<Recorder>(s, Object(s, "R", &parent), "Recorder");
      other = &Add<Recorder>(s, Object(s, "Other"), "Recorder");
    });
    game->RunFrame();
    log.clear();
  }
  // Frames run until the log has an entry, at most limit.
  std::int64_t FramesUntilLogged(int limit) {
    // The count starts at 1 because a frame is run before the log is looked at: 1 means the entry
    // was there after the first frame.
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
  // A wait counts scaled seconds, so the real time is seconds / timeScale: 2 s at 0.6 takes 3.33
  // s, or 200 frames. At scale 0 a wait above zero makes no progress.
  double timeScale;
  double seconds;
  int expectedFrames;  // at 60 frames per second; -1: never within the limit
};

class ScaledWaitTest : public SequenceTest, public ::testing::WithParamInterface<ScaledWaitCase> {};

TEST_P(ScaledWaitTest, AWaitEndsOnTheFrameItsScaledTimeIsReached) {
  const ScaledWaitCase& c = GetParam();
  game->SetTimeScale(c.timeScale);
  r->Blink(c.seconds, "done");
  // The limit lies well above the longest finite case (450 frames), so -1 stands for a wait that
  // does not end rather than one cut short.
  EXPECT_EQ(FramesUntilLogged(1000), c.expectedFrames);
}

// A wait shorter than a frame still takes one: 0.001 s gives 1. Negative and NaN lengths count as
// zero, and a zero wait ends even while time stands still.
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
  // No frame has run since the call, so this entry can only come from inside it.
  EXPECT_EQ(log, std::vector<std::string>{"R:f 0@1"});
  game->RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"R:f 0@1", "R:f 1@2"}));
}

// Waits of 0.5 s are 30 frames and fall due at 31, the one of 0.25 s at 16. The two due at 31
// resume in the order they were started, Other first, whoever owns them.
TEST_F(SequenceTest, DueSequencesResumeInTheOrderTheyBecameDue) {
  other->Blink(0.5, "late");
  r->Blink(0.25, "early");
  r->Blink(0.5, "late-second");
  game->RunFrames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"R:early@16", "Other:late@31", "R:late-second@31"}));
}

TEST_F(SequenceTest, SeveralCopiesOfOneSequenceRunSideBySide) {
  // The last argument is the number of steps. Each wait begins where the step before it ended, so
  // the steps fall on frames 7, 13 and 19.
  r->Blink(0.1, "a", 3);
  r->Blink(0.1, "b", 3);
  game->RunFrames(20);
  // Started at frame 1; 0.1 s is 6 frames.
  EXPECT_EQ(log,
            (std::vector<std::string>{"R:a@7", "R:b@7", "R:a@13", "R:b@13", "R:a@19", "R:b@19"}));
}

// One way to disturb a running sequence between two frames, and whether that ends it. The action
// is a plain function pointer, so the lambdas can't capture and get what they need as arguments.
struct EndCase {
  const char* name;
  void (*end)(SequenceTest&, Recorder&);
  bool ends;
};

class SequenceEndTest : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEndTest, ASequenceLivesAsLongAsItsObjectIsActive) {
  r->Blink(0.1, "step", 3);
  // Leaves the game at frame 8, between the first step at 7 and the second at 13.
  game->RunFrames(7);  // one step done
  GetParam().end(*this, *r);
  game->RunFrames(30);
  // Only the sequence's own entries are counted, since hiding or removing the object adds a
  // "disable" entry to the same log.
  auto steps = std::count_if(log.begin(), log.end(), [](const std::string& e) {
    return e.find("step") != std::string::npos;
  });
  // The 30 further frames reach frame 38, well past the last step at 19, so a count of 1 means the
  // other two were dropped and not merely late.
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
                  // Showing the object again before a frame runs doesn't bring the sequence back:
                  // it ended when the object was hidden.
                  r.gameObject().SetActive(true);
                },
                true},
        EndCase{"Removed",
                [](SequenceTest&, Recorder& r) { r.gameObject().scene().Destroy(r.gameObject()); },
                true},
        EndCase{"ComponentDisabledOnly", [](SequenceTest&, Recorder& r) { r.SetEnabled(false); },
                false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Left alone, the five steps would end at frame 31 and the run goes on to 38. The log holds no
// "disable" entry, so replacing a scene doesn't report one as hiding an object does.
TEST_F(SequenceTest, SceneReplacementEndsEverySequence) {
  r->Blink(0.1, "step", 5);
  game->RunFrames(7);
  game->LoadScene("First");
  game->RunFrames(30);
  EXPECT_EQ(log, std::vector<std::string>{"R:step@7"});
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

// A Task names one running copy, even when both copies have the same owner. It stays usable after
// its sequence has ended, and other tests drop it at once without ending theirs.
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

// Hiding the owner from inside a step can't cut that step off: "disable" is logged in the middle
// of it and "after" still follows, all at frame 1. The sequence is then gone from the scheduler.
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
  // A wait of 0.05 s is 3 frames. The error leaves RunFrames at once, so the remaining frames of
  // the six are not run and the count stands at 4.
  EXPECT_THROW(game->RunFrames(6), std::runtime_error);  // due at frame 4
  EXPECT_EQ(Frame(), 4);
  // The game can go on after the error: the sequence begun earlier still makes its steps at 7 and
  // 13.
  game->RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"R:kept@7", "R:kept@13"}));
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

TEST_F(SequenceTest, AnEndingSequenceMayStartAnotherAsItsFrameGoes) {
  r->Guarded(*other);
  // The guard runs while the scheduler is taking the first sequence down, so a new one must be
  // able to start in the middle of that. Its entry comes at frame 2, after the "disable" of frame
  // 1.
  r->gameObject().SetActive(false);  // ends it; its guard starts a sequence on Other
  game->RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"R:disable@1", "Other:after guard@2"}));
}

TEST_F(SequenceTest, ASequenceOnAnInactiveObjectDoesNotStart) {
  r->gameObject().SetActive(false);
  // Hiding the object has logged "disable", which would spoil the check for an empty log below.
  log.clear();
  Task t = r->Frames("never");
  EXPECT_FALSE(t.Running());
  game->RunFrames(3);
  EXPECT_TRUE(log.empty());
  // The refused start is reported by one warning and a Task that isn't running, not by an
  // exception.
  ASSERT_EQ(Kinds("warn").size(), 1u);
}

// A sequence awaiting another: a child of `steps` waits of 0.1 s (6 frames), which may throw at
// its end, and a parent that starts it, awaits it and notes how it came back.
struct Awaiting {
  int steps = 2;
  bool throws = false;
  Task child;  // the child's handle, for the cases that stop it
};

// With steps at 0 there is no wait to suspend on, so the body runs to its end, or to its throw, in
// the first step.
Task Child(Recorder& owner, int steps, bool throws) {
  for (int i = 1; i <= steps; ++i) {
    co_await Wait(0.1);
    owner.Note("child " + std::to_string(i));
  }
  if (throws) throw std::runtime_error("child failed");
}

// The coroutine keeps a reference to how, not a copy, so the caller's object must outlive the
// sequence.
Task Parent(Recorder& owner, Recorder& childOwner, Awaiting& how) {
  owner.Note("parent");
  try {
    // The handle is stored before the await suspends, so a test can stop the child meanwhile. The
    // call stands inside the try because a child without waits can already throw here.
    how.child = Child(childOwner, how.steps, how.throws);
    // The await gives true when the child ran to its end and false when it was hidden, removed,
    // stopped or never started. Only an error of the child's own comes out as an exception.
    bool ranToEnd = co_await how.child;
    owner.Note(ranToEnd ? "ran to end" : "ended early");
  } catch (const std::runtime_error& error) {
    owner.Note(std::string("caught ") + error.what());
  }
  // A second wait shows that the parent lives on as a normal sequence, 6 frames after it resumed.
  // It stands after the handler, since C++ forbids co_await inside a catch block.
  co_await Wait(0.1);
  owner.Note("after");
}

// A parent that lets its child's error through.
Task Failing(Recorder& owner) {
  // The child's error is thrown again here and leaves this body too, so the line below is not
  // reached.
  co_await Child(owner, 1, true);
  owner.Note("never");
}

struct AwaitCase {
  const char* name;
  bool childOnOther;  // the child belongs to Other, the parent to R
  int steps;
  bool throws;
  // Applied after frame 7 (the child's first step), unless null.
  void (*end)(Game& game, Recorder& r, Recorder& other, Awaiting& how, Task parent);
  // The whole log in order, so a step that should have been dropped fails the case as surely as a
  // missing one.
  std::vector<std::string> expected;
};

class AwaitTest : public SequenceTest, public ::testing::WithParamInterface<AwaitCase> {};

TEST_P(AwaitTest, TheParentResumesAsItsChildEnded) {
  const AwaitCase& c = GetParam();
  Awaiting how{c.steps, c.throws, {}};
  Task parent = Parent(*r, c.childOnOther ? *other : *r, how);
  // Leaves the game at frame 7, just after the child's first step, so a hide applied now is logged
  // with @7.
  game->RunFrames(6);
  if (c.end) c.end(*game, *r, *other, how, parent);
  game->RunFrames(30);
  EXPECT_EQ(log, c.expected);
  // Holds for every case: whichever way the pair ended, neither sequence may stay behind in the
  // scheduler.
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

void HideR(Game&, Recorder& r, Recorder&, Awaiting&, Task) {
  r.gameObject().SetActive(false);
}
void HideOther(Game&, Recorder&, Recorder& other, Awaiting&, Task) {
  other.gameObject().SetActive(false);
}
// Removal waits for the end of the frame that follows (a removal asked for between frames is due
// at the end of the next one), so these owners go at frame 8's end, after its pass over due
// sequences.
void RemoveR(Game&, Recorder& r, Recorder&, Awaiting&, Task) {
  r.gameObject().scene().Destroy(r.gameObject());
}
void RemoveOther(Game&, Recorder&, Recorder& other, Awaiting&, Task) {
  other.gameObject().scene().Destroy(other.gameObject());
}

// The parent's "after" lies 6 frames past the frame it resumed on: 13 gives 19, 8 gives 14 and 9
// gives 15. A child of the same owner ends with its parent; one of another owner goes on when the
// parent's owner is hidden or removed.
INSTANTIATE_TEST_SUITE_P(
    Ends, AwaitTest,
    ::testing::Values(
        // Started at frame 1; the child's steps fall on frames 7 and 13.
        AwaitCase{"ChildRunsToItsEnd",
                  false,
                  2,
                  false,
                  nullptr,
                  {"R:parent@1", "R:child 1@7", "R:child 2@13", "R:ran to end@13", "R:after@19"}},
        AwaitCase{
            "ChildOfAnotherOwnerRunsToItsEnd",
            true,
            2,
            false,
            nullptr,
            {"R:parent@1", "Other:child 1@7", "Other:child 2@13", "R:ran to end@13", "R:after@19"}},
        AwaitCase{"ChildWithoutWaitsIsOverWhenAwaited",
                  false,
                  0,
                  false,
                  nullptr,
                  {"R:parent@1", "R:ran to end@1", "R:after@7"}},
        AwaitCase{"ChildThrowsAndTheParentCatches",
                  false,
                  2,
                  true,
                  nullptr,
                  {"R:parent@1", "R:child 1@7", "R:child 2@13", "R:caught child failed@13",
                   "R:after@19"}},
        AwaitCase{"ChildThrowsBeforeItsFirstWait",
                  false,
                  0,
                  true,
                  nullptr,
                  {"R:parent@1", "R:caught child failed@1", "R:after@7"}},
        AwaitCase{"SharedOwnerHiddenEndsBoth",
                  false,
                  2,
                  false,
                  HideR,
                  {"R:parent@1", "R:child 1@7", "R:disable@7"}},
        AwaitCase{"ParentOwnerHiddenLeavesAChildOfAnotherOwnerRunning",
                  true,
                  2,
                  false,
                  HideR,
                  {"R:parent@1", "Other:child 1@7", "R:disable@7", "Other:child 2@13"}},
        // Hidden between frames: the parent resumes at the next frame's pass.
        AwaitCase{
            "ChildOwnerHiddenEndsTheChildAlone",
            true,
            2,
            false,
            HideOther,
            {"R:parent@1", "Other:child 1@7", "Other:disable@7", "R:ended early@8", "R:after@14"}},
        AwaitCase{"SharedOwnerRemovedEndsBoth",
                  false,
                  2,
                  false,
                  RemoveR,
                  {"R:parent@1", "R:child 1@7", "R:disable@8"}},
        AwaitCase{"ParentOwnerRemovedLeavesAChildOfAnotherOwnerRunning",
                  true,
                  2,
                  false,
                  RemoveR,
                  {"R:parent@1", "Other:child 1@7", "R:disable@8", "Other:child 2@13"}},
        // Removed after frame 8's pass: the parent resumes at frame 9's.
        AwaitCase{
            "ChildOwnerRemovedEndsTheChildAlone",
            true,
            2,
            false,
            RemoveOther,
            {"R:parent@1", "Other:child 1@7", "Other:disable@8", "R:ended early@9", "R:after@15"}},
        AwaitCase{"ChildStopped",
                  false,
                  2,
                  false,
                  [](Game&, Recorder&, Recorder&, Awaiting& how, Task) { how.child.Stop(); },
                  {"R:parent@1", "R:child 1@7", "R:ended early@8", "R:after@14"}},
        AwaitCase{"ParentStoppedEndsAChildOfTheSameOwner",
                  false,
                  2,
                  false,
                  [](Game&, Recorder&, Recorder&, Awaiting&, Task parent) { parent.Stop(); },
                  {"R:parent@1", "R:child 1@7"}},
        AwaitCase{
            "SceneReplaced",
            true,
            2,
            false,
            [](Game& game, Recorder&, Recorder&, Awaiting&, Task) { game.LoadScene("First"); },
            {"R:parent@1", "Other:child 1@7"}}),
    [](const ::testing::TestParamInfo<AwaitCase>& info) { return info.param.name; });

// The await doesn't suspend on a child that never started, so "ended early" is logged at frame 1,
// still inside the call to Parent.
TEST_F(SequenceTest, AChildOnAnInactiveObjectNeverStartsAndItsParentGoesOnAtOnce) {
  other->gameObject().SetActive(false);
  log.clear();
  Awaiting how;
  Parent(*r, *other, how);
  game->RunFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"R:parent@1", "R:ended early@1", "R:after@7"}));
  EXPECT_EQ(Kinds("warn").size(), 1u);
}

// The parent is resumed as part of its child's end and not queued behind what is already due, so
// "ran to end" comes before Other's step.
TEST_F(SequenceTest, AParentResumesBeforeTheNextSequenceDueInTheSameFrame) {
  Awaiting how{1, false, {}};
  Parent(*r, *r, how);
  other->Blink(0.1, "due next");  // due at frame 7 too, its wait begun after the child's
  game->RunFrames(6);
  EXPECT_EQ(log, (std::vector<std::string>{"R:parent@1", "R:child 1@7", "R:ran to end@7",
                                           "Other:due next@7"}));
}

// Hides or removes target after a wait, as a step of owner's.
Task EndLater(Recorder& owner, Recorder& target, double seconds, bool remove) {
  co_await Wait(seconds);
  if (remove) {
    target.gameObject().scene().Destroy(target.gameObject());
    owner.Note("removed " + target.label);
  } else {
    target.gameObject().SetActive(false);
    owner.Note("hid " + target.label);
  }
}

TEST_F(SequenceTest, AChildEndedByAnotherSequencesStepLetsItsParentResumeInThatFrame) {
  Awaiting how;
  Parent(*r, *other, how);
  // The child is hidden in the middle of the pass over due sequences, before its own turn, so
  // "child 2" must not appear. The parent still resumes in that pass.
  EndLater(*r, *other, 0.2, false);  // due at frame 13 before the child's second step, begun later
  game->RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"R:parent@1", "Other:child 1@7", "Other:disable@13",
                                           "R:hid Other@13", "R:ended early@13", "R:after@19"}));
}

TEST_F(SequenceTest, AChildWhoseOwnerAStepRemovesEndsAtTheFramesEndAndItsParentResumesNextFrame) {
  Awaiting how;
  Parent(*r, *other, how);
  // The owner goes after frame 10's pass is over, so the parent has to wait for the pass of frame
  // 11 and logs "after" at 17.
  EndLater(*r, *other, 0.15, true);  // due at frame 10; the removal waits for that frame's end
  game->RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"R:parent@1", "Other:child 1@7", "R:removed Other@10",
                                           "Other:disable@10", "R:ended early@11", "R:after@17"}));
}

TEST_F(SequenceTest, AChildsErrorTheParentDoesNotCatchReachesTheFrame) {
  Task parent = Failing(*r);
  EXPECT_THROW(game->RunFrames(10), std::runtime_error);
  // The child fails in the step of frame 7, and the error passes through the waiting parent and
  // out of RunFrames in that same frame.
  EXPECT_EQ(Frame(), 7);
  EXPECT_FALSE(parent.Running());
  game->RunFrames(10);
  EXPECT_EQ(log, std::vector<std::string>{"R:child 1@7"});
  EXPECT_EQ(game->scheduler().LiveCount(), 0u);
}

}  // namespace
}  // namespace tarmac::testing
