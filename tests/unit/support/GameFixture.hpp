#pragma once
// A game of every class on the test scenes, on an in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.hpp"
#include "platform/core/Game.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac::testing {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    GameOptions options;
    options.scenesDir = std::string(TARMAC_TEST_DATA_DIR) + "/scenes";
    game = std::make_unique<Game>(store, GameComponents(), options);
  }
  // The subjects of the trace events of one kind, in order.
  std::vector<std::string> Events(const std::string& kind) const {
    std::vector<std::string> found;
    for (const TraceEvent& e : game->trace().Events())
      if (e.kind == kind) found.push_back(e.subject);
    return found;
  }
  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

}  // namespace tarmac::testing
