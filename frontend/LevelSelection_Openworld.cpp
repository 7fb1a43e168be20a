/*
 * Configures the shared selection screen for the open world; the behaviour is all in the base
 * class.
 */
#include "frontend/LevelSelection_Openworld.hpp"

#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {
// Shows coins and leaves the audio alone. The back scene is kMainmenu, a different constant from
// the kMainMenu of parking and racing.
const LevelScreenSettings kOpenWorld{keys::kOpenWorldLevel,
                                     &LevelSelection_Openworld::LevelNo,
                                     scenes::kOpenWorld,
                                     scenes::kMainmenu,
                                     false,
                                     true};
}  // namespace

LevelSelection_Openworld::LevelSelection_Openworld() : LevelSelectionScreen(kOpenWorld) {}

std::int32_t& LevelSelection_Openworld::LevelNo(Game& game) {
  return OpenWorldLevel(game);
}

}  // namespace tarmac
