// What a scenario cannot see of the presentation components: when the typing sequence ends (a
// label shows nothing of it).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameComponents.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "presentation/AutoTypeText.hpp"

namespace tarmac {
namespace {

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    GameOptions options;
    options.scenesDir = std::string(TARMAC_TEST_DATA_DIR) + "/../scenarios/presentation/fixtures";
    game = std::make_unique<Game>(store, GameComponents(), options);
    ASSERT_TRUE(game->LoadSceneNow("Stage"));
  }
  AutoTypeText& Typer(const std::string& path) {
    GameObject* label = game->scene()->FindByPath(path);
    EXPECT_NE(label, nullptr) << path;
    return *label->GetComponent<AutoTypeText>();
  }

  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

// Five characters at 0.2 s: the last shows 0.8 s after the start (frame 49 at 60 frames a second)
// and the sequence waits once more, ending on the frame 1.0 s after the start (frame 61).
TEST_F(Presentation, TypingEndsOnePauseAfterTheLastCharacter) {
  game->RunFrame();
  EXPECT_TRUE(Typer("Canvas/Hello").typing());
  game->RunFrames(59);
  EXPECT_TRUE(Typer("Canvas/Hello").typing());
  game->RunFrame();
  EXPECT_FALSE(Typer("Canvas/Hello").typing());
}

TEST_F(Presentation, AnEmptyTextEndsTheTypingAtOnce) {
  game->RunFrame();
  EXPECT_FALSE(Typer("Canvas/Empty").typing());
}

}  // namespace
}  // namespace tarmac
