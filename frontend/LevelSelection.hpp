#pragma once
// The parking level selection ("Levelselectionparking"): it also switches its music and sound
// from the modes' "music" and "sound" keys. Nothing writes its "Level" + n keys, so it shows the
// unlocking its scene builds.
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
