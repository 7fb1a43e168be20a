// The browser server's protocol: what a client may send, what is refused and how, and the
// session recording that `tarmac run` replays. The game behind it is the real one, from the
// project's scenes, on an in-memory store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "app/runner/PathResolver.hpp"
#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"
#include "app/serve/ServeGame.hpp"
#include "app/serve/ServeProtocol.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/store/LockedPreferenceStore.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "presentation/MobileDragCamera.hpp"

namespace tarmac {
namespace {

class ServeGameTest : public ::testing::Test {
 protected:
  ServeGameTest() {
    ServeGameOptions options;
    options.record = &recording;
    game = std::make_unique<ServeGame>(store, options);
    game->Start();
  }

  GameObject* Find(const std::string& path) {
    for (GameObject* o : game->game().scene()->Order())
      if (o->Path() == path) return o;
    return nullptr;
  }

  void RunUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) game->RunFrame();
    ASSERT_TRUE(done());
  }

  std::string Send(const nlohmann::json& message) {
    return HandleClientMessage(*game, message.dump()).value_or("");
  }

  MemoryPreferenceStore store;
  std::ostringstream recording;
  std::unique_ptr<ServeGame> game;
};

TEST_F(ServeGameTest, RefusesEveryMalformedMessageWithItsReason) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{not json", "not a JSON message"},
      {"[1,2]", "a message must be a JSON object"},
      {R"({"id":3})", "a message must have a text \"type\""},
      {R"({"type":7})", "a message must have a text \"type\""},
      {R"({"type":"fly"})", "unknown message type \"fly\""},
      {R"({"type":"press"})", "press: missing field \"id\""},
      {R"({"type":"press","id":"x"})", "press: field \"id\" must be an object id"},
      {R"({"type":"press","id":-1})", "press: field \"id\" must be an object id"},
      {R"({"type":"press","id":99999999999})", "press: field \"id\" must be an object id"},
      {R"({"type":"press","id":4000000})", "press: no object 4000000 in scene \"Splash\""},
      {R"({"type":"type","id":1})", "type: missing field \"text\""},
      {R"({"type":"drive","throttle":1,"brake":0})", "drive: missing field \"steer\""},
      {R"({"type":"drive","throttle":"1","brake":0,"steer":0})",
       "drive: field \"throttle\" must be a finite number"},
      {R"({"type":"drive","throttle":1e999,"brake":0,"steer":0})", "not a JSON message"},
      {R"({"type":"touch","phase":"tap"})",
       "touch: field \"phase\" must be begin, move, end or cancel"},
      {R"({"type":"touch","phase":"begin","finger":10})",
       "touch: field \"finger\" must be a whole number from 0 to 9"},
      {R"({"type":"touch","phase":"move","finger":0.5})",
       "touch: field \"finger\" must be a whole number from 0 to 9"},
      {R"({"type":"touch","phase":"end","finger":"1"})",
       "touch: field \"finger\" must be a whole number from 0 to 9"},
      {R"({"type":"mouse","phase":"begin"})", "mouse: field \"phase\" must be down, move or up"},
      {"\xff\xfe", "not a JSON message"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HandleClientMessage(*game, c.text).value_or("(taken)"), c.error) << c.text;
  // The game goes on: the splash still moves on to the privacy screen.
  RunUntil([&] { return game->game().ActiveSceneName() == "Splash_1"; });
}

TEST_F(ServeGameTest, APressActsOnlyOnAShownInteractableButtonAndIsRecorded) {
  RunUntil([&] { return game->game().ActiveSceneName() == "Splash_1"; });
  GameObject* accept = Find("Canvas/PrivacyPanel/Accept");
  ASSERT_NE(accept, nullptr);
  std::uint32_t id = accept->id();
  EXPECT_EQ(Send({{"type", "press"}, {"id", id}}),
            "press: cannot press Canvas/PrivacyPanel/Accept: it is hidden, disabled or locked");
  EXPECT_EQ(Send({{"type", "press"}, {"id", Find("Canvas")->id()}}),
            "press: cannot press Canvas: it has no Button");
  RunUntil([&] { return accept->activeInHierarchy(); });
  EXPECT_EQ(Send({{"type", "press"}, {"id", id}}), "");
  RunUntil([&] { return game->game().ActiveSceneName() == "profie"; }, 10);
  EXPECT_NE(recording.str().find("launch\nframes "), std::string::npos) << recording.str();
  EXPECT_NE(recording.str().find("\npress Canvas/PrivacyPanel/Accept\n"), std::string::npos);
  // Only the accepted press is in the file: the refused one did nothing a replay must repeat.
  EXPECT_EQ(recording.str().find("press"), recording.str().rfind("press"));
}

