// Two runs of the same input give the same trace, also when games run on several threads at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "app/GameComponents.hpp"
#include "platform/components/Button.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac {
namespace {

std::vector<TraceEvent> PlaySession() {
  MemoryPreferenceStore store;
  GameOptions options;
  options.scenesDir = std::string(TARMAC_TEST_DATA_DIR) + "/scenes";
  Game game(store, GameComponents(), options);
  game.LoadSceneNow("Solid");
  GameObject* car = game.scene()->FindByPath("Car");
  car->GetComponent<VehicleController>()->Cruise(50);
  game.RunFrames(45);
  game.SetTimeScale(0.6);
  car->GetComponent<Rigidbody>()->SetDrag(15);
  game.RunFrames(45);
  // The car's place and speed, to the last bit, carry the physics results into the trace.
  const Vec3 at = car->WorldPosition();
  char where[128];
  std::snprintf(where, sizeof where, "%a %a %a %a", at.x, at.y, at.z,
                car->GetComponent<VehicleController>()->speedKmh());
  game.Emit("position", "Car", where);
  game.prefs().Credit("TotalCash", 500);
  game.LoadScene("Retry");
  game.RunFrame();
  game.scene()->FindByPath("Canvas/Retry")->GetComponent<Button>()->Press();
  game.RunFrames(700);
  game.Emit("clock", "end", std::to_string(game.clock().gameMicros()));
  return game.trace().Events();
}

TEST(DeterminismTest, TheSameSessionTwiceGivesTheSameTrace) {
  auto first = PlaySession();
  auto second = PlaySession();
  ASSERT_GT(first.size(), 5u);
  EXPECT_EQ(first, second);
}

TEST(DeterminismTest, GamesOnSeveralThreadsAtOnceGiveTheSameTrace) {
  auto reference = PlaySession();
  std::vector<std::vector<TraceEvent>> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&result] { result = PlaySession(); });
  for (auto& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, reference);
}

}  // namespace
}  // namespace tarmac
