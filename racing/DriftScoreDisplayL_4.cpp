#include "racing/DriftScoreDisplayL_4.hpp"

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
  // A level the table does not cover has no winning score: said once, not every frame (the
  // level number stays for the scene's life).
  if (noWinningScore_) return;
  if (!level_) level_ = &RacingLevel(game());
  const double* winning = levelScoreThresholds.At(*level_);
  if (!winning) {
    noWinningScore_ = true;
    return;
  }
  if (totalDriftScore >= *winning) CompleteLevel();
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