TEST_F(ServeGameTest, DrivingWithoutACarIsIgnoredAndNotRecorded) {
  EXPECT_EQ(Send({{"type", "drive"}, {"throttle", 1}, {"brake", 0}, {"steer", 0}}), "");
  EXPECT_EQ(recording.str().find("input"), std::string::npos);
}

TEST_F(ServeGameTest, TheFirstMessagesAreTheSceneThenOnlyChanges) {
  std::vector<nlohmann::json> first = game->TakeMessages();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0]["type"], "scene");
  EXPECT_EQ(first[0]["name"], "Splash");
  EXPECT_FALSE(first[0]["objects"].empty());
  game->RunFrame();
  for (const nlohmann::json& m : game->TakeMessages()) {
    EXPECT_EQ(m["type"], "frame");
    EXPECT_FALSE(m.contains("objects"));
  }
  RunUntil([&] { return game->game().ActiveSceneName() == "Splash_1"; });
  std::vector<nlohmann::json> after = game->TakeMessages();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0]["type"], "scene");
  EXPECT_EQ(after[0]["name"], "Splash_1");
}

// The demo scene's drag camera turned as the browser sends its input: the mouse as movement
// axes of 0.1 unit per pixel, each finger under its own number. The recording replays to the
// very same turn.
// A store that fails once told to, as a full disk or a damaged file would after it opened.
class BreakableStore final : public PreferenceStore {
 public:
  bool broken = false;
  std::int32_t GetInt(std::string_view k) override { return Sound().GetInt(k); }
  void SetInt(std::string_view k, std::int32_t v) override { Sound().SetInt(k, v); }
  std::string GetString(std::string_view k) override { return Sound().GetString(k); }
  void SetString(std::string_view k, std::string_view v) override { Sound().SetString(k, v); }
  std::int32_t AddInt(std::string_view k, std::int32_t d) override { return Sound().AddInt(k, d); }
  std::optional<std::int32_t> Spend(std::string_view k, std::int32_t a) override {
    return Sound().Spend(k, a);
  }
  std::optional<PreferenceValue> Find(std::string_view k) override { return Sound().Find(k); }
  std::vector<std::pair<std::string, PreferenceValue>> List() override { return Sound().List(); }
  PreferenceValue Claim(std::string_view k, std::string_view v) override {
    return Sound().Claim(k, v);
  }

 private:
  MemoryPreferenceStore& Sound() {
    if (broken) throw PreferenceStoreError("prefs.sqlite3: disk full");
    return store_;
  }
  MemoryPreferenceStore store_;
};

// A served game passes its events to the page and keeps none: a long session (or a page pressing
// all day) must not grow the server without end.
TEST(ServeMemoryTest, AServedGameKeepsNoTraceOfItsOwn) {
  MemoryPreferenceStore store;
  ServeGameOptions options;
  options.startScene = "Presentation_demo";
  ServeGame game(store, options);
  game.Start();
  std::size_t passedOn = 0;
  for (int i = 0; i < 120; ++i) {
    game.RunFrame();
    for (const nlohmann::json& message : game.TakeMessages())
      if (message.contains("events")) passedOn += message["events"].size();
  }
  EXPECT_GT(passedOn, 0u);
  EXPECT_TRUE(game.game().trace().Events().empty());
}

// The game's own code failing (here its store) stops that game with the reason, from an input
// or from a frame; nothing escapes to the server, and a stopped game runs no further frame.
TEST(ServeFaultTest, AFailingStoreStopsTheGameWithItsReason) {
  BreakableStore store;
  ServeGameOptions options;
  options.startScene = "MainMenio";
  ServeGame game(store, options);
  game.Start();
  auto object = [&](const char* path) { return ResolvePath(game.game(), path).object; };
  auto press = [&](const char* path) {
    nlohmann::json m = {{"type", "press"}, {"id", object(path)->id()}};
    return HandleClientMessage(game, m.dump()).value_or("");
  };
  for (int i = 0; i < 400 && !object("MainMenio.MainMenioPanel")->activeInHierarchy(); ++i)
    game.RunFrame();
  EXPECT_EQ(press("MainMenio.MainMenioPanel/Settings"), "");
  ASSERT_TRUE(object("MainMenio.musicOnbtn")->activeInHierarchy());

  store.broken = true;
  EXPECT_EQ(press("MainMenio.musicOnbtn"), "the game stopped: prefs.sqlite3: disk full");
  EXPECT_EQ(game.fault(), "prefs.sqlite3: disk full");
  const std::int64_t frame = game.game().clock().frame();
  game.RunFrame();
  EXPECT_EQ(game.game().clock().frame(), frame);

  // From a frame: a scene whose start reads the store.
  BreakableStore second;
  ServeGame loading(second, options);
  loading.Start();
  second.broken = true;
  loading.game().LoadScene("Levelselection_racing");
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(loading.RunFrame());
  EXPECT_EQ(loading.fault(), "prefs.sqlite3: disk full");
}

