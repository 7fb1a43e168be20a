// What the start-up and the menu make of the device's memory: quality and frame rate on the
// launch scene, the shader level of detail in the menu. The runner sees neither, so they are
// checked here, through the real scenes.
#include <gtest/gtest.h>

#include "app/GameComponents.hpp"
#include "platform/core/Game.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac {
namespace {

constexpr int kEarlierQuality = 5;
constexpr int kEarlierFrameRate = 30;
constexpr int kEarlierShaderLOD = 100;

struct MemoryCase {
  int memoryMB;
  int quality;
  int frameRate;  // kEarlierFrameRate: left as it was
  int shaderLOD;
};

class FrontendMemoryTest : public ::testing::TestWithParam<MemoryCase> {
 protected:
  std::unique_ptr<Game> Launch(const char* scene) {
    GameOptions options;
    options.memoryMB = GetParam().memoryMB;
    auto game = std::make_unique<Game>(store, GameComponents(), options);
    // Settings a previous screen could have left, so that "unchanged" and "set" differ.
    game->render().SetQualityLevel(kEarlierQuality);
    game->device().SetTargetFrameRate(kEarlierFrameRate);
    game->render().SetShaderLOD(kEarlierShaderLOD);
    EXPECT_TRUE(game->LoadSceneNow(scene));
    game->RunFrame();  // the scene's starts
    return game;
  }
  MemoryPreferenceStore store;
};

TEST_P(FrontendMemoryTest, TheLaunchSceneSetsQualityAndFrameRate) {
  auto game = Launch("Splash");
  EXPECT_EQ(game->render().qualityLevel(), GetParam().quality);
  EXPECT_EQ(game->headlessDevice().targetFrameRate(), GetParam().frameRate);
}

TEST_P(FrontendMemoryTest, TheMenuSetsTheShaderLevelOfDetail) {
  auto game = Launch("MainMenio");
  EXPECT_EQ(game->render().shaderLOD(), GetParam().shaderLOD);
}

// Each boundary size belongs to the lower tier, as 2048 MB does; 3500 and 4500 MB, which the
// ranges of the quality table leave out, follow the same rule.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FrontendMemoryTest,
    ::testing::Values(MemoryCase{1024, 0, 60, 300}, MemoryCase{2048, 0, 60, 300},
                      MemoryCase{2049, 1, 60, 600}, MemoryCase{3500, 1, 60, 600},
                      MemoryCase{3501, 2, kEarlierFrameRate, 600},
                      MemoryCase{4500, 2, kEarlierFrameRate, 600}, MemoryCase{4501, 3, 120, 600},
                      MemoryCase{6144, 3, 120, 600}));

}  // namespace
}  // namespace tarmac
