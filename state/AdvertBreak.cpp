/*
 * Runs the advert break as a coroutine, so its two waits suspend the awaiting sequence without
 * blocking the frame.
 */
#include "state/AdvertBreak.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

Task AdvertBreak(Component& site, ObjectRef loadingPanel, Banner banner) {
  Game& game = site.game();
  if (GameObject* panel = loadingPanel.get())
    panel->SetActive(true);
  else
    game.Warn("advert break on " + site.gameObject().TraceName() + ": no loading panel");
  // KeepUp passes this test but not the one after the second wait, which leaves the banner up.
  if (banner != Banner::None) game.ads().ShowBottomLeftBanner();
  co_await Wait(kAdvertBreakFirstWait);
  game.ads().ShowInterstitial();
  co_await Wait(kAdvertBreakSecondWait);
  if (banner == Banner::ShowThenHide) game.ads().HideBottomLeftBanner();
}

}  // namespace tarmac
