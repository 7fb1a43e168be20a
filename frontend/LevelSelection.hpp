#pragma once
// The parking level selection ("Levelselectionparking"): it also switches its music and sound
// from the modes' "music" and "sound" keys. A parking win writes "Level" + n for the level n just
// won, which opens element n of its list: the button of level n + 1.
#include <cstdint>

#include "frontend/LevelSelectionScreen.hpp"

namespace tarmac {

class LevelSelection : public LevelSelectionScreen {
 public:
  static void Describe(Schema<LevelSelection>& s);
  LevelSelection();

  // The parking level, 0-based.
  static std::int32_t& levelNo(Game& game);

  ObjectRef musicc, soundd;

 protected:
  void ApplyModeAudio() override;
};

}  // namespace tarmac
