/*
 * Ties each component class to the type name it is registered under.
 */
#include "state/StateComponents.hpp"

#include "state/Game_Play.hpp"
#include "state/loading.hpp"

namespace tarmac {

void RegisterStateComponents(ComponentRegistry& registry) {
  registry.Add<loading>("loading");
  registry.Add<Game_Play>("Game_Play");
}

}  // namespace tarmac
