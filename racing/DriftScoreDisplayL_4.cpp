#include "racing/DriftScoreDisplayL_4.hpp"

#include <string>

#include "platform/components/Text.hpp"
#include "platform/core/Game.hpp"
#include "racing/Gamemanager_racing.hpp"
#include "state/Selections.hpp"

namespace tarmac {

void DriftScoreDisplayL_4::Describe(Schema<DriftScoreDisplayL_4>& s) {
  DescribeShared(s);
  s.Int("currentLevel", &DriftScoreDisplayL_4::currentLevel);
  s.Int("maxLevel", &DriftScoreDisplayL_4::maxLevel);
  s.Floats("levelScoreThresholds", &DriftScoreDisplayL_4::levelScoreThresholds);
}

void DriftScoreDisplayL_4::TestWin() {
  std::int32_t level = RacingLevel(game());
  if (level < 0 || static_cast<std::size_t>(level) >= levelScoreThresholds.size()) {
    // A level the table does not cover has no winning score; say so once, not every frame.
    if (!thresholdWarned_)
      game().Warn("DriftScoreDisplayL_4.levelScoreThresholds[" + std::to_string(level) +
                  "] does not exist (" + std::to_string(levelScoreThresholds.size()) +
                  " elements); no win");
    thresholdWarned_ = true;
    return;
  }
  if (totalDriftScore >= levelScoreThresholds[static_cast<std::size_t>(level)]) CompleteLevel();
}

void DriftScoreDisplayL_4::CompleteLevel() {
  levelCompleted = true;
  CallComplete();
  if (currentLevel < maxLevel) {
    // Scoring goes on from 0 in the next frame, with the same winning score.
    totalDriftScore = 0;
    ++currentLevel;
    levelCompleted = false;
  } else {
    game().Log("All levels completed!");
  }
}

}  // namespace tarmac
