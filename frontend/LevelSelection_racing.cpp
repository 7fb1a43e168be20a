/*
 * Configures the shared selection screen for racing, with its own unlock keys, level number and
 * scene.
 */
#include "frontend/LevelSelection_racing.hpp"

#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {
// Same flags as the open world: no mode audio, coins shown. The base keeps a reference, hence the
// static lifetime.
const LevelScreenSettings kRacing{keys::kRacingLevel,
                                  &LevelSelection_racing::LevelNo,
                                  scenes::kRacing,
                                  scenes::kMainMenu,
                                  false,
                                  true};
}  // namespace

LevelSelection_racing::LevelSelection_racing() : LevelSelectionScreen(kRacing) {}

std::int32_t& LevelSelection_racing::LevelNo(Game& game) {
  return RacingLevel(game);
}

}  // namespace tarmac
