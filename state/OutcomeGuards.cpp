/*
 * Implements the guards as state that changes on the first successful call and is never reset
 * here.
 */
#include "state/OutcomeGuards.hpp"

#include <algorithm>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace tarmac {

bool PendingSceneChange::Begin() {
  if (pending_) return false;
  pending_ = true;
  return true;
}

// The mixin is not derived from Component, so dynamic_cast has to cross to it. The returned
// pointer refers into the owning component and must not outlive it.
PendingSceneChange* SceneChangeGuardOn(GameObject& object) {
  for (const auto& component : object.components())
    if (auto* owner = dynamic_cast<GuardsSceneChange*>(component.get()))
      return &owner->sceneChange();
  return nullptr;
}

bool FailureOnce::First(const char* kind) {
  if (std::find(started_.begin(), started_.end(), kind) != started_.end()) return false;
  started_.emplace_back(kind);
  return true;
}

}  // namespace tarmac
