#include "frontend/Initialization.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void Initialization::Start() {
  // The completion may come on a worker thread and after this scene is gone: it holds the game,
  // not this component, and touches only the log and the analytics service.
  Game* owner = &game();
  game().analytics().CheckAndFixDependenciesAsync([owner](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      owner->Log(std::string("Could not resolve all analytics dependencies: ") + ToString(status));
      return;
    }
    owner->analytics().GetDefaultInstance();
    owner->Log("Dependicies Found");
    owner->analytics().LogEvent("Game_Started");
  });
}

}  // namespace tarmac
