/*
 * Makes the career scene's two components known to a registry by their names.
 */
#include "career/CareerComponents.hpp"

#include "career/GameManager.hpp"
#include "career/Player.hpp"

namespace tarmac {

void RegisterCareerComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>("GameManager");
  registry.Add<Player>("Player");
}

}  // namespace tarmac