// The brake pedal brakes a moving car, and reverses one that stands (or already reverses); the
// recording holds the input it became, so a replay does not depend on the speed.
TEST(ServeInputTest, TheBrakeReversesAStandingCar) {
  MemoryPreferenceStore store;
  std::ostringstream recording;
  ServeGameOptions options;
  options.startScene = "Parking";  // its driving controls are shown from the start
  options.record = &recording;
  ServeGame game(store, options);
  game.Start();
  GameObject* car = game.game().vehicles().playerVehicle();
  ASSERT_NE(car, nullptr);
  auto& controller = *car->GetComponent<VehicleController>();
  auto drive = [&](double throttle, double brake) {
    nlohmann::json m = {{"type", "drive"}, {"throttle", throttle}, {"brake", brake}, {"steer", 0}};
    EXPECT_EQ(HandleClientMessage(game, m.dump()).value_or(""), "");
  };
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) game.RunFrame();
  };
  drive(0, 1);
  run(60);
  EXPECT_LT(controller.forwardKmh(), -1) << "standing, the brake reverses";
  drive(0, 0);
  drive(0, 1);
  run(10);
  EXPECT_LT(controller.forwardKmh(), -1) << "reversing, the brake goes on reversing";
  drive(0, 0);
  drive(1, 0);
  run(180);
  ASSERT_GT(controller.forwardKmh(), 10);
  const double moving = controller.forwardKmh();
  drive(0, 1);
  run(10);
  EXPECT_LT(controller.forwardKmh(), moving) << "moving forward, the brake brakes";
  EXPECT_GE(controller.forwardKmh(), 0);
  const std::string r = recording.str();
  EXPECT_NE(r.find("input -1 0 0\nframes 60\ninput 0 0 0\ninput -1 0 0\nframes 10\n"
                   "input 0 0 0\ninput 1 0 0\nframes 180\ninput 0 1 0\n"),
            std::string::npos)
      << r;
}

TEST(ServeInputTest, TheMouseAndEachFingerTurnTheDragCameraAndReplay) {
  MemoryPreferenceStore store;
  std::ostringstream recording;
  double liveYaw = 0;
  {
    ServeGameOptions options;
    options.startScene = "Presentation_demo";
    options.record = &recording;
    ServeGame game(store, options);
    game.Start();
    MobileDragCamera* camera = nullptr;
    for (GameObject* o : game.game().scene()->Order())
      if (auto* found = o->GetComponent<MobileDragCamera>()) camera = found;
    ASSERT_NE(camera, nullptr);
    auto send = [&](const nlohmann::json& m) {
      EXPECT_EQ(HandleClientMessage(game, m.dump()).value_or(""), "") << m.dump();
    };
    auto touch = [&](const char* phase, int finger, double x, double y) {
      send({{"type", "touch"}, {"phase", phase}, {"finger", finger}, {"x", x}, {"y", y}});
    };
    auto mouse = [&](const char* phase, double dx, double dy) {
      send({{"type", "mouse"}, {"phase", phase}, {"x", dx}, {"y", dy}});
    };
    // Degrees of automatic turn a frame; frames are whole microseconds, hence the tolerance.
    constexpr double kAutoTurn = 10.0 / 60;
    constexpr double kTolerance = 1e-4;

    // 50 px of mouse movement, reported in two parts before one frame: 5 axis units, 10 degrees.
    double yaw = camera->currentYaw;
    mouse("down", 0, 0);
    mouse("move", 2.5, 0);
    mouse("move", 2.5, 0);
    game.RunFrame();
    EXPECT_NEAR(camera->currentYaw, yaw + 10 + kAutoTurn, kTolerance);
    // That was the frame's movement only: held still, the mouse turns nothing more.
    game.RunFrame();
    EXPECT_NEAR(camera->currentYaw, yaw + 10 + 2 * kAutoTurn, kTolerance);
    // The last move and the release before the same frame: the move still turns it.
    yaw = camera->currentYaw;
    mouse("move", 1, 0);
    mouse("up", 0, 0);
    game.RunFrame();
    EXPECT_NEAR(camera->currentYaw, yaw + 2 + kAutoTurn, kTolerance);
    // Released: a move turns nothing.
    mouse("move", 1, 0);
    game.RunFrame();
    EXPECT_NEAR(camera->currentYaw, yaw + 2 + 2 * kAutoTurn, kTolerance);

    // A finger that comes down and moves before the next frame still begins the drag.
    yaw = camera->currentYaw;
    touch("begin", 0, 400, 300);
    touch("move", 0, 450, 300);
    game.RunFrame();
    EXPECT_TRUE(camera->isDragging);
    EXPECT_NEAR(camera->currentYaw, yaw, kTolerance);
    touch("move", 0, 500, 300);
    game.RunFrame();
    EXPECT_NEAR(camera->currentYaw, yaw + 10, kTolerance);
    // A second finger at its own place: while both touch, their moves turn nothing.
    touch("begin", 1, 100, 100);
    game.RunFrame();
    touch("move", 0, 600, 300);
    touch("move", 1, 300, 120);
    game.RunFrame();
    EXPECT_NEAR(camera->currentYaw, yaw + 10, kTolerance);
    EXPECT_NEAR(camera->currentPitch, 0, kTolerance);
    touch("end", 1, 300, 120);
    game.RunFrame();
    touch("end", 0, 600, 300);
    game.RunFrame();
    EXPECT_FALSE(camera->isDragging);
    liveYaw = camera->currentYaw;
  }
  const std::string& text = recording.str();
  EXPECT_NE(text.find("\nmouse move 2.5 0\nmouse move 2.5 0\nframes 2\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\ntouch begin 400 300\ntouch move 450 300\n"), std::string::npos);
  EXPECT_NE(text.find("\ntouch move 300 120 finger 1\n"), std::string::npos);
  EXPECT_NE(text.find("\ntouch end finger 1\n"), std::string::npos);
  char expectYaw[80];
  std::snprintf(expectYaw, sizeof expectYaw, "expect field MobileDragCamera.currentYaw %.4f\n",
                liveYaw);
  RunResult replay = RunScenario(ParseScenario(text + expectYaw, "session.scn"), {});
  EXPECT_TRUE(replay.passed) << replay.failure << "\n" << text;
}

