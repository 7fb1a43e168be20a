#pragma once
// The drift score whose winning score comes from a table by racing level; after a win it resets
// and goes on scoring, until the win at which scoring stops for good.
#include <cstdint>

#include "platform/core/ObjectRef.hpp"
#include "racing/DriftScoreDisplay.hpp"

namespace tarmac {

class DriftScoreDisplayL_4 : public DriftScoreDisplay {
 public:
  static void Describe(Schema<DriftScoreDisplayL_4>& s);

  // Counts the wins in this scene.
  int currentLevel = 1;
  // The win at which scoring stops for good.
  int maxLevel = 5;
  // The winning score for racing level n, at index n.
  ValueList<double> levelScoreThresholds{2000, 2000, 2200, 4000, 5000};

 protected:
  void TestWin() override;

 private:
  void CompleteLevel();
  bool noWinningScore_ = false;
  std::int32_t* level_ = nullptr;  // the process-wide racing level, resolved once
};

}  // namespace tarmac
