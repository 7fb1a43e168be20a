// The headless services: what they record and what they refuse.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Game.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "tests/unit/support/EngineFixture.hpp"

namespace tarmac {
namespace {

// Drives the headless services through the game and reads the outcome back, mostly from the trace.
// The fixture loads "First" before each test body, and Events picks the subjects of one kind in
// the order they were traced. The URL and tween tests build on this fixture, while the trace,
// timeline and JSON tests use hand-made events and no game. The analytics callback and the tweens
// advance with frames, so their tests run frames before checking results.
class ServicesTest : public testing::EngineTest {
 protected:
  ServicesTest() { game->LoadSceneNow("First"); }
  std::vector<std::string> Events(const std::string& kind) const {
    std::vector<std::string> found;
    for (const TraceEvent& e : game->trace().Events())
      if (e.kind == kind) found.push_back(e.subject);
    return found;
  }
};

struct UrlCase {
  const char* url;
  bool opened;
};

class OpenUrlTest : public ServicesTest, public ::testing::WithParamInterface<UrlCase> {};

// An address leads to exactly one event, "open" or "warn", so a refusal is neither silent nor
// reported twice.
TEST_P(OpenUrlTest, OnlyHttpAndHttpsAddressesAreOpened) {
  game->device().OpenURL(GetParam().url);
  EXPECT_EQ(Events("open").size(), GetParam().opened ? 1u : 0u);
  EXPECT_EQ(Events("warn").size(), GetParam().opened ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlTest,
    ::testing::Values(UrlCase{"https://example.org/privacy", true},
                      UrlCase{"http://example.org", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                      UrlCase{"https://example.org/a b", false},
                      UrlCase{"https://example.org/;rm -rf ~", false}, UrlCase{"", false}));

TEST_F(ServicesTest, TheAnalyticsCheckCompletesOnTheNextFrame) {
  std::vector<DependencyStatus> seen;
  game->analytics().CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
  // The callback must not run inside the call itself, so callers can rely on it arriving later.
  EXPECT_TRUE(seen.empty());
  game->RunFrame();
  EXPECT_EQ(seen, std::vector<DependencyStatus>{DependencyStatus::Available});
  game->headlessAnalytics().SetAvailable(false);
  game->analytics().CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
  game->RunFrame();
  // The first result is still in the list, so the second check's answer is the last entry.
  EXPECT_EQ(seen.back(), DependencyStatus::UnavailableMissing);
}

TEST_F(ServicesTest, EveryNoticeableCallIsTraced) {
  game->ads().ShowTopLeftBanner();
  game->ads().ShowRewardedVideo();
  game->device().Vibrate();
  // Quit is a recorded request here: it returns, and the calls after it are traced as usual.
  game->device().Quit();
  game->listener().SetVolume(0);
  game->SetTimeScale(0);
  std::vector<std::string> kinds;
  for (const TraceEvent& e : game->trace().Events()) kinds.push_back(e.kind);
  // The whole list is compared, so order counts and an extra event fails the test. The leading
  // "load" comes from the fixture's constructor.
  EXPECT_EQ(kinds, (std::vector<std::string>{"load", "banner top-left", "rewarded", "vibrate",
                                             "quit", "volume", "timescale"}));
  EXPECT_TRUE(game->quitRequested());
}

TEST_F(ServicesTest, DeviceMemoryAndNetworkAreSettablePerRun) {
  // Values are set through the headless object and read through the general device interface, so
  // both must share the same state.
  game->headlessDevice().SetMemoryMB(1024);
  game->headlessDevice().SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(game->device().MemoryMB(), 1024);
  EXPECT_FALSE(HasNetwork(game->device()));
}

TEST(TraceTest, WithoutRecordingEachEventReachesTheListenerAndNoneIsKept) {
  Trace trace;
  trace.SetRecording(false);
  std::vector<TraceEvent> heard;
  trace.SetListener([&](const TraceEvent& e) { heard.push_back(e); });
  // Times are in microseconds at 60 frames a second: frame 3 is at 50'000, and frame 4 at 66'666
  // with the fraction dropped.
  trace.Add(3, 50'000, 50'000, "Yard", "text", "A rather long label path", "\"12.5 m\"");
  trace.Add(4, 66'666, 66'666, "Yard", "show", "P", "");
  EXPECT_TRUE(trace.Events().empty());
  EXPECT_EQ(heard, (std::vector<TraceEvent>{{3, 50'000, 50'000, "Yard", "text",
                                             "A rather long label path", "\"12.5 m\""},
                                            {4, 66'666, 66'666, "Yard", "show", "P", ""}}));
}

TEST(TimelineTest, ALineShowsRealAndGameTimeSceneKindAndSubject) {
  // 12'517'000 microseconds are shown as 12.517 seconds in both time columns.
  TraceEvent e{751, 12'517'000, 12'517'000, "GamePlay", "show", "Player.YouWinPanel", ""};
  EXPECT_EQ(TimelineLine(e), "  12.517   12.517  GamePlay   show               Player.YouWinPanel");
  // The columns stay lined up under the header for long scene names and the longest kind.
  const TimelineColumns wide{23, 19};
  // The scene name has 21 characters and the kind 18, so they fit the widths 23 and 19 with room
  // to spare.
  TraceEvent banner{1, 0, 0, "Gamemanager_Openworld", "banner bottom-left", "ads", ""};
  const std::string header = TimelineHeader(wide);
  const std::string line = TimelineLine(banner, wide);
  EXPECT_EQ(header.find("kind"), line.find("banner"));
  EXPECT_EQ(header.find("subject"), line.find("ads"));
}

TEST(TraceJsonTest, AnEventIsOneJsonObjectOnOneLine) {
  std::ostringstream out;
  // The detail carries quotes and a line break. Both must come out escaped, so that the only real
  // line break is the one ending the record.
  WriteJsonLine(out, {3, 50'000, 50'000, "MainMenio", "text", "MainMenio.coins", "\"500\"\n"});
  EXPECT_EQ(out.str(),
            "{\"frame\":3,\"game\":50000,\"real\":50000,\"scene\":\"MainMenio\",\"kind\":\"text\","
            "\"subject\":\"MainMenio.coins\",\"detail\":\"\\\"500\\\"\\n\"}\n");
}

TEST(TraceJsonTest, TextThatIsNotUtf8IsWrittenWithReplacementsNotAnError) {
  // A typed name or a key can carry any bytes; the trace file must still be written.
  std::ostringstream out;
  // The byte ff never occurs in UTF-8, and c3 opens a two-byte character that the quote after it
  // does not complete. Each becomes U+FFFD, written as ef bf bd.
  WriteJsonLine(out, {1, 0, 0, "Yard", "typed", "Name", "\"Ad\xff\xc3\""});
  EXPECT_EQ(out.str(),
            "{\"frame\":1,\"game\":0,\"real\":0,\"scene\":\"Yard\",\"kind\":\"typed\","
            "\"subject\":\"Name\",\"detail\":\"\\\"Ad\xef\xbf\xbd\xef\xbf\xbd\\\"\"}\n");
}

}  // namespace
}  // namespace tarmac

namespace tarmac {
namespace {

class TweenTest : public ServicesTest {};

TEST_F(TweenTest, MoveAndTurnLandExactlyOnTheTargetAfterTheDuration) {
  GameObject* a = game->scene()->FindByPath("A");
  // The scene file puts A elsewhere, so a start at zero makes the half-way value a plain 5.
  a->position = {0, 0, 0};
  // From 350 to 10 the short way is +20 degrees, not -340, so the turn ends at 370 and is at 360
  // half way.
  a->rotation = {0, 350, 0};
  game->tweens().Move(*a, {10, 0, 0}, 1.5, Ease::InOutSine);
  game->tweens().LocalRotate(*a, {0, 10, 0}, 1.5, Ease::InOutSine);
  game->RunFrames(45);  // half way: the sine ease is at one half
  EXPECT_NEAR(a->position.x, 5.0, 1e-9);
  EXPECT_NEAR(a->rotation.y, 360.0, 1e-9) << "the shortest turn passes through north";
  game->RunFrames(45);
  EXPECT_EQ(a->position, (Vec3{10, 0, 0}));
  // The angle stays at 370 and is not wrapped back to 10.
  EXPECT_DOUBLE_EQ(a->rotation.y, 370.0);
  EXPECT_EQ(game->tweens().size(), 0u);
}

TEST_F(TweenTest, ATweenOfARemovedObjectIsDropped) {
  GameObject* a = game->scene()->FindByPath("A");
  game->tweens().Move(*a, {10, 0, 0}, 1.0);
  game->scene()->Destroy(*a);
  // Two frames are far less than the tween's one second, so it can only be gone because its object
  // is. The pointer must not be used after Destroy.
  game->RunFrames(2);
  EXPECT_EQ(game->tweens().size(), 0u);
}

}  // namespace
}  // namespace tarmac