// The client slides a surface's pattern by its material's texture offset, which is no scene
// field: the view sends it with the MeshRenderer, in the scene and whenever it has moved.
TEST(ServeViewTest, AScrollingSurfaceSendsItsTextureOffset) {
  MemoryPreferenceStore store;
  ServeGameOptions options;
  options.startScene = "Presentation_demo";
  ServeGame game(store, options);
  game.Start();
  auto offsetOf = [](const nlohmann::json& object) {
    for (const nlohmann::json& c : object["components"])
      if (c["type"] == "MeshRenderer") return c["fields"]["textureOffset"];
    return nlohmann::json();
  };
  auto floorIn = [](const nlohmann::json& list) {
    for (const nlohmann::json& o : list)
      if (o.value("name", "") == "ScrollingFloor") return o;
    return nlohmann::json();
  };
  nlohmann::json floor = floorIn(game.TakeMessages().at(0)["objects"]);
  ASSERT_FALSE(floor.is_null());
  // Half a texture width a second on both axes, from the first frame's 1/60 s.
  EXPECT_EQ(offsetOf(floor), nlohmann::json::array({0.0083, 0.0083}));
  for (int frame = 0; frame < 119; ++frame) game.RunFrame();
  nlohmann::json moved;
  std::vector<nlohmann::json> messages = game.TakeMessages();
  for (const nlohmann::json& change : messages.at(0)["changes"])
    if (change["id"] == floor["id"]) moved = change;
  ASSERT_FALSE(moved.is_null());
  EXPECT_EQ(offsetOf(moved), nlohmann::json::array({1.0, 1.0}));
}

TEST(ServeRecordingTest, BeginsWithTheDeviceAndEveryStoredKey) {
  MemoryPreferenceStore store;
  store.SetInt("TotalCash", 500);
  store.SetString("Name", "Ada \"A\"");
  std::ostringstream out;
  ServeGameOptions options;
  options.memoryMB = 2048;
  options.online = false;
  options.record = &out;
  ServeGame game(store, options);
  game.Start();
  EXPECT_EQ(out.str().substr(out.str().find("device")),
            "device memory 2048\ndevice network off\nanalytics available\n"
            "pref Name \"Ada \\\"A\\\"\"\npref TotalCash 500\nlaunch\n");
}

TEST(LockedStoreTest, TwoGamesWritingAtOnceLoseNoCredit) {
  // A folder of its own: another run's store (or its log files) must not be found here.
  std::string dir = ::testing::TempDir() + "/locked-store-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    SqlitePreferenceStore sqlite(dir + "/prefs.sqlite3");
    LockedPreferenceStore store(sqlite);
    auto credit = [&] {
      for (int i = 0; i < 200; ++i) store.AddInt("TotalCash", 1);
    };
    std::thread a(credit), b(credit);
    a.join();
    b.join();
    EXPECT_EQ(store.GetInt("TotalCash"), 400);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarmac
