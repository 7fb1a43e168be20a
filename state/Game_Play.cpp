/*
 * Turns the retry press into a single delayed reload: the press must first claim a guard, and a
 * successful claim starts the coroutine that shows the panel, waits and loads.
 */
#include "state/Game_Play.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneNames.hpp"

namespace tarmac {

void Game_Play::Describe(Schema<Game_Play>& s) {
  s.Object("Loadingpanel", &Game_Play::Loadingpanel);
  s.Action("SceneChange", &Game_Play::SceneChange);
}

void Game_Play::SceneChange() {
  PendingSceneChange* shared = SceneChangeGuardOn(gameObject());
  // ownGuard_ is claimed only when the lookup on this object finds no shared guard.
  if (!(shared ? *shared : ownGuard_).Begin()) return;
  ReloadCareer();
}

Task Game_Play::ReloadCareer() {
  if (GameObject* panel = Loadingpanel.get())
    panel->SetActive(true);
  else
    game().Warn("Game_Play: no loading panel");
  co_await Wait(kReloadDelay);
  game().LoadScene(scenes::kCareer);
}

}  // namespace tarmac
