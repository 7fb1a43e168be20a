/*
 * Requests the career scene from Start and holds no state.
 */
#include "state/loading.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneNames.hpp"

namespace tarmac {

void loading::Start() {
  game().LoadScene(scenes::kCareerLower);
}

}  // namespace tarmac
