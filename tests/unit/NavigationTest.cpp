// The shared advert break, the retry reload and the career entry: their timings at frame
// precision.
#include "app/GameComponents.hpp"
#include "platform/components/Button.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "state/AdvertBreak.hpp"
#include "state/PrefKeys.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac::testing {
namespace {

// Frame of the first trace event of a kind (and subject), or -1.
std::int64_t FrameOf(const Game& game, const std::string& kind, const std::string& subject = "") {
  // An empty subject matches any event of the kind. Only the earliest match is reported, so a
  // repeated event goes unnoticed here.
  for (const TraceEvent& e : game.trace().Events())
    if (e.kind == kind && (subject.empty() || e.subject == subject)) return e.frame;
  return -1;
}

// A site's sequence: the break, then its last step (a load).
Task SiteSequence(Recorder& site, ObjectRef loading, Banner banner) {
  // The load below runs only when the awaited break has finished; a break that is stopped midway
  // never reaches it.
  co_await AdvertBreak(site, loading, banner);
  site.game().LoadScene("Second");
}

class AdvertBreakTest : public EngineTest {
 protected:
  void SetUp() override {
    Open([&](Scene& s) {
      site = &Add<Recorder>(s, Object(s, "Site"), "Recorder");
      GameObject& panel = Object(s, "Loading");
      panel.SetActive(false);
    });
    // This takes the game to frame 1, the base of the expected frames: a wait of 2 s at 60 frames
    // a second ends at 1 + 120 = 121.
    game->RunFrame();
  }
  // The tests drop the returned Task and the sequence still runs on over later frames. Its first
  // step is done before this call returns.
  Task Site(Banner banner) { return SiteSequence(*site, Loading()->ref(), banner); }
  GameObject* Loading() { return game->scene()->FindByPath("Loading"); }
  Recorder* site = nullptr;
};

struct BreakCase {
  double timeScale;
  std::int64_t interstitialFrame;  // started at frame 1, 60 frames per second
  std::int64_t loadFrame;
};

// AdvertBreakTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AdvertBreakTimingTest : public AdvertBreakTest,
                              public ::testing::WithParamInterface<BreakCase> {};

TEST_P(AdvertBreakTimingTest, InterstitialAfterTwoSecondsLastStepAfterSix) {
  game->SetTimeScale(GetParam().timeScale);
  Site(Banner::ShowThenHide);
  EXPECT_TRUE(game->scene()->FindByPath("Loading")->activeSelf()) << "step 1 runs at once";
  EXPECT_EQ(FrameOf(*game, "banner bottom-left"), 1);
  game->RunFrames(1000);
  EXPECT_EQ(FrameOf(*game, "interstitial"), GetParam().interstitialFrame);
  // The banner is hidden in the same frame as the load, when the six seconds are over, and not
  // when the interstitial starts.
  EXPECT_EQ(FrameOf(*game, "hide bottom-left"), GetParam().loadFrame);
  EXPECT_EQ(FrameOf(*game, "load", "Second"), GetParam().loadFrame);
}

INSTANTIATE_TEST_SUITE_P(Timing, AdvertBreakTimingTest,
                         ::testing::Values(BreakCase{1.0, 121, 361},
                                           // 2 s and 6 s of game time at 0.6 are 3.33 s, 10 s
                                           BreakCase{0.6, 201, 601}));

TEST_F(AdvertBreakTest, ASiteWithoutBannerNeitherShowsNorHidesIt) {
  Site(Banner::None);
  game->RunFrames(400);
  EXPECT_EQ(FrameOf(*game, "banner bottom-left"), -1);
  EXPECT_EQ(FrameOf(*game, "hide bottom-left"), -1);
  EXPECT_EQ(FrameOf(*game, "interstitial"), 121);
}

// The waits count scaled time, which stands still at scale 0, so even the interstitial is not
// reached in 1000 frames.
TEST_F(AdvertBreakTest, AtTimeScaleZeroTheBreakNeverEnds) {
  game->SetTimeScale(0);
  Site(Banner::ShowThenHide);
  game->RunFrames(1000);
  EXPECT_EQ(FrameOf(*game, "interstitial"), -1);
  EXPECT_EQ(game->ActiveSceneName(), "Test");
}

TEST_F(AdvertBreakTest, HidingTheSiteEndsTheBreakBeforeItsLoad) {
  Site(Banner::ShowThenHide);
  // Frame 201 lies between the interstitial at 121 and the load due at 361. The 400 frames after
  // hiding the site run well past 361, so a surviving sequence would show its load.
  game->RunFrames(200);
  site->gameObject().SetActive(false);
  game->RunFrames(400);
  EXPECT_EQ(FrameOf(*game, "interstitial"), 121);
  EXPECT_EQ(FrameOf(*game, "load", "Second"), -1);
}

class CareerEntryTest : public ::testing::Test {
 protected:
  CareerEntryTest() {
    GameOptions options;
    options.scenesDir = std::string(TARMAC_TEST_DATA_DIR) + "/scenes";
    game = std::make_unique<Game>(store, GameComponents(), options);
  }
  // Declared before the game, which is built on it, so that the game is destroyed first. Tests
  // also read the store directly to see what the game wrote.
  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

TEST_F(CareerEntryTest, RetryShowsItsPanelAndReloadsTheCareerSixSecondsLater) {
  game->LoadSceneNow("Retry");
  game->values().Get("MainMenio.levelNo") = 4;
  game->RunFrame();
  game->scene()->FindByPath("Canvas/Retry")->GetComponent<Button>()->Press();
  EXPECT_TRUE(game->scene()->FindByPath("Canvas/Loading")->activeSelf());
  // The press falls at frame 1 and the load is due at 1 + 360 = 361. These frames stop at 360, one
  // short, which pins the reload to the exact frame.
  game->RunFrames(359);
  EXPECT_EQ(game->ActiveSceneName(), "Retry");
  game->RunFrame();  // 6 s after the press at frame 1
  EXPECT_EQ(game->ActiveSceneName(), "GamePlay");
  EXPECT_EQ(game->values().Get("MainMenio.levelNo"), 4) << "the level number is unchanged";
}

TEST_F(CareerEntryTest, TheEntryLoadsGameplayAtTheEndOfItsFirstFrame) {
  game->LoadSceneNow("Entry");
  game->RunFrame();
  EXPECT_EQ(game->ActiveSceneName(), "GamePlay");
  EXPECT_EQ(FrameOf(*game, "load", "GamePlay"), 1);
}

// The index is appended without separator or padding, so 3 gives "Levels3" and 12 gives
// "Vehicle12".
TEST(KeyTest, IndexedKeysArePrefixPlusDecimalIndex) {
  EXPECT_EQ(Key(keys::kLevels, 3), "Levels3");
  EXPECT_EQ(Key(keys::kVehicle, 12), "Vehicle12");
  EXPECT_EQ(Key(keys::kRacingLevel, 0), "LevelSelection_racing0");
  EXPECT_NE(std::string(keys::kControl), std::string(keys::kParkingControl));
}

TEST_F(CareerEntryTest, ACoinCreditIsOneWriteAndSaturatesAtTheLimit) {
  game->prefs().SetInt(keys::kTotalCash, 2147483000);
  EXPECT_EQ(game->prefs().Credit(keys::kTotalCash, 500), 2147483500);
  // 2147483500 + 500 would be 2147484000, beyond the largest 32-bit signed value, so the credit
  // stops at 2147483647 instead of wrapping to a negative balance.
  EXPECT_EQ(game->prefs().Credit(keys::kTotalCash, 500), 2147483647);
  EXPECT_EQ(store.GetInt(keys::kTotalCash), 2147483647);
  int writes = 0;
  for (const TraceEvent& e : game->trace().Events()) writes += e.kind == "pref";
  // One write comes from SetInt and one from each Credit, the capped one included.
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(game->prefs().GetInt("absent"), 0);
  EXPECT_EQ(game->prefs().GetString("absent"), "");
}

TEST_F(CareerEntryTest, ProcessValuesSurviveSceneLoadsAndStartAtZero) {
  // Get yields 0 for a name not set before and returns a reference that can be assigned through,
  // whereas Find reports an unknown name as null.
  EXPECT_EQ(game->values().Get("Vehicalselection._index"), 0);
  game->values().Get("Vehicalselection._index") = 3;
  game->LoadSceneNow("First");
  game->LoadSceneNow("Second");
  EXPECT_EQ(game->values().Get("Vehicalselection._index"), 3);
  EXPECT_EQ(game->values().Find("Nobody.value"), nullptr);
}

}  // namespace
}  // namespace tarmac::testing
