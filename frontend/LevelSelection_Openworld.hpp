#pragma once
// The open-world level selection ("Open_world"); its way back is "Mainmenu".
#include <cstdint>

#include "frontend/LevelSelectionScreen.hpp"

namespace tarmac {

class LevelSelection_Openworld : public LevelSelectionScreen {
 public:
  static void Describe(Schema<LevelSelection_Openworld>& s) { DescribeCommon(s); }
  LevelSelection_Openworld();

  // The open-world level, 0-based (inside the open world also the running mission).
  static std::int32_t& LevelNo(Game& game);
};

}  // namespace tarmac
