#pragma once
// The racing level selection ("Levelselection_racing"); winning racing level n writes
// "LevelSelection_racing" + n, which opens element n, the button of the next level.
#include <cstdint>

#include "frontend/LevelSelectionScreen.hpp"

namespace tarmac {

class LevelSelection_racing : public LevelSelectionScreen {
 public:
  static void Describe(Schema<LevelSelection_racing>& s) { DescribeCommon(s); }
  LevelSelection_racing();

  // The racing level, 0-based.
  static std::int32_t& LevelNo(Game& game);
};

}  // namespace tarmac
