/*
 * Adds the racing scene's component classes to the given registry, using each class's own name as
 * its key. Player_racing::Describe also spells "Gamemanager_racing" as a string, so a rename has
 * to change both places.
 */
#include "racing/RacingComponents.hpp"

#include "racing/AIcarfinish.hpp"
#include "racing/DriftScoreDisplay.hpp"
#include "racing/DriftScoreDisplayL_4.hpp"
#include "racing/Gamemanager_racing.hpp"
#include "racing/Player_racing.hpp"

namespace tarmac {

void RegisterRacingComponents(ComponentRegistry& registry) {
  registry.Add<Gamemanager_racing>("Gamemanager_racing");
  registry.Add<Player_racing>("Player_racing");
  registry.Add<AIcarfinish>("AIcarfinish");
  registry.Add<DriftScoreDisplay>("DriftScoreDisplay");
  registry.Add<DriftScoreDisplayL_4>("DriftScoreDisplayL_4");
}

}  // namespace tarmac
